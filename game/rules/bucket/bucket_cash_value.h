#pragma once

#include <memory>
#include <string>

#include "game/items/item_rule.h"

namespace game {

class RuleContext;

/// A bucket's cash: its configured value is the base of the bucket's "bucket_cash" stat, and a
/// landing adds that stat as capped cash, at most once per round for one dealt bucket when
/// `once_per_round` is set (the round is remembered in the bucket's rule state).
class BucketCashValue : public ItemRule {
public:
    static constexpr const char* BINDING_ID = "bucket_cash_value";
    static constexpr const char* STATE_CASH_ROUND_KEY = "cash_round_key";

    double value = 1.0;
    bool once_per_round = false;

    std::shared_ptr<ItemRule> clone() const override { return std::make_shared<BucketCashValue>(*this); }
    std::string default_rule_id() const override { return BINDING_ID; }
    const char* rule_class() const override { return "BucketCashValue"; }
    void describe_tunables(RuleTunables& tunables) override;

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_bucket_land_rule(RuleContext& ctx);

    bool offers_bucket_cash_value() const override { return true; }
    double get_bucket_cash_value() const override { return value; }

    std::string render_description(RuleTextContext* context) override;
    std::string render_rich_description(RuleTextContext* context) override;

private:
    double _resolved_value(RuleTextContext* context) const;
    std::string _text_key() const;
};

}  // namespace game
