#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/items/rules/pre_drop_feedback_source.h"

namespace game {

class BoardFields;
class RuleContext;
class RunState;

/// A ball whose multiplier is drawn anew on every roll from `outcomes` (luck favours the later
/// entries), shown in its name. With `show_coin_flip_feedback` the player launch draws early in
/// the pre-drop hook, so the coin flip plays before the drop; the roll then uses that draw once.
class SetMultiplierOnRoll : public RuleKind<SetMultiplierOnRoll>, public PreDropFeedbackSource {
public:
    static constexpr const char* BINDING_ID = "set_multiplier_on_roll";
    static constexpr const char* RULE_CLASS = "SetMultiplierOnRoll";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.set_multiplier_on_roll";
    static constexpr const char* VALUE_OUTCOMES = "outcomes";
    static constexpr const char* STATE_PREPARED_MULTIPLIER = "prepared_multiplier";
    static constexpr const char* MODIFIER_KEY = "set_multiplier_on_roll";
    /// The coin flip sits this far above the ball.
    static constexpr float COIN_FLIP_OFFSET = 48.0f;

    std::vector<double> outcomes{0.5, 3.0};
    std::string label_prefix = "x";
    bool show_coin_flip_feedback = false;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    /// Draws the launch's multiplier now and keeps it in the ball's rule state for its roll.
    eng::Dictionary prepare_pre_drop_feedback(Item& owner, int64_t rule_index, GameplayBoard* board,
                                              eng::Vector2 canvas_position) override;

    void on_ball_roll(RuleContext& ctx);

    /// The outcomes through the run's rule values, element by element ("outcomes.<i>").
    std::vector<double> resolved_outcomes(RunState* run_state) const;
    /// `m` as the name shows it: always with a fractional part ("0.5", "3.0").
    static std::string multiplier_label(double m);

private:
    static double _roll(const std::vector<double>& values, RunState* run_state);
    /// Where the flip plays for a ball at `position`: lifted above it by the board's feedback
    /// presenter, or the position itself on a board without one.
    static eng::Vector2 _coin_flip_position(BoardFields* fields, eng::Vector2 position);
    std::string _outcome_list(RuleTextContext* context, bool rich) const;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
