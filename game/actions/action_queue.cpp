/*
 * Files each action into a lane by its type and takes actions out other than by popping, one at a
 * time or all at once. Slots before a lane's `head` are already popped, so removal looks only from
 * `head` on.
 */
#include "game/actions/action_queue.h"

#include <algorithm>
#include <array>
#include <utility>

#include "game/items/rules/action_type.h"

namespace game {

bool ActionQueue::is_responsive_type(std::string_view action_type) {
    static constexpr std::array<std::string_view, 8> RESPONSIVE = {
        ActionType::BUCKET_LAND,          ActionType::BALL_DROPPED, ActionType::BALL_SCORED,
        ActionType::BALL_DESTROY_REQUEST, ActionType::BALL_DESTROY, ActionType::PEG_DESTROY_REQUEST,
        ActionType::PEG_DESTROY,          ActionType::ROUND_END,
    };
    for (std::string_view type : RESPONSIVE) {
        if (type == action_type) {
            return true;
        }
    }
    return false;
}

void ActionQueue::enqueue(GameplayActionRef action) {
    if (!action) {
        return;
    }
    if (is_responsive_type(action->action_type)) {
        _responsive.items.push_back(std::move(action));
    } else {
        _normal.items.push_back(std::move(action));
    }
}

bool ActionQueue::take(const GameplayActionRef& action) {
    return action && (_responsive.take(action) || _normal.take(action));
}

void ActionQueue::clear() {
    _normal.clear();
    _responsive.clear();
    // Starts the count afresh, so normal actions again get three pops before a waiting responsive
    // one.
    _normal_pops_since_responsive = 0;
}

bool ActionQueue::Lane::take(const GameplayActionRef& action) {
    const auto waiting = std::find(items.begin() + static_cast<std::ptrdiff_t>(head), items.end(), action);
    if (waiting == items.end()) {
        return false;
    }
    items.erase(waiting);
    // With `head` 2 and three items, taking the last leaves two popped slots and nothing waiting,
    // so the lane resets.
    if (head >= items.size()) {
        clear();
    }
    return true;
}

void ActionQueue::Lane::clear() {
    // A burst can leave a large buffer behind; keep only a small one for the steady trickle.
    if (items.capacity() > RETAINED_CAPACITY) {
        // `clear()` alone would keep the capacity; the swap frees it.
        std::vector<GameplayActionRef>().swap(items);
    } else {
        items.clear();
    }
    // A `head` left at 2 would make `size()` wrap and `empty()` miss the next two pushes.
    head = 0;
}

}  // namespace game
