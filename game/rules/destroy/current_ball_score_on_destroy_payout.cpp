/*
 * A counted destroy payout raises the score of one ball, found from the payout record or, failing
 * that, from the action. The base class decides what counts; this class adds the bonus and the
 * text.
 */
#include "game/rules/destroy/current_ball_score_on_destroy_payout.h"

#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/rules/rule_tunables.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void CurrentBallScoreOnDestroyPayout::describe_tunables(RuleTunables& tunables) {
    CountedPayoutRule::describe_tunables(tunables);
    tunables.add("score_bonus", &score_bonus);
}

void CurrentBallScoreOnDestroyPayout::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::DESTROY_PAYOUT,
                      ActionPhase::MODIFY, ActionRole::BOARD_PEG,
                      &CurrentBallScoreOnDestroyPayout::on_destroy_payout);
}

void CurrentBallScoreOnDestroyPayout::on_destroy_payout(RuleContext& ctx) {
    const std::shared_ptr<DestroyPayoutEvent> payout = _counted_payout(ctx);
    if (!payout) {
        return;
    }
    BallActor* source_ball = payout->source_ball.get();
    std::shared_ptr<BallItem> ball = source_ball != nullptr ? source_ball->item() : nullptr;
    // The record's ball actor comes first. If it is missing or has no item, the action's source
    // ball is tried, and the cast leaves null when that item is not a BallItem.
    if (!ball) {
        const ActionTargetRef participant = ctx.source_ball();
        ball = participant ? std::dynamic_pointer_cast<BallItem>(participant->item) : nullptr;
    }
    if (!ball) {
        return;
    }
    // The bonus is a flat add: with 15, a score of 40 becomes 55, and a second payout makes it 70.
    ctx.commit_command(ModifyValueCommand::make_stat(ball, "score", "flat_add", score_bonus, BINDING_ID,
                                                     "run", ctx.source_for_owner()));
    // An item found through the fallback may have no actor to stand at, so the text then appears
    // where the payout happened.
    const eng::Vector2 position =
        source_ball != nullptr ? source_ball->get_global_position() : payout->position;
    RuleHelpers::show_text(ctx, FeedbackText::text(FEEDBACK_KEY, {eng::Variant(format_number(score_bonus))}),
                           position);
}

}  // namespace game
