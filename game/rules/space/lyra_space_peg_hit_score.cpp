/*
 * Adds hit score for the ball whenever a valid hit lands on a peg that itself carries the SPACE
 * tag. The rule is bound to the EQUIPPED_RELIC role, so its owner is separate from the peg being
 * hit.
 */
#include "game/rules/space/lyra_space_peg_hit_score.h"

#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void LyraSpacePegHitScore::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hit_score_layers", &hit_score_layers);
}

void LyraSpacePegHitScore::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::EQUIPPED_RELIC, &LyraSpacePegHitScore::on_peg_hit);
}

void LyraSpacePegHitScore::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    const ActionTargetRef peg = ctx.primary_peg();
    // Each link from target to node to item may be null; any gap ends up as a null item and scores
    // nothing.
    PegActor* node = peg ? peg->peg.get() : nullptr;
    const std::shared_ptr<PegItem> peg_item = node != nullptr ? node->peg_item() : nullptr;
    // Only the peg's own tag counts here: a relic granting tags makes no peg a SPACE peg.
    if (!peg_item || !peg_item->has_tag(Item::Tag::SPACE)) {
        return;
    }
    const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    if (!ball) {
        return;
    }
    // A missing owner is tolerated here and passed on as null.
    const ItemRef owner = ctx.owner ? ctx.owner->item : nullptr;
    const double factor =
        _hit_score_ball_score_factor(ctx, static_cast<double>(hit_score_layers), owner.get());
    // The peg item goes last, after the owner, so the call names both the relic behind the score
    // and the peg that was hit.
    _add_hit_score_from_ball_base(&ctx, ball, factor, owner, peg_item);
}

eng::Array LyraSpacePegHitScore::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(_format_hit_score_layers(context, static_cast<double>(hit_score_layers)))};
}

}  // namespace game
