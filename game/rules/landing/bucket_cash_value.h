#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"
#include "game/items/rules/bucket_value_source.h"

namespace game {

class RuleContext;

/// A bucket's cash: its configured value is the base of the bucket's "bucket_cash" stat, and a
/// landing adds that stat as capped cash, at most once per round for one dealt bucket when
/// `once_per_round` is set (the round is remembered in the bucket's rule state).
class BucketCashValue : public RuleKind<BucketCashValue>, public BucketValueSource {
public:
    static constexpr const char* BINDING_ID = "bucket_cash_value";
    static constexpr const char* RULE_CLASS = "BucketCashValue";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* STATE_CASH_ROUND_KEY = "cash_round_key";

    double value = 1.0;
    bool once_per_round = false;

    void describe_tunables(RuleTunables& tunables) override;

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_bucket_land_rule(RuleContext& ctx);

    double get_bucket_cash_value() const override { return value; }

private:
    double _resolved_value(RuleTextContext* context) const;
    std::string _text_key(RuleTextContext* context) const override;
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
