/*
 * Replaces a hit's score with a multiple of the ball's score and then commits a command to destroy
 * that ball. Both steps sit in one handler on the target peg's hit, score first, so the score is
 * in place whatever becomes of the destroy command.
 */
#include "game/rules/destroy/spike_peg_behavior.h"

#include "game/actions/commands/destroy_ball_command.h"
#include "game/actions/rule_context.h"
#include "game/items/destroy_event.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void SpikePegBehavior::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hit_score_layers", &hit_score_layers);
}

void SpikePegBehavior::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::TARGET_PEG, &SpikePegBehavior::on_peg_hit);
}

void SpikePegBehavior::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    BallActor* ball = RuleHelpers::ball_node(ctx);
    const std::shared_ptr<BallItem> ball_item = RuleHelpers::ball_item(ctx);
    // All three are needed: the hit names the source peg, the node is what the command destroys,
    // and the item supplies the score.
    if (!hit || ball == nullptr || !ball_item) {
        return;
    }
    const ItemRef spike = ctx.owner ? ctx.owner->item : nullptr;
    const double factor =
        _hit_score_ball_score_factor(ctx, static_cast<double>(hit_score_layers), spike.get());
    const double value = _hit_score_ball_base_score(ctx, ball_item.get(), ball_item->score_value) * factor;
    // This overrides the hit score and does not add to it. The spike is passed along as the item
    // behind the value.
    ctx.settlement().override_hit_score(value, spike, spike);
    auto end = DestroyBallCommand::make(ball, DestroyKind::TEMP, ctx.source_for_owner());
    end->feedback_text = FeedbackText::text(FeedbackText::GONE);
    // The source fields record that a peg caused the destroy, and which ball and peg met.
    end->source_kind = DestroyEvent::Source::PEG;
    end->source_ball = ball;
    end->source_peg = hit->peg;
    ctx.commit_command(end);
}

eng::Array SpikePegBehavior::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(
        format_number(_hit_score_ball_score_factor(context, static_cast<double>(hit_score_layers))))};
}

}  // namespace game
