#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A peg that, once the round's first field is dealt, turns its lowest paying buckets into empty
/// buckets. Two such pegs empty twice as many.
class EmptyLowestPositiveBucketsOnRoundStart : public RuleKind<EmptyLowestPositiveBucketsOnRoundStart> {
public:
    static constexpr const char* BINDING_ID = "empty_lowest_positive_buckets_on_round_start";
    static constexpr const char* RULE_CLASS = "EmptyLowestPositiveBucketsOnRoundStart";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.empty_lowest_positive_buckets_on_round_start";

    int64_t bucket_count = 2;
    std::string empty_bucket_catalog_id = "bucket.empty";
    /// A feedback key; empty shows nothing.
    std::string feedback_text;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_round_start(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* /*context*/, bool /*rich*/) const override {
        return eng::Array{eng::Variant(std::max<int64_t>(1, bucket_count))};
    }
};

}  // namespace game
