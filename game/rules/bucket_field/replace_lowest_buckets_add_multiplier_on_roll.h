#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A ball that, every time it is put into play, redraws the lowest buckets of the field from the
/// bucket deck, each only for a card that scores strictly higher.
class ReplaceLowestBucketsAddMultiplierOnRoll : public RuleKind<ReplaceLowestBucketsAddMultiplierOnRoll> {
public:
    static constexpr const char* BINDING_ID = "replace_lowest_buckets_add_multiplier_on_roll";
    static constexpr const char* RULE_CLASS = "ReplaceLowestBucketsAddMultiplierOnRoll";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.replace_lowest_buckets_add_multiplier_on_roll";
    static constexpr const char* VALUE_BUCKET_COUNT = "bucket_count";

    int64_t bucket_count = 3;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_ball_roll(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
