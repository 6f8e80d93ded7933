/*
 * Raises the hitting ball's own score for the run on each valid hit and shows the gain beside the
 * ball. The rule keeps no counter: the growth lives in the stat changes it commits.
 */
#include "game/rules/score/growth_score_per_peg_hit.h"

#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void GrowthScorePerPegHit::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("amount", &amount);
    tunables.add("feedback_text", &feedback_text);
}

void GrowthScorePerPegHit::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::SOURCE_BALL, &GrowthScorePerPegHit::on_peg_hit);
}

void GrowthScorePerPegHit::on_peg_hit(RuleContext& ctx) {
    const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    // The ball is needed as the stat's target, so a hit without one changes nothing.
    if (!RuleHelpers::valid_hit(ctx) || !ball) {
        return;
    }
    // A flat addition per hit, so hits stack linearly: three at the default 2.0 add 6.
    ctx.commit_command(ModifyValueCommand::make_stat(ball, "score", "flat_add", amount, BINDING_ID, "run",
                                                     ctx.source_for_owner()));
    // The text needs a node for its position; without one the growth still stands.
    if (const BallActor* node = RuleHelpers::ball_node(ctx)) {
        RuleHelpers::show_text(ctx, FeedbackText::text(feedback_text, {eng::Variant(format_number(amount))}),
                               node->get_global_position());
    }
}

}  // namespace game
