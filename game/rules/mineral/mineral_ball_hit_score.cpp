/*
 * Adds hit score to a ball's hits on pegs that carry the MINE tag themselves. setup_rules binds
 * on_peg_hit to the MODIFY phase of a peg hit, with the owner in the source ball's role. The
 * handler resolves the peg and the ball, gives up quietly if either is missing, and turns
 * hit_score_layers into a factor for the shared hit score helper. The same field feeds the rule's
 * text, so a tuned value changes both.
 */
#include "game/rules/mineral/mineral_ball_hit_score.h"

#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void MineralBallHitScore::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hit_score_layers", &hit_score_layers);
}

void MineralBallHitScore::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::SOURCE_BALL, &MineralBallHitScore::on_peg_hit);
}

void MineralBallHitScore::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    const ActionTargetRef target = ctx.primary_peg();
    // The target's own item is tried first; the node's item stands in when that is missing or is
    // no PegItem.
    std::shared_ptr<PegItem> peg = target ? std::dynamic_pointer_cast<PegItem>(target->item) : nullptr;
    if (!peg && target && target->peg.get() != nullptr) {
        peg = target->peg.get()->peg_item();
    }
    // Only the peg's own tag counts: a mineral, not a gem granted the tag by a relic.
    if (!peg || !peg->has_tag(Item::Tag::MINE)) {
        return;
    }
    const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    if (!ball) {
        return;
    }
    const double factor =
        _hit_score_ball_score_factor(ctx, static_cast<double>(hit_score_layers), ball.get());
    _add_hit_score_from_ball_base(&ctx, ball, factor, ball, peg);
}

eng::Array MineralBallHitScore::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(_format_hit_score_layers(context, static_cast<double>(hit_score_layers)))};
}

}  // namespace game
