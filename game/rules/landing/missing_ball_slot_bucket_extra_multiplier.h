/*
 * Declares the relic rule that rewards a run for having fewer balls than a set number of slots.
 */
#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A relic that multiplies every landing once per ball slot the run has below `base_slots`.
class MissingBallSlotBucketExtraMultiplier : public RuleKind<MissingBallSlotBucketExtraMultiplier> {
public:
    static constexpr const char* BINDING_ID = "missing_ball_slot_bucket_extra_multiplier";
    static constexpr const char* RULE_CLASS = "MissingBallSlotBucketExtraMultiplier";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.missing_ball_slot_bucket_extra_multiplier";
    // These two keys match the names under which describe_tunables adds the fields.
    static constexpr const char* VALUE_BASE_SLOTS = "base_slots";
    static constexpr const char* VALUE_MULTIPLIER_PER_MISSING_SLOT = "multiplier_per_missing_slot";
    // Compared with the run's balls_per_run(): at 4, a run with 3 balls misses one slot, and a run
    // with 4 or more misses none.
    int64_t base_slots = 4;
    // Applied as a power, not a sum: two missing slots give 1.5625, not 1.5.
    double multiplier_per_missing_slot = 1.25;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_bucket_land(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
