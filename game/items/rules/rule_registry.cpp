/*
 * Stores rule bindings in two tables, by action type and phase or by fact type, and answers
 * queries for the ones serving a role, sorted by priority. Answers are cached as separate lists,
 * so a list already handed out does not change when bindings are added or removed. Above the
 * string-keyed caches sits a typed layer indexed by number, which compares a generation stamp to
 * notice changes. Each change to a table must therefore be followed by the matching invalidation.
 * While `_holds` is above zero, replaced typed lists are parked in `_retired` instead of being
 * dropped.
 */
#include "game/items/rules/rule_registry.h"

#include <algorithm>
#include <set>
#include <utility>

namespace game {

// `order` records keys by first insertion and must hold the same keys as `lists`; `all_bindings`
// relies on both.
RuleBindingList& RuleRegistry::Table::ensure(const std::string& key) {
    auto found = lists.find(key);
    if (found != lists.end()) {
        return found->second;
    }
    order.push_back(key);
    return lists[key];
}

// `key` must not refer to an element of `order`, because std::remove moves elements while still
// comparing against it.
void RuleRegistry::Table::erase(const std::string& key) {
    lists.erase(key);
    order.erase(std::remove(order.begin(), order.end(), key), order.end());
}

// Mixing depends on position, so swapping phase and role normally gives a different hash.
size_t RuleRegistry::QueryHash::operator()(const QueryView& key) const {
    const std::hash<std::string_view> hash;
    size_t seed = hash(key.first);
    for (std::string_view part : {key.phase, key.role}) {
        seed ^= hash(part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}

std::string RuleRegistry::phase_key(std::string_view action_type, std::string_view phase) {
    std::string key;
    key.reserve(action_type.size() + phase.size() + 2);
    key.append(action_type).append("::").append(phase);
    return key;
}

// Null is ignored, and fact bindings are passed on to the fact table. The type and phase are
// copied out first because the binding is moved into its list before the invalidation needs them.
void RuleRegistry::register_binding(RuleBindingRef binding) {
    if (!binding) {
        return;
    }
    if (binding->is_fact_binding()) {
        register_fact(std::move(binding));
        return;
    }
    const std::string action_type = binding->action_type;
    const std::string phase = binding->phase;
    _by_phase.ensure(phase_key(action_type, phase)).push_back(std::move(binding));
    _invalidate_phase(action_type, phase);
}

// A binding without a fact type is dropped silently, as it would have no key to be found under.
void RuleRegistry::register_fact(RuleBindingRef binding) {
    if (!binding || binding->fact_type.empty()) {
        return;
    }
    const std::string fact_type = binding->fact_type;
    _by_fact.ensure(fact_type).push_back(std::move(binding));
    _invalidate_fact(fact_type);
}

// Never returns null: a query without matches gets an empty list, which is cached as well. On a
// hit no string is built, since the lookup uses views.
RuleBindingListRef RuleRegistry::bindings_for(std::string_view action_type, std::string_view phase,
                                              std::string_view role) {
    const QueryView query{action_type, phase, role};
    auto cached = _bindings_cache.find(query);
    if (cached != _bindings_cache.end()) {
        return cached->second;
    }
    return _query(_by_phase, _bindings_cache, phase_key(action_type, phase), query);
}

RuleBindingListRef RuleRegistry::fact_bindings_for(std::string_view fact_type, std::string_view role) {
    // Facts have no phase, so that part stays empty. The separate cache keeps a fact type from
    // colliding with an action type of the same name.
    const QueryView query{fact_type, {}, role};
    auto cached = _fact_bindings_cache.find(query);
    if (cached != _fact_bindings_cache.end()) {
        return cached->second;
    }
    return _query(_by_fact, _fact_bindings_cache, std::string(fact_type), query);
}

RuleBindingListRef RuleRegistry::_query(const Table& table, QueryCache& cache, const std::string& table_key,
                                        const QueryView& query) {
    auto result = std::make_shared<RuleBindingList>();
    auto found = table.lists.find(table_key);
    if (found != table.lists.end()) {
        for (const RuleBindingRef& binding : found->second) {
            if (binding->serves_role(query.role)) {
                result->push_back(binding);
            }
        }
        // Stable: equal priorities keep the fixed registration order of the catalogue build.
        std::stable_sort(
            result->begin(), result->end(),
            [](const RuleBindingRef& a, const RuleBindingRef& b) { return a->priority < b->priority; });
    }
    RuleBindingListRef shared = std::move(result);
    // The cache key copies the strings, because the views in `query` may not outlive the call.
    cache.emplace(QueryKey{std::string(query.first), std::string(query.phase), std::string(query.role)},
                  shared);
    return shared;
}

bool RuleRegistry::has_bindings_for_action(std::string_view action_type) {
    auto cached = _action_has_bindings_cache.find(action_type);
    if (cached != _action_has_bindings_cache.end()) {
        return cached->second;
    }
    // The separator is part of the prefix, so action "a" does not match a key such as "ab::c". A
    // key in `order` implies at least one binding, since `unregister_owner` erases lists it has
    // emptied.
    const std::string prefix = std::string(action_type) + "::";
    bool any = false;
    for (const std::string& key : _by_phase.order) {
        if (key.compare(0, prefix.size(), prefix) == 0) {
            any = true;
            break;
        }
    }
    _action_has_bindings_cache.emplace(std::string(action_type), any);
    return any;
}

// Refreshes the slot of one typed query if its stamp is out of date and returns the slot's own
// list. The reference therefore shows a new list once the slot is learned again.
const RuleBindingListRef& RuleRegistry::_learn_typed_list(ActionType action_type, ActionPhase phase,
                                                          ActionRole role) {
    if (_typed_bindings.empty()) {
        _typed_bindings.resize(ActionType::COUNT * ActionPhase::COUNT * ActionRole::COUNT);
    }
    TypedQuery& query =
        _typed_bindings[(action_type.index() * ActionPhase::COUNT + phase.index()) * ActionRole::COUNT +
                        role.index()];
    if (query.generation != _generation) {
        // Must happen before the assignment below, which would otherwise drop the slot's reference
        // to the old list.
        if (_holds > 0) {
            _retire(query);
        }
        // A new generation does not mean a full rebuild: string-keyed answers for untouched phases
        // are still cached and are reused here.
        query.list = bindings_for(action_type.name(), phase.name(), role.name());
        query.generation = _generation;
        query.indexed = false;
        query.serving = ServingIndex{};
    }
    return query.list;
}

// Splits a query's list into one ready list per owner, each holding that owner's bindings plus all
// the unowned ones in their priority order. For A1, U, B1, A2 with U unowned, owner A gets A1, U,
// A2, owner B gets U, B1, and the unowned list is just U.
void RuleRegistry::_index_by_owner(TypedQuery& query) {
    static const RuleBindingListRef no_bindings = std::make_shared<const RuleBindingList>();
    query.indexed = true;
    ServingIndex& index = query.serving;
    index._by_owner.clear();
    index._found.clear();
    index._found_mask = 0;
    index._owner_mask = 0;
    const RuleBindingList& list = *query.list;
    std::vector<const Item*> owners;
    auto unowned = std::make_shared<RuleBindingList>();
    for (const RuleBindingRef& binding : list) {
        if (!binding || !binding->has_owner()) {
            // A null entry is kept where it stood: the resolver skips it in every answer alike.
            unowned->push_back(binding);
        } else if (std::find(owners.begin(), owners.end(), binding->owner_address()) == owners.end()) {
            owners.push_back(binding->owner_address());
        }
    }
    index._unowned = unowned->empty() ? no_bindings : RuleBindingListRef(std::move(unowned));
    // std::less gives a total order even for pointers to unrelated objects, which the built-in
    // comparison does not promise.
    std::sort(owners.begin(), owners.end(), std::less<const Item*>{});
    index._by_owner.reserve(owners.size());
    for (const Item* owner : owners) {
        auto serving = std::make_shared<RuleBindingList>();
        for (const RuleBindingRef& binding : list) {
            if (!binding || !binding->has_owner() || binding->owner_address() == owner) {
                serving->push_back(binding);
            }
        }
        index._by_owner.push_back({owner, std::move(serving)});
        index._owner_mask |= owner_bit(owner);
    }
    if (!owners.empty()) {
        size_t places = ServingIndex::FEWEST_FOUND_PLACES;
        // Aims for at least two places per owner, up to the ceiling: starting from 4, five owners
        // would give 16. Doubling keeps a power of two, which `places - 1` needs to be a mask of
        // low bits, so the starting size must be one too.
        while (places < 2 * owners.size() && places < ServingIndex::MOST_FOUND_PLACES) {
            places *= 2;
        }
        index._found.assign(places, ServingIndex::Found{});
        index._found_mask = places - 1;
    }
}

void RuleRegistry::_release_retired() {
    // Taken out first: what the lists keep alive is released with no list of ours in the middle
    // of being emptied.
    std::vector<RuleBindingListRef> retired;
    retired.swap(_retired);
}

// Moves out the main list, the unowned list and the per-owner lists, leaving those pointers null;
// the caller then refills or resets the slot.
void RuleRegistry::_retire(TypedQuery& query) {
    if (query.list) {
        _retired.push_back(std::move(query.list));
    }
    if (query.serving._unowned) {
        _retired.push_back(std::move(query.serving._unowned));
    }
    for (ServingIndex::OwnerList& owned : query.serving._by_owner) {
        if (owned.list) {
            _retired.push_back(std::move(owned.list));
        }
    }
}

// Any phase change makes this stamp stale, but the string-keyed cache still answers for actions
// the change did not touch.
bool RuleRegistry::_learn_has_bindings_for_action(ActionType action_type) {
    TypedHas& has = _typed_has[action_type.index()];
    if (has.generation != _generation) {
        has.any = has_bindings_for_action(action_type.name());
        has.generation = _generation;
    }
    return has.any;
}

// Phase bindings come before fact bindings, grouped by key in order of first registration and not
// sorted by priority.
RuleBindingList RuleRegistry::all_bindings() const {
    RuleBindingList result;
    for (const Table* table : {&_by_phase, &_by_fact}) {
        for (const std::string& key : table->order) {
            const RuleBindingList& list = table->lists.at(key);
            result.insert(result.end(), list.begin(), list.end());
        }
    }
    return result;
}

size_t RuleRegistry::unregister_owner(const Item* item) {
    if (item == nullptr) {
        return 0;
    }
    size_t removed = 0;
    std::set<std::pair<std::string, std::string>> touched_phases;
    std::set<std::string> touched_facts;
    auto sweep = [&](Table& table, bool facts) {
        // Works on a copy of the keys, because erasing an emptied list changes `order` during the
        // loop.
        const std::vector<std::string> keys = table.order;
        for (const std::string& key : keys) {
            RuleBindingList& list = table.lists[key];
            // Going backwards keeps the indices still to be visited valid after an erase.
            for (size_t i = list.size(); i-- > 0;) {
                if (!list[i]->is_owned_by(item)) {
                    continue;
                }
                // The key parts are noted before the erase, which may release the last reference
                // to the binding.
                if (facts) {
                    touched_facts.insert(list[i]->fact_type);
                } else {
                    touched_phases.emplace(list[i]->action_type, list[i]->phase);
                }
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                ++removed;
            }
            if (list.empty()) {
                table.erase(key);
            }
        }
    };
    sweep(_by_phase, false);
    sweep(_by_fact, true);
    // Invalidation waits until both sweeps are done and runs once per touched key. If nothing was
    // removed, all caches stay valid.
    for (const auto& [action_type, phase] : touched_phases) {
        _invalidate_phase(action_type, phase);
    }
    for (const std::string& fact_type : touched_facts) {
        _invalidate_fact(fact_type);
    }
    return removed;
}

// Drops the cached answers of this phase for every role. The new generation makes all typed slots
// stale at once, and the per-action answer goes too, since a first or last binding may have
// flipped it.
void RuleRegistry::_invalidate_phase(const std::string& action_type, const std::string& phase) {
    _generation = _new_generation();
    std::erase_if(_bindings_cache, [&](const auto& entry) {
        return entry.first.first == action_type && entry.first.phase == phase;
    });
    _action_has_bindings_cache.erase(action_type);
}

// The generation stays as it is, because the typed slots are filled from phase bindings only.
void RuleRegistry::_invalidate_fact(const std::string& fact_type) {
    std::erase_if(_fact_bindings_cache, [&](const auto& entry) { return entry.first.first == fact_type; });
}

}  // namespace game
