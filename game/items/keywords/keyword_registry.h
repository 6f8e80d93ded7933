#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/items/keywords/keyword_definition.h"

namespace game {

class Item;
class RuleFactory;
class RuleRegistry;
class RuleValueStore;

/// The process-wide keyword definitions and their registration into rule registries and the
/// run's rule value store. The five built-in definitions are loaded on first use from the content
/// folder (items/_shared/keywords/definitions/<name>.json), once per process, and shared
/// read-only afterwards. Main thread only.
///
/// Which keywords an item carries for behaviour is its `behavior_keyword_ids`.
class KeywordRegistry {
public:
    KeywordRegistry() = delete;

    /// The built-in definition files, in load order.
    static const std::vector<std::string>& builtin_definition_names();
    static constexpr const char* DEFINITIONS_DIR = "items/_shared/keywords/definitions";

    /// The factory the definitions' rules are made with; start-up (and the test support) set the
    /// catalogue's, with every family registered, before the first use. Without one nothing loads
    /// (a warning is logged) until one is set. The factory must outlive loading.
    static void set_rule_factory(const RuleFactory* factory);
    /// The factory set last; null before start-up has set one.
    static const RuleFactory* rule_factory();

    /// Loads from `directory` (the built-in names, then done) unless already loaded. Tests and
    /// tools pass their own folder; play leaves it to first use.
    static void load_from(const std::string& directory);
    /// Forgets everything (tests).
    static void reset();

    static KeywordDefinitionRef get_definition(std::string_view keyword_id);
    /// Definitions in load order.
    static std::vector<KeywordDefinitionRef> definitions();

    /// The item's listed keywords (in list order, when registered for items and applicable),
    /// then every other auto-registered applicable keyword not registered in the first pass. A
    /// global keyword's rules are never registered for an item: its global bindings serve it
    /// already. Its passives are, keyed per owner.
    static void setup_item_keyword_rules(RuleRegistry& registry, Item* item);
    static void setup_item_keyword_passives(RuleValueStore* store, Item* item);
    /// Every definition with `global_register`, without owner.
    static void setup_global_keyword_rules(RuleRegistry& registry);
    static void setup_global_keyword_passives(RuleValueStore* store);

private:
    static void _ensure_loaded();
    /// `for_rules` leaves out global keywords, whose bindings serve every item already.
    static std::vector<KeywordDefinitionRef> _item_selection(const Item* item, bool for_rules);
};

}  // namespace game
