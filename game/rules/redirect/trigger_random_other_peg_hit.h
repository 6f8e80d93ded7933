#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// The relay peg: a settled valid hit on it is relayed, after a chance roll, to random other pegs
/// on the board, which the board hits again with the same ball one level deeper in the effect
/// chain. A relayed hit on a relay peg relays again, so the chain stops at MAX_RELAY_CHAIN_DEPTH:
/// two relay pegs would otherwise hand one hit back and forth for the whole shot.
class TriggerRandomOtherPegHit : public RuleKind<TriggerRandomOtherPegHit> {
public:
    static constexpr const char* BINDING_ID = "trigger_random_other_peg_hit";
    static constexpr const char* RULE_CLASS = "TriggerRandomOtherPegHit";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* VALUE_CHANCE = "chance";
    static constexpr const char* VALUE_TARGET_COUNT = "target_count";
    /// The depth the board's relay key is capped at: a hit this deep relays no further.
    static constexpr int64_t MAX_RELAY_CHAIN_DEPTH = 256;

    int64_t chance = 100;
    int64_t target_count = 1;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_peg_hit(RuleContext& ctx);

private:
    int64_t _target_count(RuleContextView view) const;
    std::string _text_key(RuleTextContext* context) const override;
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
