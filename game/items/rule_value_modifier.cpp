/*
 * Builds rule value modifiers and decides whether one applies to a value being read. `make` turns
 * the item and rule pointers into id texts, so the modifier keeps no link to those objects, and
 * `matches` later compares the texts with the item and rule at hand.
 */
#include "game/items/rule_value_modifier.h"

#include "game/items/item.h"
#include "game/items/item_rule.h"

namespace game {

std::shared_ptr<RuleValueModifier> RuleValueModifier::make(const std::string& key, const Item* target_item,
                                                           const ItemRule* rule, const std::string& value_key,
                                                           const std::string& operation, double amount,
                                                           const std::string& duration,
                                                           const Item* source_item,
                                                           const ItemRule* source_rule, int64_t priority) {
    auto modifier = std::make_shared<RuleValueModifier>();
    modifier->key = key;
    if (target_item != nullptr) {
        modifier->target_item_id = target_item->id();
        modifier->target_catalog_id = target_item->catalog_id;
    }
    if (rule != nullptr) {
        modifier->target_rule_id = rule->get_rule_id();
    }
    modifier->value_key = value_key;
    modifier->operation = operation;
    modifier->value = amount;
    modifier->duration = duration;
    if (source_item != nullptr) {
        modifier->source_item_id = source_item->id();
    }
    if (source_rule != nullptr) {
        modifier->source_rule_id = source_rule->get_rule_id();
    }
    modifier->priority = priority;
    return modifier;
}

bool RuleValueModifier::matches(const Item* item, const ItemRule* rule, std::string_view key_asked) const {
    if (key_asked != value_key) {
        return false;
    }
    // A modifier bound to a rule id does not apply when the value is read without a rule.
    if (!target_rule_id.empty() && (rule == nullptr || rule->get_rule_id() != target_rule_id)) {
        return false;
    }
    // With no item filter a null item matches too.
    if (target_item_id.empty() && target_catalog_id.empty()) {
        return true;
    }
    if (item == nullptr) {
        return false;
    }
    // The instance id decides alone: `make` fills in both ids, yet another item sharing the
    // catalogue id is still refused.
    if (!target_item_id.empty()) {
        return item->id() == target_item_id;
    }
    return item->catalog_id == target_catalog_id;
}

}  // namespace game
