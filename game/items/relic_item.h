#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/signal.h"
#include "engine/render/texture.h"
#include "game/items/item.h"

namespace game {

class GameplayBoard;
class RunState;

/// A relic: rules that act while it is equipped (or, with `active_in_bag`, while it is only in
/// the bag).
class RelicItem : public Item {
public:
    RelicItem();

    // ---- Authored ----
    eng::TextureRef relic_texture;
    /// Its rules act while it is only in the bag.
    bool active_in_bag() const { return _active_in_bag; }
    void set_active_in_bag(bool active);
    /// Bumped by every switch of any relic, so a view of the run's relics can tell that one
    /// changed without reading them all.
    static uint64_t bag_switch_writes() { return _bag_switch_writes.load(std::memory_order_relaxed); }

    // ---- Runtime (plain links, not owning) ----
    /// Set when equipped or unequipped and by the run snapshot.
    RunState* run_state = nullptr;
    /// The board the relic acts for, set when relics are collected for an event.
    GameplayBoard* board = nullptr;

    /// Raised for every equipped relic when a ball is destroyed permanently. Never copied.
    eng::Signal<> triggered;

    /// Called by the loadout service; both keep the run state.
    virtual void on_equipped(RunState* state) { run_state = state; }
    virtual void on_unequipped(RunState* state) { run_state = state; }

protected:
    /// Copies the fields; the copy starts with a signal of its own.
    RelicItem(const RelicItem& other);
    std::shared_ptr<Item> _duplicate() const override;
    void _reset_runtime_fields() override;

private:
    bool _active_in_bag = false;
    // Atomic: item definitions are also made on side threads while the game starts.
    static inline std::atomic<uint64_t> _bag_switch_writes = 0;
};

using RelicItemRef = std::shared_ptr<RelicItem>;

}  // namespace game
