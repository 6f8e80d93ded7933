#pragma once

#include <cstdint>
#include <memory>

#include "game/actions/action_payload.h"
#include "game/items/ball_item.h"
#include "game/items/item_rule.h"

namespace game {

class RuleContext;

/// The common step of the relics that take over an imperishable grant to a ball before it lands:
/// on each "keyword_delta_applied" fact of an "imperishable" delta aimed at a ball, they take what
/// is still pending of it (earlier takers may have left nothing) and turn it into something else.
class ImperishableGrantTaker : public ItemRule {
public:
    static constexpr const char* FACT_KEYWORD_DELTA_APPLIED = "keyword_delta_applied";
    static constexpr const char* FACT_KEYWORD_DELTA_REPLACED = "keyword_delta_replaced";
    static constexpr const char* KEYWORD_IMPERISHABLE = "imperishable";

    struct Taken {
        std::shared_ptr<BallItem> ball;
        int64_t charges = 0;
    };

protected:
    ImperishableGrantTaker() = default;
    ImperishableGrantTaker(const ImperishableGrantTaker&) = default;

    /// The ball and the charges taken from the fact's grant; no ball and 0 when nothing was taken.
    static Taken _take(RuleContext& ctx);
    /// The common fields of the "keyword_delta_replaced" fact; the taker adds its own and emits it.
    ActionPayload _replaced_fact(const RuleContext& ctx, const Taken& taken) const;
};

}  // namespace game
