#pragma once

#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"
#include "game/rules/destroy/counted_payout_rule.h"

namespace game {

class RuleContext;

/// A peg aura whose own multiplier grows by `multiplier_per_destroy` for the run with every
/// counted destroy payout on the board ("destroy_count" only grows).
class SelfMultiplierPerDestroyPayout : public RuleKind<SelfMultiplierPerDestroyPayout, CountedPayoutRule>,
                                       public StateBadgeSource {
public:
    static constexpr const char* BINDING_ID = "self_multiplier_per_destroy_payout";
    static constexpr const char* RULE_CLASS = "SelfMultiplierPerDestroyPayout";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.self_multiplier_per_destroy_payout";
    static constexpr const char* STATE_DESTROY_COUNT = "destroy_count";

    double multiplier_per_destroy = 0.15;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    void on_destroy_payout(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* /*context*/, bool /*rich*/) const override {
        return eng::Array{eng::Variant(format_number(multiplier_per_destroy))};
    }
};

}  // namespace game
