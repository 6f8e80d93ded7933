#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// The chicken: a hit breaks it for the rest of the shot, and any temporary destroy of it lays
/// eggs that fly off the way the hitting ball was travelling.
class ChickenSpawnEggBalls : public RuleKind<ChickenSpawnEggBalls> {
public:
    static constexpr const char* RULE_CLASS = "ChickenSpawnEggBalls";
    static constexpr const char* DEFAULT_RULE_ID = "chicken_spawn_egg_balls";
    static constexpr const char* HIT_BINDING_ID = "chicken_spawn_egg_balls.hit";
    static constexpr const char* PAYOUT_BINDING_ID = "chicken_spawn_egg_balls.payout";
    static constexpr const char* TEXT_KEY = "rule.chicken_spawn_egg_balls";
    static constexpr const char* VALUE_COUNT = "count";
    static constexpr double SLOW_BALL_SPEED = 200.0;
    static constexpr double EGG_SPEED = 400.0;

    /// The egg ball's catalogue id; empty lays no eggs.
    std::string ball_template;
    int64_t count = 3;
    double angle_jitter = 15.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);
    void on_destroy_payout(RuleContext& ctx);

    /// How fast the eggs leave: a ball of at least 200 gives its own speed, anything slower 400.
    static double egg_speed(double ball_speed);

private:
    int64_t _count(RuleContextView context) const;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
