#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
/// keeps a consistent view; invalidation only drops the cache entry. A query that hits the cache
/// builds no key and allocates nothing: the resolver asks several times for every action.
class RuleRegistry {
public:
    /// A fact binding goes to `register_fact`; others are appended under their type and phase.
    void register_binding(RuleBindingRef binding);
    /// Ignored for a null binding or an empty fact type.
    void register_fact(RuleBindingRef binding);

    /// The bindings of (action type, phase) that serve `role`, ascending priority. Never null.
    RuleBindingListRef bindings_for(std::string_view action_type, std::string_view phase,
                                    std::string_view role = "");
    RuleBindingListRef fact_bindings_for(std::string_view fact_type, std::string_view role = "");
    /// Whether any binding answers some phase of `action_type`; cached.
    bool has_bindings_for_action(std::string_view action_type);
    /// The same answers for typed values, from tables indexed by them: what the resolver asks
    /// for every phase of every action costs an index and a generation check.
    RuleBindingListRef bindings_for(ActionType action_type, ActionPhase phase,
                                    ActionRole role = ActionRole::ANY) {
        return _typed_list(action_type, phase, role);
    }
    /// The same list without a share of it: valid only until the registry next changes, so a
    /// caller that runs a binding from it takes a share first, or holds the registry (`begin_hold`).
    const RuleBindingListRef& bindings_view(ActionType action_type, ActionPhase phase,
                                            ActionRole role = ActionRole::ANY) {
        return _typed_list(action_type, phase, role);
    }
    /// Of `bindings_view`'s list, only the bindings that may serve `item`: those without owner and
    /// those made for that very item, in the list's order. What the resolver asks for each
    /// participant: most items own nothing in a list, and their answer is the owner-less part,
    /// often empty. Valid until the registry next changes, like `bindings_view`; a binding in it
    /// still has to pass `serves_item` (its owner may have been freed).
    const RuleBindingListRef& bindings_serving(ActionType action_type, ActionPhase phase, ActionRole role,
                                               const Item* item) {
        return serving_index(action_type, phase, role).serving(item);
    }

    /// The answers of `bindings_serving` for one (action type, phase, role), for a caller that asks
    /// them of many items in turn: it is looked up once, then answers each item with a bit test and
    /// at most a search of the owners. It stays valid, like `bindings_view`, only while the
    /// registry lives and its `generation` is the same.
    class ServingIndex {
    public:
        /// Inline where it is asked: a walk asks it of participant after participant, and the
        /// bit test most of them end at costs less than the call.
        [[gnu::always_inline]] const RuleBindingListRef& serving(const Item* item) const {
            const uint64_t mixed = mixed_address(item);
            if ((_owner_mask & (uint64_t{1} << (mixed >> 58))) != 0) {
                // The items that pass the bit test are asked about hit after hit (a board's hit
                // peg, the ball, the relics): the owner search each needs is kept by address.
                Found& kept = _found[(mixed >> FOUND_SHIFT) & _found_mask];
                if (kept.item != item || kept.place == Found::NOT_KEPT) {
                    kept.item = item;
                    kept.place = _place_of(item);
                }
                if (kept.place != Found::UNOWNED) {
                    return _by_owner[kept.place].list;
                }
            }
            return _unowned;
        }
        /// True when no item at all is served: no owner, and no binding without one.
        bool serves_nobody() const { return _owner_mask == 0 && (!_unowned || _unowned->empty()); }

