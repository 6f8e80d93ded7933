#pragma once

#include <memory>
#include <vector>

namespace game {

class BallItem;
class Item;
class RuleContext;

/// The "isolated" loadout test several rules share: the loadout is isolated when exactly one
/// equipped ball lacks the BOMB tag (bomb balls do not count). Stateless.
///
/// Rules ask with their action context (the equipped balls of the runtime's catalogue); the
/// list forms serve code outside an action.
class RuleLoadoutHelper {
public:
    RuleLoadoutHelper() = delete;

    /// The one ball without BOMB; null for zero or two or more such balls. Null entries skipped.
    static std::shared_ptr<BallItem> single_non_bomb_ball_in(
        const std::vector<std::shared_ptr<BallItem>>& balls);
    /// Null without a context, a board or a catalogue behind the board.
    static std::shared_ptr<BallItem> single_non_bomb_ball(const RuleContext* context);
    static bool is_isolated(const RuleContext* context);
    static bool is_item_isolated(const RuleContext* context, const Item* item);
    /// True when `item` is that one ball (same instance id).
    static bool is_item_isolated_in(const std::vector<std::shared_ptr<BallItem>>& balls, const Item* item);
};

}  // namespace game
