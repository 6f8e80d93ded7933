#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class Item;
class ItemRule;

/// One run-wide change of a rule's tunable number: it targets a value key, optionally only one
/// rule and one item (by instance id, else by catalogue id), and adds, multiplies or overrides.
/// Stored by key in the run's RuleValueStore; keyword definitions carry ready-made ones.
struct RuleValueModifier {
    static constexpr const char* OP_FLAT_ADD = "flat_add";
    static constexpr const char* OP_MULTIPLY = "multiply";
    static constexpr const char* OP_OVERRIDE = "override";
    static constexpr const char* DURATION_RUN = "run";
    static constexpr const char* DURATION_ROUND = "round";
    static constexpr const char* DURATION_LAUNCH = "launch";

    /// Identity in the store; a modifier with an empty key is never stored.
    std::string key;
    /// Only this item instance (when set, `target_catalog_id` is not looked at).
    std::string target_item_id;
    /// Only items of this catalogue id, when `target_item_id` is empty.
    std::string target_catalog_id;
    /// Only the rule with this id; empty = any rule, or none.
    std::string target_rule_id;
    /// The tunable it changes; must equal the key being resolved exactly.
    std::string value_key;
    std::string operation = OP_FLAT_ADD;
    double value = 0.0;
    std::string duration = DURATION_RUN;
    std::string source_item_id;
    std::string source_rule_id;
    /// Decides between overrides: the higher wins, the later stored among equals.
    int64_t priority = 0;

    /// With a target item both target ids come from it; the rule ids come from `get_rule_id()`;
    /// absent arguments leave their ids empty.
    static std::shared_ptr<RuleValueModifier> make(
        const std::string& key, const Item* target_item, const ItemRule* rule, const std::string& value_key,
        const std::string& operation, double amount, const std::string& duration = DURATION_RUN,
        const Item* source_item = nullptr, const ItemRule* source_rule = nullptr, int64_t priority = 0);

    /// Whether it applies when `value_key` is resolved for `item` (may be null) by `rule` (may be null).
    bool matches(const Item* item, const ItemRule* rule, std::string_view value_key) const;
};

using RuleValueModifierRef = std::shared_ptr<RuleValueModifier>;

}  // namespace game
