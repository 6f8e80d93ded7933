/*
 * Keeps one process-wide list of keyword definitions and decides which of them are registered for
 * an item and which without an owner. The rule factory must be set first; the first lookup then
 * loads the list, and later calls read it from the shared state. Registration for an item goes
 * through _item_selection, which picks the definitions, and each picked definition then does its
 * own setup. The global path skips that selection and goes by global_register alone.
 */
#include "game/items/keywords/keyword_registry.h"

#include <algorithm>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "game/items/item.h"
#include "game/items/rules/rule_factory.h"

namespace game {

namespace {

struct KeywordState {
    bool loaded = false;
    const RuleFactory* factory = nullptr;
    std::vector<KeywordDefinitionRef> ordered;
};

// The instance is created on the first call, so it is ready even for a caller that runs during
// static initialisation.
KeywordState& state() {
    static KeywordState instance;
    return instance;
}

}  // namespace

const std::vector<std::string>& KeywordRegistry::builtin_definition_names() {
    // Only files named here are read, so a new definition needs its name in this list. The order
    // also carries over to the loaded list, and with it to the order in which automatic and global
    // keywords are registered. Lookups go by the keyword_id inside the file, not by this name.
    static const std::vector<std::string> names = {"critical", "imperishable", "isolated", "regeneration",
                                                   "stimulant_bucket_extra_multiplier_runtime"};
    return names;
}

void KeywordRegistry::set_rule_factory(const RuleFactory* factory) {
    // Setting a factory does not rebuild anything: definitions already loaded keep the rules the
    // earlier factory made.
    state().factory = factory;
}

const RuleFactory* KeywordRegistry::rule_factory() {
    return state().factory;
}

void KeywordRegistry::load_from(const std::string& directory) {
    KeywordState& current = state();
    if (current.loaded) {
        return;
    }
    const RuleFactory* factory = current.factory;
    if (factory == nullptr) {
        // The rule families live above the item model; start-up (and the test support) hand over
        // the catalogue's factory first. Not marked loaded, so a later call with one still loads.
        eng::Log::warning("KeywordRegistry", "no rule factory set; keyword definitions not loaded");
        return;
    }
    // Set before the files are read, so a missing or broken file is not tried again on each
    // lookup. A lookup made while loading would not start a second load either; it would see the
    // definitions stored so far.
    current.loaded = true;
    for (const std::string& name : builtin_definition_names()) {
        const std::string path = directory + "/" + name + ".json";
        const eng::Dictionary data = eng::Json::read_file(path);
        if (data.empty()) {
            continue;  // read_file has logged the missing or broken file
        }
        KeywordDefinitionRef definition = KeywordDefinition::from_dictionary(data, *factory, path);
        if (!definition) {
            continue;
        }
        // item_register defaults to true, so a global keyword with rules must set it to false
        // explicitly to avoid this warning. The definition is kept either way, and _item_selection
        // is what leaves its rules out for items.
        if (definition->global_register && !definition->rules.empty() &&
            (definition->item_register || definition->auto_register)) {
            eng::Log::warning("KeywordRegistry", path +
                                                     ": a global keyword's rules serve every item already; "
                                                     "they are not registered for items as well");
        }
        // A later definition with the same id replaces the earlier one in its place.
        auto same = std::find_if(
            current.ordered.begin(), current.ordered.end(),
            [&](const KeywordDefinitionRef& known) { return known->keyword_id == definition->keyword_id; });
        if (same != current.ordered.end()) {
            *same = definition;
        } else {
            current.ordered.push_back(definition);
        }
    }
}

// The factory stays set, so the next lookup loads again from the content folder. To use another
// folder, load_from has to be called before that lookup, as it does nothing once a load is done.
void KeywordRegistry::reset() {
    KeywordState& current = state();
    current.loaded = false;
    current.ordered.clear();
}

void KeywordRegistry::_ensure_loaded() {
    if (!state().loaded) {
        load_from(eng::Paths::content_path(DEFINITIONS_DIR));
    }
}

KeywordDefinitionRef KeywordRegistry::get_definition(std::string_view keyword_id) {
    _ensure_loaded();
    for (const KeywordDefinitionRef& definition : state().ordered) {
        if (definition->keyword_id == keyword_id) {
            return definition;
        }
    }
    return nullptr;
}

// Returns a copy of the list, so a caller's loop is not disturbed if the registry is reset
// meanwhile; the definitions themselves are shared.
std::vector<KeywordDefinitionRef> KeywordRegistry::definitions() {
    _ensure_loaded();
    return state().ordered;
}

std::vector<KeywordDefinitionRef> KeywordRegistry::_item_selection(const Item* item, bool for_rules) {
    std::vector<KeywordDefinitionRef> selection;
    if (item == nullptr) {
        return selection;
    }
    _ensure_loaded();
    // Plain pointers are enough here, since `selection` holds a share of each of these definitions
    // for the whole call.
    std::vector<const KeywordDefinition*> first_pass;
    // A global keyword's bindings already serve every participant; binding its rules for an owner
    // as well would run them twice for it (a ball listing "regeneration" would refire twice).
    const auto applies = [item, for_rules](const KeywordDefinitionRef& definition) {
        return definition && definition->applies_to_item(item) && !(for_rules && definition->global_register);
    };
    // Listed twice means registered twice: the list is the item's own statement.
    for (const std::string& keyword_id : item->behavior_keyword_ids) {
        KeywordDefinitionRef definition = get_definition(keyword_id);
        if (applies(definition) && definition->item_register) {
            selection.push_back(definition);
            first_pass.push_back(definition.get());
        }
    }
    // Compares with what the first pass selected, not with what the item lists. A keyword listed
    // twice with both item_register and auto_register set is selected twice above and skipped
    // here. With item_register false it is passed over above and selected once here.
    for (const KeywordDefinitionRef& definition : state().ordered) {
        if (applies(definition) && definition->auto_register &&
            std::find(first_pass.begin(), first_pass.end(), definition.get()) == first_pass.end()) {
            selection.push_back(definition);
        }
    }
    return selection;
}

void KeywordRegistry::setup_item_keyword_rules(RuleRegistry& registry, Item* item) {
    for (const KeywordDefinitionRef& definition : _item_selection(item, true)) {
        definition->setup_rules(registry, item);
    }
}

void KeywordRegistry::setup_item_keyword_passives(RuleValueStore* store, Item* item) {
    // Global keywords are included here, unlike for rules. If such a keyword has a passive without
    // a key, the owner's copy gets a key with the owner's id, next to the one with "global", so
    // the two do not share an entry.
    for (const KeywordDefinitionRef& definition : _item_selection(item, false)) {
        definition->setup_passive_values(store, item);
    }
}

void KeywordRegistry::setup_global_keyword_rules(RuleRegistry& registry) {
    for (const KeywordDefinitionRef& definition : definitions()) {
        // The item_type_filter is not consulted on this path, as there is no item to compare it
        // with.
        if (definition->global_register) {
            definition->setup_rules(registry, nullptr);
        }
    }
}

void KeywordRegistry::setup_global_keyword_passives(RuleValueStore* store) {
    for (const KeywordDefinitionRef& definition : definitions()) {
        if (definition->global_register) {
            definition->setup_passive_values(store, nullptr);
        }
    }
}

}  // namespace game
