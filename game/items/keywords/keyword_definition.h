#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/items/item_rule.h"
#include "game/items/item_type.h"
#include "game/items/rule_value_modifier.h"

namespace game {

class Item;
class RuleFactory;
class RuleRegistry;
class RuleValueStore;

/// A keyword: a named behaviour many items share, with the rules that implement it and passive
/// rule value modifiers. Loaded once per process by KeywordRegistry and never changed; its rules
/// are single instances shared by every owner.
///
/// Content format (a JSON object, one file per keyword):
///   "keyword_id"               text, required (a file without it is not loaded)
///   "display_name", "title_key", "detail_key"   texts for the item text
///   "kind"                     "marker" | "triggered" | "passive" | "mixed" (descriptive)
///   "item_register"            bool, default true: registers for items listing the keyword
///   "global_register"          bool, default false: registers once without owner
///   "auto_register"            bool, default false: registers for every applicable item
///   "item_type_filter"         "any" | "ball" | "peg" | "bucket" | "relic", default "any"
///   "description_spec"         {"key", "fallback_text", "args"} (descriptive)
///   "default_values"           object (descriptive)
///   "passive_value_modifiers"  list of {"key", "target_rule_id", "value_key", "operation",
///                               "value", "duration", "priority"}
///   "rules"                    list of rule entries as RuleFactory reads them ({"class": ...})
class KeywordDefinition {
public:
    enum class Kind { MARKER = 0, TRIGGERED = 1, PASSIVE = 2, MIXED = 3 };

    std::string keyword_id;
    std::string display_name;
    std::string title_key;
    std::string detail_key;
    Kind kind = Kind::MARKER;
    bool item_register = true;
    bool global_register = false;
    bool auto_register = false;
    ItemType::Type item_type_filter = ItemType::Type::ANY;
    eng::Dictionary description_spec;
    eng::Dictionary default_values;
    std::vector<RuleValueModifierRef> passive_value_modifiers;
    std::vector<ItemRuleRef> rules;

    /// False without an item; true when the filter is ANY or the item's type.
    bool applies_to_item(const Item* item) const;
    /// Registers every rule's bindings for `owner` (may be null) with no state slot; a binding
    /// reporting under its rule's own id gets the keyword id as prefix ("imperishable.x").
    void setup_rules(RuleRegistry& registry, Item* owner) const;
    /// Stores a copy of each passive modifier, keyed and targeted for `owner` (may be null).
    void setup_passive_values(RuleValueStore* store, const Item* owner = nullptr) const;

    /// Null (with a warning naming `file`) for data without a keyword id.
    static std::shared_ptr<KeywordDefinition> from_dictionary(const eng::Dictionary& data,
                                                              const RuleFactory& factory,
                                                              std::string_view file);
};

using KeywordDefinitionRef = std::shared_ptr<KeywordDefinition>;

}  // namespace game
