#include "game/rules/score/add_speed_score_on_hit.h"

#include <utility>

#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/itemtext/feedback_text.h"
#include "game/itemtext/item_text.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void AddSpeedScoreOnHit::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("speed_score_layers", &speed_score_layers);
    tunables.add("feedback_text", &feedback_text);
}

void AddSpeedScoreOnHit::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::TARGET_PEG, &AddSpeedScoreOnHit::on_peg_hit);
}

void AddSpeedScoreOnHit::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    if (!ball) {
        return;
    }
    ctx.commit_command(ModifyValueCommand::make_stat(ball, "speed_score_layers", "flat_add",
                                                     static_cast<double>(speed_score_layers),
                                                     "speed_score_layers", "launch", ctx.source_for_owner()));
    if (BallActor* node = RuleHelpers::ball_node(ctx)) {
        // Filled in place, with room for the text the helper adds.
        eng::Dictionary params;
        params.reserve(3);
        params.emplace("color", ItemText::feedback_speed_score_color());
        params.emplace("style", "impact");
        RuleHelpers::show_text(ctx, FeedbackText::text(feedback_text), node->get_global_position(),
                               std::move(params));
    }
}

eng::Array AddSpeedScoreOnHit::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return eng::Array{eng::Variant(speed_score_layers)};
}

}  // namespace game
