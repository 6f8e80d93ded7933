#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/itemtext/feedback_text.h"

namespace game {

class RuleContext;

/// A relic that follows every landing with a temporary destroy payout of the landed ball whose
/// removal is blocked: every destroy-payout rule reacts as to a destroy, and nothing removes the
/// ball.
class TempDestroyPayoutOnBucketLand : public RuleKind<TempDestroyPayoutOnBucketLand> {
public:
    static constexpr const char* BINDING_ID = "temp_destroy_payout_on_bucket_land";
    static constexpr const char* RULE_CLASS = "TempDestroyPayoutOnBucketLand";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.temp_destroy_payout_on_bucket_land";

    /// A feedback key.
    std::string feedback_text = FeedbackText::TEMP_DESTROY;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_bucket_land(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
