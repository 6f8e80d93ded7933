/*
 * Adds a fixed number of speed-score layers to the source ball each time it rolls, as a modifier
 * command in the MODIFY phase. The rule text shows the same field that the handler adds.
 */
#include "game/rules/score/speed_score_layers.h"

#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void SpeedScoreLayers::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("speed_score_layers", &speed_score_layers);
}

void SpeedScoreLayers::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BALL_ROLL,
                      ActionPhase::MODIFY, ActionRole::SOURCE_BALL, &SpeedScoreLayers::on_ball_roll);
}

void SpeedScoreLayers::on_ball_roll(RuleContext& ctx) {
    const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    if (!ball) {
        return;
    }
    // The amount goes through a command as a flat addition, not a write to the ball's field, and
    // it carries the owner as its source. With the default of 2, a roll requests +2 layers.
    ctx.commit_command(ModifyValueCommand::make_stat(ball, "speed_score_layers", "flat_add",
                                                     static_cast<double>(speed_score_layers),
                                                     "speed_score_layers", "launch", ctx.source_for_owner()));
}

eng::Array SpeedScoreLayers::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return eng::Array{eng::Variant(speed_score_layers)};
}

}  // namespace game
