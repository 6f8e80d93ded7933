/*
 * Keeps a run-wide purchase cost modifier in step with the relic's acquisition, equipping and
 * removal. The three event handlers only decide when the discount starts or ends; _apply and
 * _remove commit the change. Both build the key with modifier_key, so a removal finds what was
 * applied. _remove also handles runs whose discounts sit together in one legacy modifier.
 */
#include "game/rules/relic_run/shop_discount.h"

#include "game/actions/commands/modify_value_command.h"
#include "game/actions/rule_context.h"
#include "game/items/stat_duration.h"
#include "game/items/stat_modifier.h"
#include "game/items/stat_modifier_registry.h"
#include "game/items/stat_operation.h"
#include "game/rules/support/relic_rule_helpers.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

std::string ShopDiscount::modifier_key(const Item* relic) {
    if (relic == nullptr || relic->id().empty()) {
        return MODIFIER_KEY_PREFIX;
    }
    // The prefix is a plain character pointer, so it has to become a std::string before "@" can be
    // appended.
    return std::string(MODIFIER_KEY_PREFIX) + "@" + relic->id();
}

void ShopDiscount::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("rate", &rate);
}

void ShopDiscount::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, "shop_discount.acquire", ActionType::ITEM_ACQUIRED,
                      ActionPhase::AFTER, ActionRole::SOURCE_ITEM, &ShopDiscount::on_acquired);
    RuleHelpers::bind(registry, owner, this, rule_index, "shop_discount.equip", ActionType::ITEM_EQUIPPED,
                      ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC, &ShopDiscount::on_equipped);
    RuleHelpers::bind(registry, owner, this, rule_index, "shop_discount.unequip", ActionType::ITEM_UNEQUIPPED,
                      ActionPhase::AFTER, ActionRole::EQUIPPED_RELIC, &ShopDiscount::on_unequipped);
}

void ShopDiscount::on_acquired(RuleContext& ctx) {
    if (RelicRuleHelpers::is_bag_active(ctx.owner ? ctx.owner->item.get() : nullptr)) {
        _apply(ctx);
    }
}

// The test is the reverse of the one in on_acquired: a relic active in the bag has its discount
// from acquisition, and any other relic gets it here.
void ShopDiscount::on_equipped(RuleContext& ctx) {
    if (!RelicRuleHelpers::is_bag_active(ctx.owner ? ctx.owner->item.get() : nullptr)) {
        _apply(ctx);
    }
}

void ShopDiscount::on_unequipped(RuleContext& ctx) {
    // An event without this payload counts as a plain unequip, which leaves a bag-active relic's
    // discount in place.
    const bool removed_from_run = ctx.get_payload("removed_from_run", ActionValue(false)).as_bool();
    // A bag-active card keeps discounting from the bag; only leaving the run ends it.
    if (RelicRuleHelpers::is_bag_active(ctx.owner ? ctx.owner->item.get() : nullptr) && !removed_from_run) {
        return;
    }
    _remove(ctx);
}

void ShopDiscount::_apply(RuleContext& ctx) const {
    const Item* owner = ctx.owner ? ctx.owner->item.get() : nullptr;
    const double resolved = ctx.resolve_rule_real(this, VALUE_RATE, rate, owner);
    // The rate is negated to lower the cost: 0.15 goes in as -0.15, taking 15 off a base cost of
    // 100.
    ctx.commit_command(ModifyValueCommand::make_global(
        STAT_ID, StatOperation::BASE_PERCENT_ADD, -resolved, modifier_key(owner), "all_items",
        StatDuration::GLOBAL_RUN, ctx.source_for_owner(), true));
}

void ShopDiscount::_remove(RuleContext& ctx) const {
    const Item* owner = ctx.owner ? ctx.owner->item.get() : nullptr;
    const std::string key = modifier_key(owner);
    StatModifierRegistry* registry = ctx.stat_registry();
    // Without a registry there is nothing to look up, so the relic's own key is removed unchecked.
    // If the relic has its own modifier, the legacy one is left alone.
    if (registry == nullptr || registry->get_global_modifier(key)) {
        ctx.commit_command(ModifyValueCommand::remove_global(key, ctx.source_for_owner()));
        return;
    }
    // A save from before discounts were kept per relic holds them all in one combined modifier:
    // each relic that leaves takes its own share back out of it.
    const StatModifierRef legacy = registry->get_global_modifier(LEGACY_MODIFIER_KEY);
    if (!legacy) {
        return;
    }
    // The legacy value is negative, so adding the rate shrinks the discount: -0.30 from two relics
    // at 0.15 becomes -0.15 when the first leaves and about 0 when the second does.
    const double remaining = legacy->value + ctx.resolve_rule_real(this, VALUE_RATE, rate, owner);
    // Floating-point sums may miss zero by a hair, so a tiny remainder counts as none. A positive
    // one is dropped too, since it would raise prices.
    if (remaining >= -0.000001) {
        ctx.commit_command(ModifyValueCommand::remove_global(LEGACY_MODIFIER_KEY, ctx.source_for_owner()));
        return;
    }
    // Only the value changes; stat, operation, scope and duration are carried over from the legacy
    // modifier, so the remaining relics' share keeps working as before.
    ctx.commit_command(ModifyValueCommand::make_global(legacy->stat_id, legacy->operation, remaining,
                                                       LEGACY_MODIFIER_KEY, legacy->target_scope,
                                                       legacy->duration, ctx.source_for_owner(), true));
}

eng::Array ShopDiscount::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(whole_percent(resolve_rule_real(context, VALUE_RATE, rate)))};
}

}  // namespace game
