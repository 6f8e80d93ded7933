#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A relic that, on a landing in the one bucket of strictly highest positive score, multiplies the landing by
/// the sum of all positive scores over that top score.
class UniqueTopBucketAbsorbOthers : public RuleKind<UniqueTopBucketAbsorbOthers> {
public:
    static constexpr const char* BINDING_ID = "unique_top_bucket_absorb_others";
    static constexpr const char* RULE_CLASS = "UniqueTopBucketAbsorbOthers";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.unique_top_bucket_absorb_others";

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_bucket_land(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
