/*
 * Lets a bucket multiply its own landings by the number of MONEY items owned. The landing handler
 * asks the static counter for the number, which prefers the board's query and falls back to the
 * run's pool, then scales it by the tunable. The count is taken anew at each landing.
 */
#include "game/rules/landing/owned_money_item_bucket_multiplier.h"

#include <optional>

#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/actions/rule_context.h"
#include "game/items/run_state.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void OwnedMoneyItemBucketMultiplier::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("multiplier_per_money_item", &multiplier_per_money_item);
}

void OwnedMoneyItemBucketMultiplier::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::MODIFY, ActionRole::LANDED_BUCKET,
                      &OwnedMoneyItemBucketMultiplier::on_bucket_land);
}

int64_t OwnedMoneyItemBucketMultiplier::owned_money_item_count(const RuleContext& ctx) {
    if (ctx.run_state == nullptr) {
        return 0;
    }
    // The board's queries count distinct ids over the pool and its pegs; without them, the pool.
    CommandRuntime* runtime = RuleHelpers::command_runtime(ctx);
    BoardActionServices* actions = runtime != nullptr ? runtime->action_services() : nullptr;
    if (actions != nullptr) {
        // An empty optional means the board gave no answer and leads on to the pool count; a
        // returned 0 is an answer and is kept.
        if (const std::optional<int64_t> count = actions->get_owned_money_item_count()) {
            return *count;
        }
    }
    int64_t count = 0;
    for (const ItemRef& item : ctx.run_state->item_pool) {
        // The fallback counts pool entries without comparing ids; null entries add nothing.
        count += item && item->has_tag(Item::Tag::MONEY) ? 1 : 0;
    }
    return count;
}

void OwnedMoneyItemBucketMultiplier::on_bucket_land(RuleContext& ctx) {
    // The product is the whole factor, with no 1 added: one item at 35 gives 35, two give 70. With
    // no items it is 0, and the check below returns before a zero factor reaches the settlement.
    const double multiplier = static_cast<double>(owned_money_item_count(ctx)) * multiplier_per_money_item;
    if (RuleHelpers::approx_zero(multiplier)) {
        return;
    }
    const ActionTargetRef bucket = ctx.landed_bucket();
    ctx.settlement().multiply_bucket_extra(multiplier, bucket ? bucket->item : nullptr,
                                           RuleHelpers::landing_ball_item(ctx));
}

eng::Array OwnedMoneyItemBucketMultiplier::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    // Prints the raw field, as the handler also uses it without resolving.
    return eng::Array{eng::Variant(format_number(multiplier_per_money_item))};
}

}  // namespace game
