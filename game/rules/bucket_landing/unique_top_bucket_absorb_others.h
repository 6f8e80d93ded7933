#pragma once

#include <memory>
#include <string>

#include "game/items/item_rule.h"

namespace game {

/// A relic that, on a landing in the one bucket of strictly highest positive score, multiplies the landing by the sum of all positive scores over that top score.
class UniqueTopBucketAbsorbOthers : public ItemRule {
public:
    static constexpr const char* BINDING_ID = "unique_top_bucket_absorb_others";



    std::shared_ptr<ItemRule> clone() const override { return std::make_shared<UniqueTopBucketAbsorbOthers>(*this); }
    std::string default_rule_id() const override { return BINDING_ID; }
    const char* rule_class() const override { return "UniqueTopBucketAbsorbOthers"; }
    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override;
    std::string render_rich_description(RuleTextContext* context) override;

    void on_bucket_land(RuleContext& ctx);

private:
    eng::Array _text_args(RuleContextView view) const;
};

}  // namespace game
