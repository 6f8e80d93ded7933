#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"
#include "game/itemtext/feedback_text.h"

namespace game {

class RuleContext;

/// The coffee peg: it counts every landing while on the board; every `lands_per_trigger`th one it
/// destroys itself for the round, and each of its destroy payouts switches on the round-long
/// stimulant multiplier (StimulantBucketExtraMultiplierRuntime::activate). The count lives in the
/// peg item's rule state for the whole run.
class BucketLandsExhaustBucketExtraMultiplier : public RuleKind<BucketLandsExhaustBucketExtraMultiplier>,
                                                public StateBadgeSource {
public:
    static constexpr const char* BINDING_ID = "bucket_lands_exhaust_bucket_extra_multiplier";
    static constexpr const char* RULE_CLASS = "BucketLandsExhaustBucketExtraMultiplier";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.bucket_lands_exhaust_bucket_extra_multiplier.card";
    static constexpr const char* VALUE_LANDS_PER_TRIGGER = "lands_per_trigger";
    static constexpr const char* VALUE_MULTIPLIER = "multiplier";
    static constexpr const char* STATE_LAND_COUNT = "land_count";

    int64_t lands_per_trigger = 15;
    double multiplier = 1.5;
    /// A feedback key, filled with the multiplier.
    std::string feedback_text = FeedbackText::COFFEE;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    void on_bucket_land(RuleContext& ctx);
    void on_destroy_payout(RuleContext& ctx);

private:
    int64_t _lands(RuleContextView view) const;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
