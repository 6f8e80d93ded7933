#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A ball that flies as a fast straight projectile each time it is put into play, bouncing off
/// walls, bumpers and dividers a few times before gravity takes it again; the flight itself is
/// the ball's.
class DirectedBounceProjectile : public RuleKind<DirectedBounceProjectile> {
public:
    static constexpr const char* BINDING_ID = "directed_bounce_projectile";
    static constexpr const char* RULE_CLASS = "DirectedBounceProjectile";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.directed_bounce_projectile";

    /// Pixels per second.
    double flight_speed = 1100.0;
    int64_t max_bounces = 4;
    /// Seconds.
    double max_flight_time = 2.4;
    double downward_bias = 0.28;
    double min_downward_y = 0.18;
    double gravity_scale_during_flight = 0.0;
    double gravity_scale_after_flight = 0.8;
    bool pierce_pegs = true;
    bool face_velocity = true;
    double visual_rotation_offset_degrees = 0.0;
    bool force_2d_visual = true;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_ball_roll(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* /*context*/, bool /*rich*/) const override {
        return eng::Array{eng::Variant(format_number(flight_speed)), eng::Variant(max_bounces)};
    }
};

}  // namespace game
