#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object_id.h"
#include "game/items/rules/action_phase.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_type.h"

namespace game {

class ActionTarget;
class Item;
class ItemRule;
class RuleActionPort;

/// The function a binding runs with the context of one participant of one action; the context
/// is valid only during the call. The framework knows the context by its port; handlers written
/// against the action engine's whole context are wrapped by `RuleContext::handler`.
using RuleHandler = std::function<void(RuleActionPort&)>;

/// The pegs whose hit a rule may take for one participant, as its `answering_pegs` wrote them:
/// a handful (a peg's neighbours).
struct AnsweringPegs {
    static constexpr size_t MAX = 8;
    std::array<eng::ObjectId, MAX> ids{};
    uint32_t count = 0;

    /// Room for one more; false when full (the rule then cannot be told by its pegs).
    bool add(eng::ObjectId peg) {
        if (count == MAX) {
            return false;
        }
        ids[count++] = peg;
        return true;
    }
    bool takes(eng::ObjectId peg) const {
        for (uint32_t i = 0; i < count; ++i) {
            if (ids[i] == peg) {
                return true;
            }
        }
        return false;
    }
};

/// A binding's handler as a plain call on its rule, for the rules every hit runs: the resolver
/// calls it in place of `executor` (which still does the same, for every other caller), with no
/// wrapper to go through. `rule` is the rule as its own class, alive while the binding holds
/// `owner_rule`, which is that very rule.
struct RuleTypedCall {
    void (*run)(void* rule, RuleActionPort& port) = nullptr;
    /// Optional: true when the handler would return at once, doing nothing, for `participant`:
    /// what the handler's own first checks answer, read before the context is bound to the
    /// participant (the port is the action's, its owner fields are not yet the participant's).
    /// Most board pegs' auras turn a hit away: this spares them the call. Every "false" is followed
    /// at once by the call of `run` with the context bound to that participant, and nothing run
    /// between them: a rule may hand what it checked on to that call (RuleHelpers' LetThrough).
    bool (*turns_away)(const void* rule, const RuleActionPort& port,
                       const ActionTarget& participant) = nullptr;
    /// With `turns_away`: its answer is the action's alone, the same for every participant that
    /// has an item, while nothing has run since it was given (a ruby asks only of the hit peg). A
    /// walk then asks one such rule and lets the next of the same check take its answer.
    bool turns_away_by_action = false;
    /// Optional, both or neither, with `turns_away`: lets a walk visit the rule on the hits it may
    /// take alone, where the rule's answer rests on which peg was hit (a coil on its neighbours).
    /// `hit_standing` answers, once per hit, the standing of what the rule reads its answers from,
    /// and the peg whose hit it is; `answering_pegs` writes the pegs whose hit `turns_away` may
    /// let through for `participant`, and answers the standing it read them at. While the two
    /// standings are the same, `turns_away` answers true for a hit on any peg not written. 0 from
    /// either: not known, and the walk asks `turns_away` as before.
    uint64_t (*hit_standing)(const RuleActionPort& port, eng::ObjectId& hit_peg) = nullptr;
    uint64_t (*answering_pegs)(const void* rule, const RuleActionPort& port, const ActionTarget& participant,
                               AnsweringPegs& out) = nullptr;
    void* rule = nullptr;

