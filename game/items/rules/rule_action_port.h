#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/variant.h"
#include "game/items/item.h"
#include "game/items/rules/action_target.h"
#include "game/items/rules/action_value.h"
#include "game/items/rules/hit_score_share.h"

namespace game {

class ItemRule;
class PegActor;
class RunState;
class StatModifierRegistry;

/// What the rule framework (the rule base, data-driven definitions, conditions and selectors)
/// asks of the action a handler runs for. RuleContext, the action engine's handler context,
/// implements it; the framework sits below the action engine and sees the context only through
/// this. Valid only during the handler call, like the context itself.
class RuleActionPort {
public:
    static constexpr const char* SCOPE_ACTION = "action";

    virtual ~RuleActionPort() = default;

    /// The participant whose binding runs; none while an effect is applied.
    virtual ActionTargetRef owner_participant() const = 0;
    /// That participant's item, not shared: for a reader that keeps nothing of it past its call
    /// (the scoring helpers read it on every hit). Null without an owner.
    virtual Item* owner_item() const {
        const ActionTargetRef owner = owner_participant();
        return owner ? owner->item.get() : nullptr;
    }
    /// The rule that registered the running binding; null for none.
    virtual ItemRule* running_rule() const = 0;
    /// The first participant with that role, or none.
    virtual ActionTargetRef target_for_role(std::string_view role) const = 0;
    /// Every participant of the action in order; empty without a frame.
    virtual const std::vector<ActionTargetRef>& participants() const = 0;
    /// The frame's registry of run-wide stat modifiers; null without one.
    virtual StatModifierRegistry* stat_registry() const = 0;
    /// Not owning; none outside a run.
    virtual RunState* action_run_state() const = 0;
    /// The board's peg slots in order; empty off the board.
    virtual std::vector<PegActor*> board_peg_nodes() const = 0;
    /// The same into `out`, whose storage is kept: for a reader that asks on every hit.
    virtual void board_peg_nodes_into(std::vector<PegActor*>& out) const { out = board_peg_nodes(); }
    /// The same into `out` unless `stamp` is still the stamp of the list `out` holds, which is then
    /// left as it is; the stamp of the list now in `out`. A stamp is the same on two calls only
    /// while the slots are the same objects in the same order; 0, never matched, where that is
    /// not known.
    virtual uint64_t board_peg_nodes_since(std::vector<PegActor*>& out, uint64_t stamp) const {
        (void)stamp;
        board_peg_nodes_into(out);
        return 0;
    }
    /// The stamp `board_peg_nodes_since` gives, as read once for the running action (every aura
    /// and scoring rule of a hit asks); 0, never matched, where that is not known.
    virtual uint64_t board_peg_container_stamp() const { return 0; }
    /// Moves on whenever a peg of the board is given another item or none; 0, never matched,
    /// where that is not known.
    virtual uint64_t board_peg_items_stamp() const { return 0; }
    /// `base_value` changed by the run's rule value store for `target_item` (else the owner's
    /// item); unchanged without a run state.
    virtual eng::Variant resolve_rule_value(const ItemRule* rule, std::string_view value_key,
                                            const eng::Variant& base_value,
                                            const Item* target_item = nullptr) const = 0;
    /// resolve_rule_value for a number, without wrapping it: the hit-score layers read a few a hit.
    virtual double resolve_rule_real(const ItemRule* rule, std::string_view value_key, double base_value,
                                     const Item* target_item = nullptr) const = 0;
    /// True when every value resolves to its base unchanged (no value of the run is modified), so a
    /// reader of several values may skip resolving them; false where that is not known.
    virtual bool rule_values_plain() const { return false; }

    // ---- Action cache (shared by every binding of the action) ----
    virtual ActionValue get_action_cache(std::string_view key, const ActionValue& fallback = {}) const = 0;
    virtual void set_action_cache(std::string_view key, ActionValue value) = 0;
    /// True when the key was already used in the scope (the caller then skips its work);
    /// otherwise records it.
    virtual bool consume_once(std::string_view key, std::string_view scope = SCOPE_ACTION) = 0;
    virtual void trace(std::string_view key, const eng::Dictionary& data = {}) = 0;
    /// The action this port serves, told apart from any other for what the rule framework keeps
    /// per action; null for a port whose action cache keeps nothing (no action).
    virtual const void* action_identity() const { return nullptr; }

    /// Where the action keeps the hit-score helpers' record (see ItemRule) until it ends; null
    /// for a port whose action keeps nothing. Read and written by ItemRule only.
    virtual std::shared_ptr<void>* hit_score_cache_slot() { return nullptr; }
    /// The record made for a port without a slot, held until its next ask.
    std::shared_ptr<void> hit_score_cache_memo;

    // ---- Score ----
    /// One entry on a score lane of the action's settlement (see ScoreSettlement::add).
    virtual void add_score_entry(std::string_view lane_id, double value, ItemRef source_item,
                                 ItemRef target_item, std::string_view duration, std::string_view consume_key,
                                 int64_t priority, std::string_view note) = 0;
    virtual void add_hit_score(double value, ItemRef source_item, ItemRef target_item) = 0;
    /// For each share in order whose value times `factor` is above 0, that amount as hit score
    /// credited to the share's peg item, on `target_item`; `total` with each amount added to it in
    /// turn. One call for the shares every scoring rule adds on every hit.
    virtual double add_shared_hit_scores(const std::vector<HitScoreShare>& shares, double factor,
                                         const ItemRef& target_item, double total);
};

}  // namespace game
