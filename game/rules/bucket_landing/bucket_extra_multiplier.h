/*
 * Declares a landing rule driven by a single tunable factor, with on_bucket_land as its handler
 * and two render methods for its description.
 */
#pragma once

#include <memory>
#include <string>

#include "game/items/item_rule.h"

namespace game {

/// A relic that multiplies every landing by a fixed factor. Owned by the relic item's rule list.
class BucketExtraMultiplier : public ItemRule {
public:
    static constexpr const char* BINDING_ID = "bucket_extra_multiplier";
    static constexpr const char* VALUE_MULTIPLIER = "multiplier";
    // A factor, not a bonus: 1.25 turns 100 into 125, and 1.0 would change nothing.
    double multiplier = 1.25;

    // Copies the whole object, so a tuned multiplier carries over to the clone; a pointer field
    // added later would be shared, not duplicated.
    std::shared_ptr<ItemRule> clone() const override { return std::make_shared<BucketExtraMultiplier>(*this); }
    std::string default_rule_id() const override { return BINDING_ID; }
    const char* rule_class() const override { return "BucketExtraMultiplier"; }
    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override;
    std::string render_rich_description(RuleTextContext* context) override;

    void on_bucket_land(RuleContext& ctx);

private:
    eng::Array _text_args(RuleContextView view) const;
};

}  // namespace game
