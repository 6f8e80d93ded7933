#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;

/// The sun: every few hits it fires a solar flare ball at a random point of a side wall, from
/// where the ball starts back into the board as if reflected; from its `triggers_before_consume`th
/// trigger of the run on, each trigger also removes the sun for the rest of the shot.
class SunBehavior : public RuleKind<SunBehavior>, public StateBadgeSource {
public:
    static constexpr const char* RULE_CLASS = "SunBehavior";
    static constexpr const char* DEFAULT_RULE_ID = "sun_behavior";
    static constexpr const char* BINDING_ID = "sun_behavior";
    static constexpr const char* TEXT_KEY = "rule.sun_behavior.card";
    /// The card of a sun that takes itself off the board from a flare count on.
    static constexpr const char* BURN_OUT_TEXT_KEY = "rule.sun_behavior.card.burns_out";
    static constexpr const char* FALLBACK_FLARE_NAME_KEY = "Solar Flare Ball";
    static constexpr const char* VALUE_HITS_PER_TRIGGER = "hits_per_trigger";
    static constexpr const char* VALUE_TRIGGERS_BEFORE_CONSUME = "triggers_before_consume";
    static constexpr const char* STATE_PROGRESS = "progress";
    static constexpr const char* STATE_TRIGGER_COUNT = "trigger_count";
    static constexpr const char* STATE_BOARD_PLAY_RECT = "board_play_rect";

    /// The play area the flares aim into, in board coordinates.
    struct PlayRect {
        double left = 0.0;
        double right = 0.0;
        double top = 0.0;
        double bottom = 0.0;
    };

    std::string solar_flare_template;
    int64_t hits_per_trigger = 8;
    int64_t triggers_before_consume = 3;
    double launch_speed = 860.0;
    double wall_margin = 12.0;
    std::string beam_vfx_id = "peg.sun_solar_flare_beam";

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    /// The play area around a sun at `sun`: 260 to either side, 280 above and 360 below, each
    /// edge replaced by what the board knows (`bounds`, see BoardBallServices), and corrected so
    /// that it is never empty.
    static PlayRect play_rect(eng::Vector2 sun, const eng::Dictionary& bounds);
    /// The direction a flare leaves the wall point `wall` in, shot from `sun` at the left
    /// (`left_wall`) or right wall: the incoming direction mirrored at the wall.
    static eng::Vector2 reflected_direction(eng::Vector2 sun, eng::Vector2 wall, bool left_wall);

private:
    PlayRect _play_rect(RuleContext& ctx, eng::Vector2 sun) const;
    int64_t _hits(RuleContextView context) const;
    /// The flare of the run from which each flare also takes the sun off the board; 0 or less
    /// for a sun that never leaves.
    int64_t _burn_out_flare(RuleContextView context) const;
    std::string _text_key(RuleTextContext* context) const override;
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
