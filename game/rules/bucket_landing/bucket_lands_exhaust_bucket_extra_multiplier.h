#pragma once

#include <memory>
#include <string>

#include "game/items/item_rule.h"

namespace game {

/// The coffee peg: it counts every landing while on the board; every `lands_per_trigger`th one it
/// destroys itself for the round, and each of its destroy payouts switches on the round-long
/// stimulant multiplier (StimulantBucketExtraMultiplierRuntime::activate). The count lives in the
/// peg item's rule state for the whole run.
class BucketLandsExhaustBucketExtraMultiplier : public ItemRule {
public:
    static constexpr const char* BINDING_ID = "bucket_lands_exhaust_bucket_extra_multiplier";
    static constexpr const char* VALUE_LANDS_PER_TRIGGER = "lands_per_trigger";
    static constexpr const char* VALUE_MULTIPLIER = "multiplier";
    static constexpr const char* STATE_LAND_COUNT = "land_count";

    int64_t lands_per_trigger = 15;
    double multiplier = 1.5;
    std::string feedback_text = "咖啡 x%s";

    std::shared_ptr<ItemRule> clone() const override {
        return std::make_shared<BucketLandsExhaustBucketExtraMultiplier>(*this);
    }
    std::string default_rule_id() const override { return BINDING_ID; }
    const char* rule_class() const override { return "BucketLandsExhaustBucketExtraMultiplier"; }
    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override;
    std::string render_rich_description(RuleTextContext* context) override;
    bool offers_state_badges() const override { return true; }
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    void on_bucket_land(RuleContext& ctx);
    void on_destroy_payout(RuleContext& ctx);

private:
    int64_t _lands(RuleContextView view) const;
    eng::Array _text_args(RuleContextView view) const;
};

}  // namespace game
