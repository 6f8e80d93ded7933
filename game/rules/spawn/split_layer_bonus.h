#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class Item;
class RuleContext;

/// From the first peg hit of a launch, every ball split gains `amount` layers: a launch-long
/// rule-value modifier on "split_layers", stored once per relic however many hits follow.
class SplitLayerBonus : public RuleKind<SplitLayerBonus> {
public:
    static constexpr const char* RULE_CLASS = "SplitLayerBonus";
    static constexpr const char* DEFAULT_RULE_ID = "split_layer_bonus";
    static constexpr const char* BINDING_ID = DEFAULT_RULE_ID;
    static constexpr const char* TEXT_KEY = "rule.split_layer_bonus";
    static constexpr const char* VALUE_AMOUNT = "amount";
    static constexpr const char* SPLIT_LAYERS_VALUE_KEY = "split_layers";
    static constexpr const char* MODIFIER_KEY_PREFIX = "split_layer_bonus";
    /// Ahead of the relic pass's other hit bindings, so a split made by this very hit sees it.
    static constexpr int64_t PRIORITY = -100;

    int64_t amount = 1;

    /// "split_layer_bonus@<relic id>"; the bare prefix without an item.
    static std::string modifier_key(const Item* relic);

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_peg_hit(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
