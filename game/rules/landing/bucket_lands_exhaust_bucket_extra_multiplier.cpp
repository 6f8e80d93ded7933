/*
 * Counts landings while the owning peg is on the board and destroys that peg on every Nth one.
 * Control then comes back through a second binding: the peg's destroy payout reaches
 * on_destroy_payout, and only there is the multiplier switched on. The land count in the owner's
 * rule state is the data shared between the landing handler and the progress badge. Both of them,
 * and the card text, take N from _lands, so they agree on the threshold.
 */
#include "game/rules/landing/bucket_lands_exhaust_bucket_extra_multiplier.h"

#include <algorithm>
#include <cmath>

#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/rule_context.h"
#include "game/items/bucket_actor.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/landing/stimulant_bucket_extra_multiplier_runtime.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void BucketLandsExhaustBucketExtraMultiplier::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("lands_per_trigger", &lands_per_trigger);
    tunables.add("multiplier", &multiplier);
    tunables.add("feedback_text", &feedback_text);
}

void BucketLandsExhaustBucketExtraMultiplier::setup_rules(RuleRegistry& registry, Item* owner,
                                                          int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::MODIFY, ActionRole::BOARD_PEG,
                      &BucketLandsExhaustBucketExtraMultiplier::on_bucket_land);
    // The suffix gives the second binding an id of its own, distinct from the landing binding of
    // the same rule.
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(BINDING_ID) + ".destroy",
                      ActionType::DESTROY_PAYOUT, ActionPhase::MODIFY, ActionRole::TARGET_PEG,
                      &BucketLandsExhaustBucketExtraMultiplier::on_destroy_payout);
}

int64_t BucketLandsExhaustBucketExtraMultiplier::_lands(RuleContextView view) const {
    return RuleHelpers::resolved_count(*this, view, VALUE_LANDS_PER_TRIGGER, lands_per_trigger);
}

void BucketLandsExhaustBucketExtraMultiplier::on_bucket_land(RuleContext& ctx) {
    const int64_t lands = _lands(ctx);
    const int64_t count = ctx.bump_owner_state(STATE_LAND_COUNT, 1);
    // The count is never reset, so the remainder decides: with 15 lands per trigger, counts 15 and
    // 30 go on, while 14 and 16 stop here. The divisor must not be 0, which _lands has to
    // guarantee for this line and for the badge.
    if (count % lands != 0) {
        return;
    }
    // The count has already moved on by now, so a landing without a peg node uses up its trigger
    // without destroying anything.
    if (PegActor* peg = RuleHelpers::owner_peg_node(ctx)) {
        auto command = DestroyPegCommand::make(peg, DestroyKind::ROUND, ctx.source_for_owner());
        command->source_kind = PegDestroyEvent::Source::PEG;
        command->source_peg = peg;
        ctx.commit_command(command);
    }
    BucketActor* bucket = RuleHelpers::landed_bucket_node(ctx);
    // A missing bucket node or an empty feedback key drops only the floating text; the destroy
    // command is already committed.
    if (!feedback_text.empty() && bucket != nullptr) {
        const std::string factor = format_number(resolve_rule_real(ctx, VALUE_MULTIPLIER, multiplier));
        RuleHelpers::show_text(ctx, FeedbackText::text(feedback_text, {eng::Variant(factor)}),
                               bucket->get_score_feedback_position());
    }
}

void BucketLandsExhaustBucketExtraMultiplier::on_destroy_payout(RuleContext& ctx) {
    const auto record = RuleHelpers::payout_event(ctx);
    const ItemRef owner = ctx.owner ? ctx.owner->item : nullptr;
    // Payouts of other pegs are turned away by comparing item ids. The null checks come first
    // because the id comparison dereferences both items.
    if (!record || !record->is_peg_destroy() || !record->peg_item || !owner ||
        record->peg_item->id() != owner->id()) {
        return;
    }
    // An ordinary and a bonus payout of the same peg get different keys, such as "p7" and
    // "p7:bonus", so activate can tell them apart.
    const std::string key = record->peg_item->id() + (record->is_bonus_trigger ? ":bonus" : "");
    StimulantBucketExtraMultiplierRuntime::activate(
        &ctx, owner.get(), resolve_rule_real(ctx, VALUE_MULTIPLIER, multiplier), key);
}

std::vector<RuleStateBadgeRef> BucketLandsExhaustBucketExtraMultiplier::get_state_badges(
    RuleTextContext& context) {
    if (context.run_state == nullptr) {
        return {};
    }
    const int64_t lands = _lands(&context);
    const int64_t count = context.get_state(STATE_LAND_COUNT, int64_t{0}).as_int();
    // Shows progress within the current cycle: a count of 32 with 15 lands gives 2 of 15, and a
    // count of exactly 15 gives 0 of 15.
    return {RuleStateBadge::make(RuleStateBadge::StatKey::PROGRESS, eng::Variant(count % lands),
                                 eng::Variant(lands))};
}

eng::Array BucketLandsExhaustBucketExtraMultiplier::_text_args(RuleTextContext* context,
                                                               bool /*rich*/) const {
    return eng::Array{eng::Variant(_lands(context)),
                      eng::Variant(format_number(resolve_rule_real(context, VALUE_MULTIPLIER, multiplier)))};
}

}  // namespace game
