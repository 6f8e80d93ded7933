#include "game/rules/score/current_ball_score_hit_score.h"

#include "game/actions/rule_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

namespace {

/// The owner's item where the context has no owner: a constant, read without a guard.
const ItemRef NO_OWNER;

}  // namespace

void CurrentBallScoreHitScore::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hit_score_layers", &hit_score_layers);
}

void CurrentBallScoreHitScore::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    // One handler for both roles, so a peg or a ball may carry the rule.
    RuleHelpers::bind<&CurrentBallScoreHitScore::on_peg_hit>(
        registry, owner, this, rule_index, std::string(BINDING_ID) + ".peg", ActionType::PEG_HIT,
        ActionPhase::MODIFY, ActionRole::TARGET_PEG);
    RuleHelpers::bind<&CurrentBallScoreHitScore::on_peg_hit>(
        registry, owner, this, rule_index, std::string(BINDING_ID) + ".ball", ActionType::PEG_HIT,
        ActionPhase::MODIFY, ActionRole::SOURCE_BALL);
}

void CurrentBallScoreHitScore::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    // Both read in place, not shared: nothing this rule calls asks the context for its ball again,
    // and the owner is the running binding's participant.
    std::shared_ptr<BallItem> spare;
    const std::shared_ptr<BallItem>& ball = RuleHelpers::ball_item(ctx, spare);
    if (!ball) {
        return;
    }
    const ItemRef& owner = ctx.owner ? ctx.owner->item : NO_OWNER;
    const double factor = _hit_score_factor_of(ctx, hit_score_layers, owner.get());
    // The ball's own rule (nearly every run) is owned by the ball: the owner's handle is then the
    // ball's very handle (the same item and the same ownership), and goes on as the target in
    // place of one made of `ball` for the call. Either is copied the same way, where copied.
    if (owner.get() == ball.get() && !owner.owner_before(ball) && !ball.owner_before(owner)) [[likely]] {
        _add_hit_score_from_ball_base(ctx, ball, factor, owner, owner);
        return;
    }
    _add_hit_score_from_ball_base(ctx, ball, factor, owner, ItemRef(ball));
}

eng::Array CurrentBallScoreHitScore::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(_format_hit_score_layers(context, static_cast<double>(hit_score_layers)))};
}

}  // namespace game