    private:
        friend class RuleRegistry;
        /// The bindings of a typed list that serve one owner item, the owner-less ones among them.
        struct OwnerList {
            const Item* owner = nullptr;
            RuleBindingListRef list;
        };
        /// The place in `_by_owner` of `item`'s entry, else Found::UNOWNED.
        uint32_t _place_of(const Item* item) const {
            auto found = std::lower_bound(_by_owner.begin(), _by_owner.end(), item,
                                          [](const OwnerList& entry, const Item* key) {
                                              return std::less<const Item*>{}(entry.owner, key);
                                          });
            return found != _by_owner.end() && found->owner == item
                       ? static_cast<uint32_t>(found - _by_owner.begin())
                       : Found::UNOWNED;
        }
        /// An owner search kept: the item asked about, and its place in `_by_owner`. By place, not
        /// by list: the answer is read from `_by_owner` as it stands.
        struct Found {
            static constexpr uint32_t NOT_KEPT = 0xFFFFFFFFU;
            static constexpr uint32_t UNOWNED = 0xFFFFFFFEU;
            const Item* item = nullptr;
            uint32_t place = NOT_KEPT;
        };
        /// At least twice as many places as owners, a power of two between these: each owner the
        /// walk asks about, hit after hit, keeps its own place (a board's pegs are hit in turn, and
        /// a table smaller than them would forget each before it is hit again).
        static constexpr size_t FEWEST_FOUND_PLACES = 16;
        static constexpr size_t MOST_FOUND_PLACES = 1024;
        /// The place is read from the mixed address's bits just below those of `owner_bit`.
        static constexpr unsigned FOUND_SHIFT = 48;
        static_assert(MOST_FOUND_PLACES <= (size_t{1} << (58 - FOUND_SHIFT)));
        /// By owner address, ascending.
        std::vector<OwnerList> _by_owner;
        /// Places while any item owns a binding of the list (the bit test lets through only then),
        /// else none: most indexes of the typed table have no owner. Made empty again whenever
        /// `_by_owner` is made anew.
        mutable std::vector<Found> _found;
        /// `_found`'s size less one (a power of two, so every mixed address finds a place).
        size_t _found_mask = 0;
        /// The owner-less bindings alone: the answer for an item that owns none of the list.
        RuleBindingListRef _unowned;
        /// The owners' `owner_bit`s: most items are told apart from every owner by one test.
        uint64_t _owner_mask = 0;
    };
    /// The current index of (action type, phase, role); see ServingIndex.
    const ServingIndex& serving_index(ActionType action_type, ActionPhase phase, ActionRole role) {
        TypedQuery& query = _typed_query(action_type, phase, role);
        if (!query.indexed) {
            _index_by_owner(query);
        }
        return query.serving;
    }
    RuleRegistry() = default;
    // A copy would share its generation with the original while their tables differ in storage.
    RuleRegistry(const RuleRegistry&) = delete;
    RuleRegistry& operator=(const RuleRegistry&) = delete;

    /// Moves on with every change of the action bindings: an answer taken from the typed tables
    /// is current while this is the same. No two registries of the process ever have the same
    /// generation, so it alone also tells which registry an answer came from.
    uint64_t generation() const { return _generation; }

    /// From `begin_hold` to the matching `end_hold`, every list the typed tables have handed out
    /// (`bindings_view`, `bindings_serving`, `serving_index`) stays alive even when the registry
    /// changes meanwhile: a list it replaces is set aside until the last hold ends. A caller that
    /// runs bindings straight from those lists, while a handler may change the registry, takes one
    /// hold for its whole walk instead of a share of every list it reads. Holds nest.
    void begin_hold() { ++_holds; }
    void end_hold() {
        // Inline but for the release: every listened phase ends a hold, and nearly none has set
        // a list aside meanwhile.
        if (_holds > 0 && --_holds == 0 && !_retired.empty()) [[unlikely]] {
            _release_retired();
        }
    }

    bool has_bindings_for_action(ActionType action_type) {
        const TypedHas& has = _typed_has[action_type.index()];
        return has.generation == _generation ? has.any : _learn_has_bindings_for_action(action_type);
    }
    /// Whether any binding answers (action type, phase) for some role: `bindings_for` not empty,
    /// without handing out the list.
    bool has_bindings_for(ActionType action_type, ActionPhase phase) {
        return !_typed_list(action_type, phase, ActionRole::ANY)->empty();
    }
    /// Every action binding (keys in creation order, each in registration order), then every fact
    /// binding likewise. A new list on each call.
    RuleBindingList all_bindings() const;
    /// Removes every binding whose owner item is `item` (identity); returns how many.
    size_t unregister_owner(const Item* item);