    explicit operator bool() const { return run != nullptr; }
};

/// One handler of one rule, answering one action type and phase (or one fact type) for
/// participants in one role at one priority. Made by rules in `setup_rules`, owned by the
/// RuleRegistry they register into, never edited after registration (the keyword registry
/// renames `rule_id` just before registering).
///
/// Lifetime: `owner_item` is a weak reference, not an owner: the registry lives for one board
/// build, the run and the loadout hold the items for longer, and the board unregisters a
/// temporary ball's bindings before it drops the ball. Holding it weakly means a binding whose
/// item was freed serves nobody, and a new item that happens to reuse the freed address is
/// never mistaken for the old one. `owner_rule` is shared (rules are shared records).
/// `executor_owner` is a real owner: a handler object that nothing else keeps (a scripted
/// executor, a board system rule) lives exactly as long as its bindings.
class RuleBinding {
public:
    std::string rule_id;
    /// NONE for a fact binding.
    ActionType action_type;
    /// NONE for a fact binding.
    ActionPhase phase;
    /// Non-empty makes this a fact binding.
    std::string fact_type;
    /// The participant role it serves; ANY = every role.
    ActionRole role;
    /// Lower runs earlier.
    int64_t priority = 0;
    /// Within one action only the first binding presenting this key runs.
    std::string once_key;
    RuleHandler executor;
    /// Empty unless the rule's handler was bound as a plain call (`RuleHelpers::bind<&R::handler>`);
    /// set after `with_owner`, which empties it, so it always calls `owner_rule`.
    RuleTypedCall typed_call;
    std::shared_ptr<void> executor_owner;
    /// Unset (see `has_owner`) = every participant of the role. Set but expired = nobody.
    std::weak_ptr<Item> owner_item;
    /// Handed to the handler as the context's owner rule.
    std::shared_ptr<ItemRule> owner_rule;
    /// Index of `owner_rule` in the owner's rules; -1 = no state slot.
    int64_t owner_rule_index = -1;

    /// An action binding. `keep_alive` (may be null) is kept as `executor_owner`.
    static std::shared_ptr<RuleBinding> make(const std::string& rule_id, ActionType action_type,
                                             ActionPhase phase, RuleHandler handler,
                                             ActionRole role = ActionRole::ANY, int64_t priority = 0,
                                             const std::string& once_key = "",
                                             std::shared_ptr<void> keep_alive = nullptr);
    /// A fact binding: action type and phase stay empty.
    static std::shared_ptr<RuleBinding> make_fact(const std::string& rule_id, const std::string& fact_type,
                                                  RuleHandler handler, ActionRole role = ActionRole::ANY,
                                                  int64_t priority = 0, const std::string& once_key = "",
                                                  std::shared_ptr<void> keep_alive = nullptr);

    /// Sets the three owner fields; returns the same binding for chaining after `make`. The item
    /// must be held by a `std::shared_ptr` (every run and catalogue item is); an item that is not
    /// yields a binding that serves nobody, never one that serves everybody.
    std::shared_ptr<RuleBinding> with_owner(Item* item, std::shared_ptr<ItemRule> rule = nullptr,
                                            int64_t rule_index = -1);

    bool is_fact_binding() const { return !fact_type.empty(); }
    /// Whether `with_owner` tied this binding to an item (even one freed since).
    bool has_owner() const { return _has_owner; }
    /// The owner while it is alive; null for a binding without owner or a freed owner.
    std::shared_ptr<Item> owner() const { return owner_item.lock(); }
    /// True only for the very item the binding was made for, while it is alive.
    /// Inline: every participant of a role is asked about every binding of it. The address
    /// settles most without touching the weak count; a match still needs the owner alive, since a
    /// freed owner's address may have been taken by a new item.
    [[gnu::always_inline]] bool is_owned_by(const Item* item) const {
        return _has_owner && item != nullptr && _owner_address == item && !owner_item.expired();
    }
    /// A binding without owner serves every item; an owned one only its living owner.
    [[gnu::always_inline]] bool serves_item(const Item* item) const {
        return !_has_owner || is_owned_by(item);
    }
    /// The address `with_owner` was given (null without owner), for indexing bindings by owner;
    /// never followed.
    const Item* owner_address() const { return _has_owner ? _owner_address : nullptr; }
    /// Passes when the query names no role, the binding serves every role, or both are equal.
    bool serves_role(std::string_view query_role) const {
        return query_role.empty() || role.is_any() || role == query_role;
    }

private:
    // `with_owner` hands out the same shared record, so bindings only exist through `make`.
    std::weak_ptr<RuleBinding> _self;
    bool _has_owner = false;
    /// The owner `with_owner` was given, compared before the weak reference is read; never
    /// followed.
    const Item* _owner_address = nullptr;
};

using RuleBindingRef = std::shared_ptr<RuleBinding>;

}  // namespace game
