#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A relic that multiplies every landing by a fixed factor. Owned by the relic item's rule list.
class BucketExtraMultiplier : public RuleKind<BucketExtraMultiplier> {
public:
    static constexpr const char* BINDING_ID = "bucket_extra_multiplier";
    static constexpr const char* RULE_CLASS = "BucketExtraMultiplier";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.bucket_extra_multiplier";
    static constexpr const char* VALUE_MULTIPLIER = "multiplier";
    double multiplier = 1.25;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_bucket_land(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
