/*
 * Stores qualifying destroy payouts as a number in the owner's state and lets the next valid hit
 * spend the whole number on extra hit score. The payout handler and the hit handler are linked
 * through that one state entry. The badge reads the same entry, and the card text calls the same
 * factor helper as the hit handler, so the shown share follows the paid one.
 */
#include "game/rules/destroy/score_growth_on_destroy_source_hit_score.h"

#include "game/actions/rule_context.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/rules/rule_tunables.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void ScoreGrowthOnDestroySourceHitScore::describe_tunables(RuleTunables& tunables) {
    CountedPayoutRule::describe_tunables(tunables);
    tunables.add("hit_score_per_layer", &hit_score_per_layer);
}

void ScoreGrowthOnDestroySourceHitScore::setup_rules(RuleRegistry& registry, Item* owner,
                                                     int64_t rule_index) {
    const std::string id = BINDING_ID;
    RuleHelpers::bind(registry, owner, this, rule_index, id + ".destroy", ActionType::DESTROY_PAYOUT,
                      ActionPhase::MODIFY, ActionRole::BOARD_PEG,
                      &ScoreGrowthOnDestroySourceHitScore::on_destroy_payout);
    RuleHelpers::bind(registry, owner, this, rule_index, id + ".hit", ActionType::PEG_HIT,
                      ActionPhase::MODIFY, ActionRole::BOARD_PEG,
                      &ScoreGrowthOnDestroySourceHitScore::on_peg_hit);
    // The hit handler is bound a second time for the target peg role, under its own id. If both
    // bindings run for one hit, the second finds the layers already cleared and adds nothing.
    RuleHelpers::bind(registry, owner, this, rule_index, id + ".hit_target", ActionType::PEG_HIT,
                      ActionPhase::MODIFY, ActionRole::TARGET_PEG,
                      &ScoreGrowthOnDestroySourceHitScore::on_peg_hit);
}

void ScoreGrowthOnDestroySourceHitScore::on_destroy_payout(RuleContext& ctx) {
    // What matters is that the payout counts; its contents are not read, so a large payout and a
    // small one are both worth one layer.
    if (_counted_payout(ctx)) {
        ctx.bump_owner_state(STATE_LAYERS, 1);
    }
}

void ScoreGrowthOnDestroySourceHitScore::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    const int64_t layers = ctx.get_owner_state(STATE_LAYERS, int64_t{0}).as_int();
    if (layers <= 0) {
        return;
    }
    // Spent before anything can fail: a hit without a ball still uses the layers up.
    ctx.clear_owner_state(STATE_LAYERS);
    const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    if (!ball) {
        return;
    }
    // One layer's factor times the stored count, added in one go: three stored layers give three
    // times the one-layer factor on this single hit.
    const double factor =
        _hit_score_ball_score_factor(ctx, hit_score_per_layer) * static_cast<double>(layers);
    _add_hit_score_from_ball_base(&ctx, ball, factor, ctx.owner ? ctx.owner->item : nullptr, ball);
}

std::vector<RuleStateBadgeRef> ScoreGrowthOnDestroySourceHitScore::get_state_badges(
    RuleTextContext& context) {
    // Without a run there is no stored count to read. With a run the badge is returned even when
    // the count is zero.
    if (context.run_state == nullptr) {
        return {};
    }
    return {RuleStateBadge::make(RuleStateBadge::StatKey::STACKS,
                                 eng::Variant(context.get_state(STATE_LAYERS, int64_t{0}).as_int()))};
}

std::string ScoreGrowthOnDestroySourceHitScore::_text_key(RuleTextContext* context) const {
    return context != nullptr && context->is_card_view() ? CARD_TEXT_KEY : TEXT_KEY;
}

eng::Array ScoreGrowthOnDestroySourceHitScore::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{
        eng::Variant(format_number(_hit_score_ball_score_factor(context, hit_score_per_layer)))};
}

}  // namespace game
