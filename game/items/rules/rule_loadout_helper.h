#pragma once

#include <memory>
#include <vector>

namespace game {

class BallItem;
class Item;
class ItemsDatabase;

/// The "isolated" loadout test several rules share: the loadout is isolated when exactly one
/// equipped ball lacks the BOMB tag (bomb balls do not count). Stateless.
///
/// Rules reach the equipped balls through the board's item catalogue; these take the catalogue
/// (null = none) or the ball list itself.
class RuleLoadoutHelper {
public:
    RuleLoadoutHelper() = delete;

    /// The one ball without BOMB; null for zero or two or more such balls. Null entries skipped.
    static std::shared_ptr<BallItem> single_non_bomb_ball_in(const std::vector<std::shared_ptr<BallItem>>& balls);
    static std::shared_ptr<BallItem> single_non_bomb_ball(const ItemsDatabase* catalogue);
    static bool is_isolated(const ItemsDatabase* catalogue);
    /// True when `item` is that one ball (same instance id).
    static bool is_item_isolated(const ItemsDatabase* catalogue, const Item* item);
    static bool is_item_isolated_in(const std::vector<std::shared_ptr<BallItem>>& balls, const Item* item);
};

}  // namespace game
