#pragma once

#include <cstdint>
#include <string>

#include "game/items/rule_kind.h"
#include "game/items/rules/launch_preview_source.h"

namespace game {

class RuleContext;

/// The space debris ball: it flies with low gravity and a fixed launch speed; its first valid
/// hit of each launch breaks it, and its destroy payout spawns a fan of mini debris balls that
/// share its score, multiplier and damage. Every physics change goes through
/// SetBallPhysicsCommand.
class SpaceDebrisBehavior : public RuleKind<SpaceDebrisBehavior>, public LaunchPreviewSource {
public:
    static constexpr const char* RULE_CLASS = "SpaceDebrisBehavior";
    static constexpr const char* DEFAULT_RULE_ID = "space_debris_behavior";
    static constexpr const char* ROLL_BINDING_ID = "space_debris.roll";
    static constexpr const char* VELOCITY_BINDING_ID = "space_debris.velocity";
    static constexpr const char* SPLIT_BINDING_ID = "space_debris.split";
    static constexpr const char* PAYOUT_BINDING_ID = "space_debris.payout";
    static constexpr const char* TEXT_KEY = "rule.space_debris_behavior";
    static constexpr const char* VALUE_SPLIT_LAYERS = "split_layers";
    static constexpr const char* STATE_HAS_SPLIT = "has_split";
    static constexpr const char* STATE_SPLIT_POSITION = "split_position";
    static constexpr const char* STATE_SPLIT_VELOCITY = "split_velocity";
    static constexpr const char* STATE_SPLIT_STAT_SNAPSHOT = "split_stat_snapshot";

    std::string mini_debris_catalog_id = "ball.mini_debris";
    int64_t split_count = 3;
    bool split_settlement_source_enabled = true;
    double speed_ratio = 0.7;
    double spawn_angle_range_deg = 120.0;
    double gravity_scale = 0.55;
    double launch_speed = 560.0;
    double bounce_multiplier = 0.65;
    double spawn_radius = 42.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_roll(RuleContext& ctx);
    void on_drop_velocity_ready(RuleContext& ctx);
    void on_peg_hit(RuleContext& ctx);
    void on_destroy_payout(RuleContext& ctx);

    double get_launch_speed() const override { return launch_speed; }
    double get_gravity_scale() const override { return gravity_scale; }

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
