#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// Every valid hit scores the wallet's cash divided by `cash_per_layer` (not rounded): 25 cash
/// and the default 10 give 2.5 a hit.
class GoldReserveWalletHitScore : public RuleKind<GoldReserveWalletHitScore> {
public:
    static constexpr const char* RULE_CLASS = "GoldReserveWalletHitScore";
    static constexpr const char* DEFAULT_RULE_ID = "gold_reserve_wallet_hit_score";
    static constexpr const char* BINDING_ID = DEFAULT_RULE_ID;
    static constexpr const char* TEXT_KEY = "rule.gold_reserve_wallet_hit_score";

    double cash_per_layer = 10.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
