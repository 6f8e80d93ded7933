/*
 * Turns one keyword's content data into a KeywordDefinition and later applies that definition to
 * owners. from_dictionary reads the data once, with defaults for missing fields, and has the rule
 * factory build the rules. After that, setup_rules and setup_passive_values can run for one owner
 * after another, or for none: both are const and leave the definition's own lists as they were
 * loaded. Neither of them calls applies_to_item, so filtering by item type is left to the caller.
 */
#include "game/items/keywords/keyword_definition.h"

#include <fmt/format.h>

#include "engine/core/array.h"
#include "engine/core/log.h"
#include "engine/core/text_filler.h"
#include "game/items/item.h"
#include "game/items/rule_value_store.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_registry.h"

namespace game {

namespace {

// Accepts the filter as the enum's number or as its lower-case name. The integers 0 to 4 map
// straight to the enum, so 2 gives BUCKET. A null value counts as no filter and is ok. A 5, a -1,
// "Ball" or a value of another kind also gives ANY but with `ok` false, which lets the caller tell
// a bad value from a real "any".
ItemType::Type type_from_variant(const eng::Variant& value, std::string_view file, bool& ok) {
    ok = true;
    if (value.is_int()) {
        const int64_t number = value.as_int();
        if (number >= 0 && number <= static_cast<int64_t>(ItemType::Type::ANY)) {
            return static_cast<ItemType::Type>(number);
        }
    } else if (value.is_string()) {
        const std::string& text = value.str();
        if (text == "any")
            return ItemType::Type::ANY;
        if (text == "ball")
            return ItemType::Type::BALL;
        if (text == "peg")
            return ItemType::Type::PEG;
        if (text == "bucket")
            return ItemType::Type::BUCKET;
        if (text == "relic")
            return ItemType::Type::RELIC;
    } else if (value.is_null()) {
        return ItemType::Type::ANY;
    }
    ok = false;
    return ItemType::Type::ANY;
}

// The match is exact, so any other text, a misspelling included, becomes MARKER without a warning.
KeywordDefinition::Kind kind_from_text(const std::string& text) {
    if (text == "triggered")
        return KeywordDefinition::Kind::TRIGGERED;
    if (text == "passive")
        return KeywordDefinition::Kind::PASSIVE;
    if (text == "mixed")
        return KeywordDefinition::Kind::MIXED;
    return KeywordDefinition::Kind::MARKER;
}

}  // namespace

bool KeywordDefinition::applies_to_item(const Item* item) const {
    if (item == nullptr) {
        return false;
    }
    return item_type_filter == ItemType::Type::ANY || item_type_filter == item->item_type;
}

void KeywordDefinition::setup_rules(RuleRegistry& registry, Item* owner) const {
    for (const ItemRuleRef& rule : rules) {
        if (!rule) {
            continue;
        }
        const std::string own_id = rule->get_rule_id();
        for (const RuleBindingRef& binding : rule->get_rule_bindings(owner, -1)) {
            // Only a binding that still carries its rule's own id is renamed; one that was given a
            // different id is registered under that id. The prefix keeps two keywords with the
            // same rule apart: rule "x" under "critical" and "isolated" gives "critical.x" and
            // "isolated.x".
            if (binding->rule_id == own_id) {
                binding->rule_id = keyword_id + "." + own_id;
            }
            registry.register_binding(binding);
        }
    }
}

void KeywordDefinition::setup_passive_values(RuleValueStore* store, const Item* owner) const {
    if (store == nullptr) {
        return;
    }
    for (size_t i = 0; i < passive_value_modifiers.size(); ++i) {
        const RuleValueModifierRef& modifier = passive_value_modifiers[i];
        if (!modifier) {
            continue;
        }
        // The definition is shared by every owner, so the key and targets are filled in on a copy.
        // Writing them to the original would hand the first owner's ids to the next one.
        auto copy = std::make_shared<RuleValueModifier>(*modifier);
        // A derived key names the keyword, the owner and the position in the list: the second
        // modifier of "critical" for an owner with id "ball_7" gets "keyword.critical.ball_7.1".
        // Without an owner the third part is "global". A key given in the content is kept
        // unchanged, whoever the owner is.
        if (copy->key.empty()) {
            copy->key =
                eng::fill_text("keyword.%s.%s.%d", {eng::Variant(keyword_id),
                                                    eng::Variant(owner != nullptr ? owner->id() : "global"),
                                                    eng::Variant(static_cast<int64_t>(i))});
        }
        if (owner != nullptr) {
            // Both target ids must be empty before the owner becomes the target. If the content
            // names either one, both stay as written, since adding the owner's id would change
            // what the modifier aims at.
            if (copy->target_item_id.empty() && copy->target_catalog_id.empty()) {
                copy->target_item_id = owner->id();
                copy->target_catalog_id = owner->catalog_id;
            }
            // Decided apart from the target, so a modifier aimed at another item still names this
            // owner as its source.
            if (copy->source_item_id.empty()) {
                copy->source_item_id = owner->id();
            }
        }
        store->set_modifier(copy);
    }
}

std::shared_ptr<KeywordDefinition> KeywordDefinition::from_dictionary(const eng::Dictionary& data,
                                                                      const RuleFactory& factory,
                                                                      std::string_view file) {
    // A missing and an empty id are treated alike, and this is the one check here that rejects the
    // whole definition. Later problems fall back to a default or skip a single entry.
    const std::string keyword_id = data.get("keyword_id", "").as_string();
    if (keyword_id.empty()) {
        eng::Log::warning("KeywordDefinition",
                          fmt::format("{}: keyword_id: missing; the keyword is not loaded", file));
        return nullptr;
    }
    auto definition = std::make_shared<KeywordDefinition>();
    definition->keyword_id = keyword_id;
    definition->display_name = data.get("display_name", "").as_string();
    definition->title_key = data.get("title_key", "").as_string();
    definition->detail_key = data.get("detail_key", "").as_string();
    definition->kind = kind_from_text(data.get("kind", "marker").as_string());
    definition->item_register = data.get("item_register", true).as_bool();
    definition->global_register = data.get("global_register", false).as_bool();
    definition->auto_register = data.get("auto_register", false).as_bool();
    bool type_ok = true;
    // An absent filter arrives as null and gives ANY silently; the warning below is for a value
    // that is present but not understood. The keyword is then still loaded and applies to items of
    // every type.
    definition->item_type_filter = type_from_variant(data.get("item_type_filter"), file, type_ok);
    if (!type_ok) {
        eng::Log::warning("KeywordDefinition",
                          fmt::format("{}: item_type_filter: unknown item type; using any", file));
    }
    const eng::Variant described = data.get("description_spec");
    if (described.is_dictionary()) {
        definition->description_spec = described.as_dictionary();
    }
    const eng::Variant defaults = data.get("default_values");
    if (defaults.is_dictionary()) {
        definition->default_values = defaults.as_dictionary();
    }
    const eng::Variant modifiers = data.get("passive_value_modifiers");
    // A value that is not a list is passed over without a warning, while a bad entry inside a list
    // is reported with its index.
    if (modifiers.is_array()) {
        const eng::Array& list = modifiers.as_array();
        // `i` counts content entries, but skipped ones leave no gap in the stored list. With an
        // object, a number and another object, the warning names index 1 and the third entry is
        // stored at 1, so a key derived for it ends in ".1".
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_dictionary()) {
                eng::Log::warning("KeywordDefinition",
                                  fmt::format("{}: passive_value_modifiers[{}]: must be an object", file, i));
                continue;
            }
            const eng::Dictionary& entry = list[i].as_dictionary();
            auto modifier = std::make_shared<RuleValueModifier>();
            // Stays empty when absent, which is the sign for setup_passive_values to derive a key
            // for each owner.
            modifier->key = entry.get("key", "").as_string();
            modifier->target_item_id = entry.get("target_item_id", "").as_string();
            modifier->target_catalog_id = entry.get("target_catalog_id", "").as_string();
            modifier->source_item_id = entry.get("source_item_id", "").as_string();
            modifier->source_rule_id = entry.get("source_rule_id", "").as_string();
            modifier->target_rule_id = entry.get("target_rule_id", "").as_string();
            modifier->value_key = entry.get("value_key", "").as_string();
            // The operation and the duration are taken over as text and not checked against the
            // known names here.
            modifier->operation = entry.get("operation", RuleValueModifier::OP_FLAT_ADD).as_string();
            modifier->value = entry.get("value", 0.0).as_float();
            modifier->duration = entry.get("duration", RuleValueModifier::DURATION_RUN).as_string();
            modifier->priority = entry.get("priority", 0).as_int();
            definition->passive_value_modifiers.push_back(modifier);
        }
    }
    definition->rules = factory.make_rules_from_content(data.get("rules"), file, "rules");
    return definition;
}

}  // namespace game
