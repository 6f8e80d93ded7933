#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/items/rule_kind.h"
#include "game/itemtext/feedback_text.h"

namespace game {

class BallActor;
class PegActor;
class RuleContext;

/// The laser ball: right when it is dropped it fires a beam along its flight that removes the
/// pegs in it for the rest of the round, and ends its own fire. Only a ball whose end is blocked
/// flies on; then each of its valid hits fires a new beam from the hit peg in a random direction.
class LineDestroyOnFirstHit : public RuleKind<LineDestroyOnFirstHit> {
public:
    static constexpr const char* RULE_CLASS = "LineDestroyOnFirstHit";
    static constexpr const char* DEFAULT_RULE_ID = "line_destroy_on_first_hit";
    static constexpr const char* ROLL_BINDING_ID = "line_destroy_on_first_hit.roll";
    static constexpr const char* FIRE_BINDING_ID = "line_destroy_on_first_hit.fire";
    static constexpr const char* REFIRE_BINDING_ID = "line_destroy_on_first_hit.refire";
    static constexpr const char* TEXT_KEY = "rule.line_destroy_on_first_hit";
    static constexpr const char* STATE_FIRE_COUNT = "fire_count";
    static constexpr double SWEEP_DURATION = 0.16;

    double range = 640.0;
    double width = 72.0;
    /// Feedback keys.
    std::string feedback_text = FeedbackText::LASER;
    std::string destroy_feedback_text = FeedbackText::GONE;
    double pause_seconds = 0.14;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_roll(RuleContext& ctx);
    void on_drop_velocity_ready(RuleContext& ctx);
    void on_peg_hit(RuleContext& ctx);

    /// The launch beam's direction: along the velocity, straight down the board for a ball at rest.
    static eng::Vector2 flight_direction(eng::Vector2 velocity);
    /// True when `point` lies in the beam from `origin` along the unit `direction`: 0..`range`
    /// ahead and at most `width` / 2 from its axis.
    static bool in_beam(eng::Vector2 point, eng::Vector2 origin, eng::Vector2 direction, double range,
                        double width);

private:
    void _fire(RuleContext& ctx, BallActor* ball, eng::Vector2 origin, eng::Vector2 direction,
               PegActor* source_peg);
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