    /// "peg_hit::modify".
    static std::string phase_key(std::string_view action_type, std::string_view phase);

private:
    /// A cached query: (action type, phase, role), or (fact type, "", role).
    struct QueryKey {
        std::string first;
        std::string phase;
        std::string role;
    };
    /// The same key over the caller's texts, so that a hit builds no string.
    struct QueryView {
        std::string_view first;
        std::string_view phase;
        std::string_view role;
    };
    struct QueryHash {
        using is_transparent = void;
        size_t operator()(const QueryView& key) const;
        size_t operator()(const QueryKey& key) const {
            return (*this)(QueryView{key.first, key.phase, key.role});
        }
    };
    struct QueryEqual {
        using is_transparent = void;
        static QueryView view(const QueryKey& key) { return {key.first, key.phase, key.role}; }
        static const QueryView& view(const QueryView& key) { return key; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const QueryView& x = view(a);
            const QueryView& y = view(b);
            return x.first == y.first && x.phase == y.phase && x.role == y.role;
        }
    };
    using QueryCache = std::unordered_map<QueryKey, RuleBindingListRef, QueryHash, QueryEqual>;
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    /// A dictionary that keeps its keys in creation order.
    struct Table {
        std::vector<std::string> order;
        std::unordered_map<std::string, RuleBindingList> lists;

        RuleBindingList& ensure(const std::string& key);
        void erase(const std::string& key);
    };

    /// Builds and caches the answer of a query the cache does not hold.
    static RuleBindingListRef _query(const Table& table, QueryCache& cache, const std::string& table_key,
                                     const QueryView& query);
    /// The typed table's current answer; valid until the registry changes. Asked for every phase
    /// of every action, so the current case is answered here and only the rest goes to
    /// `_learn_typed_list`.
    const RuleBindingListRef& _typed_list(ActionType action_type, ActionPhase phase, ActionRole role) {
        const size_t index =
            (action_type.index() * ActionPhase::COUNT + phase.index()) * ActionRole::COUNT + role.index();
        if (index < _typed_bindings.size() && _typed_bindings[index].generation == _generation) {
            return _typed_bindings[index].list;
        }
        return _learn_typed_list(action_type, phase, role);
    }
    const RuleBindingListRef& _learn_typed_list(ActionType action_type, ActionPhase phase, ActionRole role);
    bool _learn_has_bindings_for_action(ActionType action_type);
    void _invalidate_phase(const std::string& action_type, const std::string& phase);
    void _invalidate_fact(const std::string& fact_type);

    // A typed answer is current while its generation is the registry's; every change of the
    // action bindings moves the generation on.
    struct TypedQuery {
        uint64_t generation = 0;
        RuleBindingListRef list;
        /// Built from `list` on the first owner query of its generation.
        bool indexed = false;
        ServingIndex serving;
    };
    /// One of 64 bits for an item address, mixed first: items of one size allocated together
    /// share their low bits.
    static uint64_t owner_bit(const Item* item) { return uint64_t{1} << (mixed_address(item) >> 58); }
    static uint64_t mixed_address(const Item* item) {
        return static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(item)) * 0x9E3779B97F4A7C15ULL;
    }
    /// The typed table's entry, current.
    TypedQuery& _typed_query(ActionType action_type, ActionPhase phase, ActionRole role) {
        const size_t index =
            (action_type.index() * ActionPhase::COUNT + phase.index()) * ActionRole::COUNT + role.index();
        if (index < _typed_bindings.size() && _typed_bindings[index].generation == _generation) {
            return _typed_bindings[index];
        }
        _learn_typed_list(action_type, phase, role);
        return _typed_bindings[index];
    }
    static void _index_by_owner(TypedQuery& query);
    /// Sets aside every list `query` holds while a hold lasts, before the query is refilled.
    void _retire(TypedQuery& query);
    /// Lets go of the lists set aside, once the last hold has ended.
    [[gnu::noinline]] void _release_retired();
    struct TypedHas {
        uint64_t generation = 0;
        bool any = false;
    };

    Table _by_phase;
    Table _by_fact;
    QueryCache _bindings_cache;
    QueryCache _fact_bindings_cache;
    std::unordered_map<std::string, bool, TextHash, std::equal_to<>> _action_has_bindings_cache;
    /// A generation no registry has had yet. A registry is used on one thread, but one may be
    /// made on a worker thread: the count is shared by all.
    static uint64_t _new_generation() {
        static std::atomic<uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    uint64_t _generation = _new_generation();
    std::vector<TypedQuery> _typed_bindings;  // by (type, phase, role); sized on first use
    std::array<TypedHas, ActionType::COUNT> _typed_has{};
    /// Holds in force, and the lists replaced while they last.
    uint64_t _holds = 0;
    std::vector<RuleBindingListRef> _retired;
};

using RuleRegistryRef = std::shared_ptr<RuleRegistry>;

}  // namespace game
