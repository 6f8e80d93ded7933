/*
 * Pays a bucket's cash when a ball lands in it. The amount is the bucket's cash stat, and the
 * rule's own value stands in only when there is no bucket item. An optional once-per-round limit
 * is kept in the owner's state, and the payment goes to the score settlement together with the
 * bucket and the ball that caused it.
 */
#include "game/rules/landing/bucket_cash_value.h"

#include <cmath>

#include "game/actions/rule_context.h"
#include "game/actions/score/score_settlement.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/rules/action_target.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/run_state.h"
#include "game/items/stat_id.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void BucketCashValue::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("value", &value);
    tunables.add("once_per_round", &once_per_round);
}

void BucketCashValue::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::BUCKET_LAND,
                      ActionPhase::MODIFY, ActionRole::LANDED_BUCKET, &BucketCashValue::on_bucket_land_rule);
}

void BucketCashValue::on_bucket_land_rule(RuleContext& ctx) {
    const ActionTargetRef bucket_target = ctx.landed_bucket();
    const auto bucket = bucket_target ? std::dynamic_pointer_cast<BucketItem>(bucket_target->item) : nullptr;
    const double cash = bucket ? bucket->get_stat_value(StatId::BUCKET_CASH, ctx.stat_registry(),
                                                        bucket->get_configured_cash_value())
                               : value;
    // Comes before the round key is stored, so a landing worth nothing does not use up the round's
    // one payment. Negative amounts pass.
    if (std::abs(cash) < 0.00001) {
        return;
    }
    if (once_per_round) {
        const int64_t level = ctx.run_state != nullptr ? ctx.run_state->current_level : 1;
        const int64_t round = ctx.run_state != nullptr ? ctx.run_state->level_round : 1;
        // The separator keeps the pairs distinct: level 1, round 12 gives "1:12" and level 11,
        // round 2 gives "11:2", which would both read "112" without it. As the key changes with
        // the round, no reset at round start is needed. Without a run state the key stays "1:1".
        const std::string key = std::to_string(level) + ":" + std::to_string(round);
        if (ctx.get_owner_state(STATE_CASH_ROUND_KEY).as_string() == key) {
            return;
        }
        ctx.set_owner_state(STATE_CASH_ROUND_KEY, key);
    }
    ItemRef ball_item;
    if (const ActionTargetRef ball = ctx.source_ball()) {
        ball_item = ball->item;
        // The target may carry only the ball actor, in which case the item is taken from it. The
        // cash is paid even if no ball item is found.
        if (!ball_item && ball->ball.get() != nullptr) {
            ball_item = ball->ball.get()->item();
        }
    }
    ctx.settlement().add_capped_cash(cash, bucket, ball_item);
}

// Uses the same stat lookup as the landing handler, so the text follows changes to the bucket's
// cash stat. Without a context or a bucket it shows the configured value.
double BucketCashValue::_resolved_value(RuleTextContext* context) const {
    if (context != nullptr) {
        if (auto* bucket = dynamic_cast<BucketItem*>(context->item)) {
            return bucket->get_stat_value(StatId::BUCKET_CASH, context->stat_registry(),
                                          bucket->get_configured_cash_value());
        }
    }
    return value;
}

// The once-per-round variant has its own text, and both variants take the same single argument.
std::string BucketCashValue::_text_key(RuleTextContext* /*context*/) const {
    return once_per_round ? "rule.bucket_cash_value.once_per_round" : "rule.bucket_cash_value";
}

eng::Array BucketCashValue::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(format_number(_resolved_value(context)))};
}

}  // namespace game
