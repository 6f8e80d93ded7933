#pragma once

#include <string>

#include "engine/core/dictionary.h"
#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// At every round start: records how many SATANIC items the run owns (at least 1) for the demon
/// buckets to read this round, and rebuilds the bucket deck, removing half its cards (at least
/// `minimum_removed`) and adding the demon cards of `replacement_catalog_counts`.
class DemonContractRoundStart : public RuleKind<DemonContractRoundStart> {
public:
    static constexpr const char* RULE_CLASS = "DemonContractRoundStart";
    static constexpr const char* DEFAULT_RULE_ID = "demon_contract_round_start";
    static constexpr const char* BINDING_ID = DEFAULT_RULE_ID;
    static constexpr const char* TEXT_KEY = "rule.demon_contract_round_start";
    static constexpr const char* ITEM_COUNT_MODIFIER_KEY = "demon_contract_item_count";

    int64_t minimum_removed = 15;
    eng::Dictionary replacement_catalog_counts = default_replacement_catalog_counts();

    /// "bucket.demon_boon_small" 5, "bucket.demon_debt_small" 5, "bucket.demon_boon_great" 1,
    /// "bucket.demon_debt_great" 1, "bucket.demon_greed" 3, in this order.
    static eng::Dictionary default_replacement_catalog_counts();

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_round_start(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
