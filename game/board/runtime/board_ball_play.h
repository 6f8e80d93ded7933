#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/actions/board/board_ball_services.h"
#include "game/items/stat_modifier.h"

namespace game {

class Ball;
class BallActor;
class BallItem;
struct RuleValueModifier;

/// The board's ball controller as its fellow runtimes see it: the balls in play, a drop or a
/// temporary spawn with a pool reason, and a ball's return to the pool.
class BoardBallPlay {
public:
    virtual ~BoardBallPlay() = default;

    /// Active pool bodies that carry an item, in pool order.
    virtual std::vector<Ball*> active_ball_nodes() const = 0;
    virtual int get_active_ball_count() const = 0;
    /// A point of the drop area chosen at random, where a spawned or refired ball appears.
    virtual eng::Vector2 get_random_ball_global_start_position() const = 0;
    /// One body into play for the item; null without a pool or when it is exhausted.
    virtual Ball* drop_ball(const std::shared_ptr<BallItem>& ball_item, eng::Vector2 target_global_position,
                            bool player_dropped, eng::Vector2 launch_velocity,
                            const std::vector<StatModifierRef>& launch_stat_modifier_snapshot,
                            const std::vector<std::shared_ptr<RuleValueModifier>>& launch_rule_value_snapshot,
                            bool exclude_multiplier_snapshot, const std::string& pool_reason) = 0;
    virtual Ball* spawn_temp_ball_with_reason(const BoardBallServices::TempSpawn& spawn,
                                              const std::string& pool_reason) = 0;
    /// A ball that landed or was destroyed.
    virtual void return_item(BallActor* ball) = 0;
};

}  // namespace game
