/*
 * Links two handlers through the owner's destroy count. A valid hit pays hit score for the breaks
 * counted so far and then asks for the peg's own temporary destruction; the payout of such a
 * destruction raises the count for later hits. The badges and the score both derive their layers
 * from that count, so nothing else needs storing.
 */
#include "game/rules/score/hit_score_per_self_destroy_count.h"

#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void HitScorePerSelfDestroyCount::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hit_score_layers_per_destroy", &hit_score_layers_per_destroy);
}

void HitScorePerSelfDestroyCount::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    // The two bindings carry different suffixes to keep their ids apart under one rule.
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(BINDING_ID) + ".hit",
                      ActionType::PEG_HIT, ActionPhase::MODIFY, ActionRole::TARGET_PEG,
                      &HitScorePerSelfDestroyCount::on_peg_hit);
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(BINDING_ID) + ".destroy",
                      ActionType::DESTROY_PAYOUT, ActionPhase::MODIFY, ActionRole::TARGET_PEG,
                      &HitScorePerSelfDestroyCount::on_destroy_payout);
}

void HitScorePerSelfDestroyCount::on_destroy_payout(RuleContext& ctx) {
    const auto record = RuleHelpers::payout_event(ctx);
    const ItemRef owner = ctx.owner ? ctx.owner->item : nullptr;
    // Counts temporary breaks of this very peg item alone. Items are compared by id, after the
    // null checks that make both ids readable.
    if (!record || !record->is_peg_destroy() || record->kind != DestroyPayoutEvent::Kind::TEMP ||
        !record->peg_item || !owner || record->peg_item->id() != owner->id()) {
        return;
    }
    ctx.bump_owner_state(STATE_DESTROY_COUNT, 1);
}

void HitScorePerSelfDestroyCount::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    const ItemRef owner = ctx.owner ? ctx.owner->item : nullptr;
    // With the default 3 layers per break, a peg that has broken twice pays 2 * 3 = 6 layers, and
    // one that has never broken pays none.
    const int64_t layers =
        ctx.get_owner_state(STATE_DESTROY_COUNT, int64_t{0}).as_int() * hit_score_layers_per_destroy;
    const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    // Zero layers, or a hit without a ball, skip the score but not the break below.
    if (layers > 0 && ball) {
        const double factor = _hit_score_ball_score_factor(ctx, static_cast<double>(layers), owner.get());
        _add_hit_score_from_ball_base(&ctx, ball, factor, owner, ball);
    }
    // Comes after the score, which therefore uses the count from before this break. It stands
    // outside the condition above because an unbroken peg has no layers yet and must still break
    // for its count to start.
    if (PegActor* peg = RuleHelpers::owner_peg_node(ctx)) {
        RuleHelpers::commit_self_destroy(ctx, peg, RuleHelpers::ball_node(ctx), "temp");
    }
}

std::vector<RuleStateBadgeRef> HitScorePerSelfDestroyCount::get_state_badges(RuleTextContext& context) {
    if (context.run_state == nullptr) {
        return {};
    }
    const int64_t count = context.get_state(STATE_DESTROY_COUNT, int64_t{0}).as_int();
    // A count of zero is shown as a plain "0" instead of going through the layer formatting.
    const std::string layers =
        count > 0
            ? _format_hit_score_layers(&context, static_cast<double>(count * hit_score_layers_per_destroy))
            : std::string("0");
    return {RuleStateBadge::make(RuleStateBadge::StatKey::STACKS, eng::Variant(count)),
            RuleStateBadge::make(RuleStateBadge::StatKey::HIT_SCORE, eng::Variant(layers))};
}

std::string HitScorePerSelfDestroyCount::_text_key(RuleTextContext* context) const {
    return _is_card_view(context) ? "rule.hit_score_per_self_destroy_count.card"
                                  : "rule.hit_score_per_self_destroy_count";
}

eng::Array HitScorePerSelfDestroyCount::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{
        eng::Variant(_format_hit_score_layers(context, static_cast<double>(hit_score_layers_per_destroy)))};
}

}  // namespace game
