#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"
#include "game/items/rules/bucket_value_source.h"

namespace game {

class BucketItem;
class RuleContext;

/// A bucket's score multiplier: its configured value is the base of the bucket's "bucket_score"
/// stat, and a landing in the bucket multiplies the landing's bucket extra lane by that stat
/// (no entry at all when it is 1). Carried by bucket definitions; one copy per dealt bucket.
class BucketScoreValue : public RuleKind<BucketScoreValue>, public BucketValueSource {
public:
    static constexpr const char* BINDING_ID = "bucket_score_value";
    static constexpr const char* RULE_CLASS = "BucketScoreValue";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.bucket_score_value";

    double value = 1.0;

    void describe_tunables(RuleTunables& tunables) override;

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    virtual void on_bucket_land_rule(RuleContext& ctx);

    double get_bucket_score_value(const StatModifierRegistry* /*registry*/) const override { return value; }

protected:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
    /// The text value: the bucket in view's "bucket_score" with the run's registry, else `value`.
    virtual double _resolved_value(RuleTextContext* context) const;
    /// The landed bucket's item and the landing ball's item (either may be null).
    static std::shared_ptr<BucketItem> _landed_bucket_item(RuleContext& ctx);
    static ItemRef _landing_ball_item(RuleContext& ctx);
};

}  // namespace game
