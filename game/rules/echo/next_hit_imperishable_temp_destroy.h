#pragma once

#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"
#include "game/itemtext/feedback_text.h"

namespace game {

class RuleContext;

/// A relic that counts valid hits of any ball ("hit_count") and primes itself on the Nth; the
/// next hit gives its ball a charge and destroys it temporarily, so the charge blocks the removal
/// while the destroy payouts still happen. Both keys are kept for the run.
class NextHitImperishableTempDestroy : public RuleKind<NextHitImperishableTempDestroy>,
                                       public StateBadgeSource {
public:
    static constexpr const char* BINDING_ID = "next_hit_imperishable_temp_destroy";
    static constexpr const char* RULE_CLASS = "NextHitImperishableTempDestroy";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.next_hit_imperishable_temp_destroy";
    static constexpr const char* VALUE_HITS_TO_PRIME = "hits_to_prime";
    static constexpr const char* STATE_HIT_COUNT = "hit_count";
    static constexpr const char* STATE_PRIMED = "primed";
    static constexpr const char* FEEDBACK_KEY = FeedbackText::TEMP_DESTROY;

    int64_t hits_to_prime = 15;
    int64_t charges = 1;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* /*context*/, bool /*rich*/) const override {
        return eng::Array{eng::Variant(hits_to_prime), eng::Variant(charges)};
    }
};

}  // namespace game
