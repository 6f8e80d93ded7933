/*
 * Claims a pending imperishable grant from the frame and prepares the fact that reports its
 * replacement.
 */
#include "game/rules/echo/imperishable_grant_taker.h"

#include <algorithm>

#include "game/actions/rule_context.h"

namespace game {

ImperishableGrantTaker::Taken ImperishableGrantTaker::_take(RuleContext& ctx) {
    if (ctx.get_fact("keyword_id").as_string() != KEYWORD_IMPERISHABLE) {
        return {};
    }
    std::shared_ptr<BallItem> ball = ctx.get_fact("target_item").item<BallItem>();
    const int64_t amount = std::max<int64_t>(0, ctx.get_fact("amount").as_int());
    // A negative amount was raised to 0 above, so it ends here too.
    if (!ball || amount == 0) {
        return {};
    }
    // Less than the announced amount may come back; the result carries what was really taken, not
    // what the fact promised.
    const int64_t taken = ctx.consume_frame_keyword_delta(ball.get(), KEYWORD_IMPERISHABLE, amount);
    if (taken <= 0) {
        return {};
    }
    return {ball, taken};
}

// Call only after _take returned a ball, which is dereferenced here. Without an owner item the
// source catalog id is empty.
ActionPayload ImperishableGrantTaker::_replaced_fact(const RuleContext& ctx, const Taken& taken) const {
    const Item* owner = ctx.owner ? ctx.owner->item.get() : nullptr;
    return ActionPayload{
        {"type", FACT_KEYWORD_DELTA_REPLACED},
        {"from_keyword_id", KEYWORD_IMPERISHABLE},
        {"amount", taken.charges},
        {"target_item_id", taken.ball->id()},
        {"target_catalog_id", taken.ball->catalog_id},
        {"source_catalog_id", owner != nullptr ? owner->catalog_id : std::string()},
        {"source_rule_id", get_rule_id()},
    };
}

}  // namespace game
