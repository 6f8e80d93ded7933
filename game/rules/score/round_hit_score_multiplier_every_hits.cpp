/*
 * Builds up a hit score multiplier over the hits of a launch and drops it when the next launch is
 * ready. Each valid hit raises the "hits" count, works the multiplier out anew from that count,
 * stores both and applies the result to the hit. The badges read the stored pair, so both handlers
 * must keep the two entries in step.
 */
#include "game/rules/score/round_hit_score_multiplier_every_hits.h"

#include <algorithm>
#include <cmath>

#include "game/actions/rule_context.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void RoundHitScoreMultiplierEveryHits::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hits_per_layer", &hits_per_layer);
    tunables.add("multiplier_per_layer", &multiplier_per_layer);
    tunables.add("max_multiplier", &max_multiplier);
}

void RoundHitScoreMultiplierEveryHits::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, "round_hit_score_multiplier_every_hits.hit",
                      ActionType::PEG_HIT, ActionPhase::MODIFY, ActionRole::EQUIPPED_RELIC,
                      &RoundHitScoreMultiplierEveryHits::on_peg_hit);
    RuleHelpers::bind(registry, owner, this, rule_index, "round_hit_score_multiplier_every_hits.launch_reset",
                      ActionType::PLAYER_LAUNCH_READY, ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC,
                      &RoundHitScoreMultiplierEveryHits::on_player_launch_ready);
}

int64_t RoundHitScoreMultiplierEveryHits::_hits_per_layer(RuleContextView context, const Item* target) const {
    // At least 1, because the result is used as a divisor in the hit handler and in the badge's
    // remainder.
    return std::max<int64_t>(
        1, resolve_rule_value(context, VALUE_HITS_PER_LAYER, eng::Variant(hits_per_layer), target).as_int());
}

void RoundHitScoreMultiplierEveryHits::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    const ItemRef owner = ctx.owner ? ctx.owner->item : nullptr;
    const int64_t per = _hits_per_layer(ctx, owner.get());
    // The current hit is counted before the layers are worked out, so the hit that completes a
    // layer already profits from it.
    const int64_t hits = ctx.get_owner_state("hits", int64_t{0}).as_int() + 1;
    // Only whole layers count.
    const int64_t whole_layers = hits / per;
    const double layers = static_cast<double>(whole_layers);
    // The cap cannot go below 1, so a small or negative maximum switches the bonus off instead of
    // cutting the score.
    const double cap =
        std::max(1.0, ctx.resolve_rule_real(this, VALUE_MAX_MULTIPLIER, max_multiplier, owner.get()));
    // Worked out from the total, not added up hit by hit. With 10 hits per layer, 0.5 per layer
    // and a cap of 3, hit 25 has 2 layers and gives 2.0, while hit 50 would reach 3.5 and is held
    // at 3.
    const double multiplier =
        std::min(1.0 + layers * ctx.resolve_rule_real(this, VALUE_MULTIPLIER_PER_LAYER, multiplier_per_layer,
                                                      owner.get()),
                 cap);
    // Stored before the check below, so hits that multiply nothing yet still count towards the
    // first layer.
    ctx.set_owner_state("hits", hits);
    ctx.set_owner_state("multiplier", multiplier);
    // Skips a multiplier that equals 1 within rounding, which would leave the score as it is.
    if (std::abs(multiplier - 1.0) >= 0.00001 * std::max(1.0, multiplier)) {
        ctx.settlement().multiply_hit_extra(multiplier, owner, RuleHelpers::ball_item(ctx));
    }
}

void RoundHitScoreMultiplierEveryHits::on_player_launch_ready(RuleContext& ctx) {
    // Both entries go back together; resetting the hits alone would leave the badge showing the
    // old multiplier until the next valid hit.
    ctx.set_owner_state("hits", int64_t{0});
    ctx.set_owner_state("multiplier", 1.0);
}

std::vector<RuleStateBadgeRef> RoundHitScoreMultiplierEveryHits::get_state_badges(RuleTextContext& context) {
    if (context.run_state == nullptr) {
        return {};
    }
    const int64_t per = _hits_per_layer(&context);
    return {
        RuleStateBadge::make(RuleStateBadge::StatKey::BONUS_MULT,
                             eng::Variant(format_number(context.get_state("multiplier", 1.0).as_float()))),
        RuleStateBadge::make(RuleStateBadge::StatKey::PROGRESS,
                             eng::Variant(context.get_state("hits", int64_t{0}).as_int() % per),
                             eng::Variant(per))};
}

eng::Array RoundHitScoreMultiplierEveryHits::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(_hits_per_layer(context)),
                      eng::Variant(format_number(
                          resolve_rule_real(context, VALUE_MULTIPLIER_PER_LAYER, multiplier_per_layer)))};
}

}  // namespace game
