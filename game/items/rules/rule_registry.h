#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/items/rules/rule_binding.h"

namespace game {

class Item;

using RuleBindingList = std::vector<RuleBindingRef>;
using RuleBindingListRef = std::shared_ptr<const RuleBindingList>;

/// Every binding of one board, answering the resolver's queries in ascending priority (stable:
/// equal priorities keep registration order). The board's resolver owns it; it is rebuilt whole
/// at each round start and when the rule participants change. Main thread only; nothing saved.
///
/// Queries are cached per (type, phase, role). A cached list is handed out shared and never
/// changed afterwards, so a caller iterating a list while a handler registers or unregisters
/// keeps a consistent view; invalidation only drops the cache entry.
class RuleRegistry {
public:
    /// A fact binding goes to `register_fact`; others are appended under their type and phase.
    void register_binding(RuleBindingRef binding);
    /// Ignored for a null binding or an empty fact type.
    void register_fact(RuleBindingRef binding);

    /// The bindings of (action type, phase) that serve `role`, ascending priority. Never null.
    RuleBindingListRef bindings_for(const std::string& action_type, const std::string& phase,
                                    const std::string& role = "");
    RuleBindingListRef fact_bindings_for(const std::string& fact_type, const std::string& role = "");
    /// Whether any binding answers some phase of `action_type`; cached.
    bool has_bindings_for_action(const std::string& action_type);
    /// Every action binding (keys in creation order, each in registration order), then every fact
    /// binding likewise. A new list on each call.
    RuleBindingList all_bindings() const;
    /// Removes every binding whose owner item is `item` (identity); returns how many.
    size_t unregister_owner(const Item* item);

    /// "peg_hit::modify".
    static std::string phase_key(const std::string& action_type, const std::string& phase);

private:
    /// A dictionary that keeps its keys in creation order.
    struct Table {
        std::vector<std::string> order;
        std::unordered_map<std::string, RuleBindingList> lists;

        RuleBindingList& ensure(const std::string& key);
        void erase(const std::string& key);
    };

    RuleBindingListRef _query(const Table& table, std::unordered_map<std::string, RuleBindingListRef>& cache,
                              const std::string& table_key, const std::string& query_key,
                              const std::string& role);
    void _invalidate_phase(const std::string& action_type, const std::string& phase);
    void _invalidate_fact(const std::string& fact_type);
    static void _drop_prefix(std::unordered_map<std::string, RuleBindingListRef>& cache,
                             const std::string& prefix);

    Table _by_phase;
    Table _by_fact;
    std::unordered_map<std::string, RuleBindingListRef> _bindings_cache;
    std::unordered_map<std::string, RuleBindingListRef> _fact_bindings_cache;
    std::unordered_map<std::string, bool> _action_has_bindings_cache;
};

using RuleRegistryRef = std::shared_ptr<RuleRegistry>;

}  // namespace game
