/*
 * Declares a landing rule that compares the run's ball slots with a tunable base and turns the
 * shortfall into a multiplier.
 */
#pragma once

#include <memory>
#include <string>

#include "game/items/item_rule.h"

namespace game {

/// A relic that multiplies every landing once per ball slot the run has below `base_slots`.
class MissingBallSlotBucketExtraMultiplier : public ItemRule {
public:
    static constexpr const char* BINDING_ID = "missing_ball_slot_bucket_extra_multiplier";
    static constexpr const char* VALUE_BASE_SLOTS = "base_slots";
    static constexpr const char* VALUE_MULTIPLIER_PER_MISSING_SLOT = "multiplier_per_missing_slot";
    // The slot count at which nothing is missing; a run with 4 or more slots has no shortfall.
    int64_t base_slots = 4;
    // Applied once per missing slot, so it compounds: 2 slots against a base of 4 give 1.25 * 1.25
    // = 1.5625.
    double multiplier_per_missing_slot = 1.25;

    std::shared_ptr<ItemRule> clone() const override { return std::make_shared<MissingBallSlotBucketExtraMultiplier>(*this); }
    std::string default_rule_id() const override { return BINDING_ID; }
    const char* rule_class() const override { return "MissingBallSlotBucketExtraMultiplier"; }
    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override;
    std::string render_rich_description(RuleTextContext* context) override;

    void on_bucket_land(RuleContext& ctx);

private:
    eng::Array _text_args(RuleContextView view) const;
};

}  // namespace game
