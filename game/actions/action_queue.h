#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "game/actions/gameplay_action.h"

namespace game {

/// The actions waiting in one resolver, in two first-in-first-out lanes. Actions whose type must
/// feel immediate (landings, drops, destroys, round end) go to the responsive lane, which gets
/// one turn after every three normal pops while both lanes are busy, so a flood of peg hits
/// never holds a landing back for long. Owned by its ActionResolver.
class ActionQueue {
public:
    static constexpr int64_t NORMAL_ACTIONS_PER_RESPONSIVE_ACTION = 3;

    static bool is_responsive_type(std::string_view action_type);

    void enqueue(GameplayActionRef action);
    /// The next action by the lane rule; null when both lanes are empty. Inline: the resolver
    /// takes every action it drains this way.
    GameplayActionRef pop_immediate() {
        if (!_responsive.empty() &&
            (_normal.empty() || _normal_pops_since_responsive >= NORMAL_ACTIONS_PER_RESPONSIVE_ACTION)) {
            _normal_pops_since_responsive = 0;
            return _responsive.pop();
        }
        if (_normal.empty()) {
            return nullptr;
        }
        ++_normal_pops_since_responsive;
        return _normal.pop();
    }
    /// Takes `action` out of its lane wherever it waits; false when it is not waiting.
    bool take(const GameplayActionRef& action);
    bool has_immediate() const { return has_pending(); }
    // Asked before every action the resolver drains: answered in place.
    bool has_pending() const { return !_normal.empty() || !_responsive.empty(); }
    size_t pending_count() const { return _normal.size() + _responsive.size(); }
    void clear();

private:
    /// A list with a head position: popping shifts nothing, and the storage is released once the
    /// lane has been taken to its end.
    struct Lane {
        static constexpr size_t RETAINED_CAPACITY = 64;

        std::vector<GameplayActionRef> items;
        size_t head = 0;

        bool empty() const { return head >= items.size(); }
        size_t size() const { return items.size() - head; }
        GameplayActionRef pop() {
            GameplayActionRef action = std::move(items[head]);
            ++head;
            if (head >= items.size()) {
                clear();
            }
            return action;
        }
        bool take(const GameplayActionRef& action);
        void clear();
    };

    Lane _normal;
    Lane _responsive;
    int64_t _normal_pops_since_responsive = 0;
};

}  // namespace game
