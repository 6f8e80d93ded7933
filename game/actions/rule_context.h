#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "game/actions/action_frame.h"
#include "game/actions/action_payload.h"
#include "game/actions/action_source.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/actions/effects/gameplay_effect.h"
#include "game/actions/gameplay_action.h"
#include "game/actions/score/score_settlement.h"
#include "game/items/hit_event.h"
#include "game/items/item.h"
#include "game/items/rules/action_target.h"
#include "game/items/rules/rule_action_port.h"
#include "game/items/rules/rule_binding.h"

namespace game {

class ActionRuntime;
class BallItem;
class GameplayBoard;
class PegItem;
class ItemRule;
class RunState;
class StatModifierRegistry;

/// What a context reads its frame and its owner through, like the shared pointer it stands for:
/// either a share the context holds, or a share the resolver keeps for as long as it has the
/// context bound to it (`borrow`), which spares a reference count on every binding run. A copy
/// always holds a share of its own, so nothing but the context the resolver binds ever borrows.
template <class T>
class ContextRef {
public:
    ContextRef() = default;
    // Implicit, as the shared pointer it replaces was assigned.
    ContextRef(std::shared_ptr<T> held)  // NOLINT(google-explicit-constructor)
        : _ptr(held.get()), _held(std::move(held)) {}
    ContextRef(const ContextRef& other) : _held(other.shared()) { _ptr = _held.get(); }
    ContextRef& operator=(const ContextRef& other) {
        if (this != &other) {
            hold(other.shared());
        }
        return *this;
    }
    ContextRef& operator=(std::shared_ptr<T> held) {
        _held = std::move(held);
        _ptr = _held.get();
        _borrowed = nullptr;
        return *this;
    }
    ~ContextRef() = default;

    /// Holds a share of `kept`; holding the very pointer held already changes no count.
    void hold(const std::shared_ptr<T>& kept) {
        if (_borrowed == nullptr && _held == kept) {
            return;
        }
        _held = kept;
        _ptr = _held.get();
        _borrowed = nullptr;
    }
    /// Reads `kept` in place, without a share: the caller keeps it alive, and does not change it,
    /// until the next `hold`, `borrow` or `reset`.
    void borrow(const std::shared_ptr<T>& kept) {
        _ptr = kept.get();
        _borrowed = &kept;
        if (_held) {
            _held.reset();
        }
    }
    void reset() {
        _ptr = nullptr;
        _borrowed = nullptr;
        if (_held) {
            _held.reset();
        }
    }

    T* get() const { return _ptr; }
    T* operator->() const { return _ptr; }
    T& operator*() const { return *_ptr; }
    explicit operator bool() const { return _ptr != nullptr; }
    /// The shared pointer read, for a reader that takes a share or passes one on.
    const std::shared_ptr<T>& shared() const { return _borrowed != nullptr ? *_borrowed : _held; }
    operator const std::shared_ptr<T>&() const { return shared(); }  // NOLINT(google-explicit-constructor)

private:
    /// What is read: `_held`'s pointer, or the borrowed one's.
    T* _ptr = nullptr;
    /// Null while nothing is borrowed.
    const std::shared_ptr<T>* _borrowed = nullptr;
    std::shared_ptr<T> _held;
};

/// A rule handler's only view of the action it runs for, and its only way to act: read the
/// participants, payload and fact; write score entries into the settlement; commit commands, push
/// effects, emit facts; guard, cancel or replace the action; queue follow-ups.
///
/// Made by the resolver: one per phase (owner fields set anew before each binding with
/// `bind_borrowed_owner`, which reads the participant in the resolver's list), one per fact reacted to, one
/// without owner for the effects of a drain. Valid only during the call it is passed to; rules keep nothing
/// of it. Every operation tolerates a missing frame (it then reads defaults and files nothing), though the
/// resolver always gives one.
class RuleContext final : public RuleActionPort {
public:
    static constexpr const char* SCOPE_ACTION = ActionFrame::SCOPE_ACTION;
    static constexpr const char* SCOPE_CHAIN = ActionFrame::SCOPE_CHAIN;

    RuleContext() = default;
    RuleContext(ActionFrameRef frame, RunState* run_state = nullptr, GameplayBoard* board = nullptr);
    /// For the resolver, which serves `runtime`: its board, known as the runtime it is.
    RuleContext(ActionFrameRef frame, RunState* run_state, ActionRuntime* runtime);

    /// For the resolver, which keeps one context for the phases it dispatches: makes this one,
    /// idle since `end_phase` (or since it was made without a frame), what the constructor for
    /// `runtime` makes. Only the frame and the runtime are set: `end_phase` left the rest as a new
    /// context has it. The frame is borrowed: the caller keeps `new_frame` alive and unchanged
    /// until it calls `end_phase`.
    void begin_phase(const ActionFrameRef& new_frame, RunState* new_run_state, ActionRuntime* runtime);
    /// Lets go of what the phase left held (its frame, owner and kept answers) and makes the
    /// context again what a new one without a frame is: no answer kept for one action is ever
    /// read for the next, even one made in the same place.
    void end_phase();

    /// The context behind the port a binding's handler is given. The rule framework stores
    /// handlers of its port because it sits below the action engine; the resolver is what calls
    /// them, and it always passes a RuleContext.
    static RuleContext& of(RuleActionPort& port) {
        assert(dynamic_cast<RuleContext*>(&port) != nullptr);
        return static_cast<RuleContext&>(port);
    }
    static const RuleContext& of(const RuleActionPort& port) {
        assert(dynamic_cast<const RuleContext*>(&port) != nullptr);
        return static_cast<const RuleContext&>(port);
    }
    /// A binding handler written against the whole context.
    template <class Handler>
    static RuleHandler handler(Handler body) {
        return [body = std::move(body)](RuleActionPort& port) { body(of(port)); };
    }

    /// Borrowed from the resolver between `begin_phase` and `end_phase`, else held.
    ContextRef<ActionFrame> frame;
    /// The participant whose binding runs; none while an effect is applied. Borrowed from the
    /// resolver's participant list for the bindings it runs (`bind_borrowed_owner`), else held.
    ContextRef<ActionTarget> owner;
    /// The rule that registered the running binding; not owning: the binding holds it for the run
    /// (the resolver holds the registry, and with it the binding lists, while a phase runs).
    ItemRule* owner_rule = nullptr;
    /// That rule's index in its item's rule list; -1 when the binding names none.
    int64_t owner_rule_index = -1;
    /// Not owning; none outside a run.
    RunState* run_state = nullptr;
    /// The runtime the resolver serves (the board, or the loadout service's); not owning.
    GameplayBoard* board = nullptr;
    /// `board` as the action runtime it is, or null for a board that is none: what a cast finds,
    /// without searching the class graph on every rule's read when the resolver gave its runtime.
    ActionRuntime* action_runtime() const;
    /// The fact being reacted to; empty outside fact reactions.
    ActionPayload fact;

    /// Sets the owner fields for the next binding. The owner state is `state_item`'s slot for
    /// `rule_index` when both are given (index 0 or more), else a fresh scratch dictionary.
    /// Runs before every binding: what is already bound is left as it is, so the bindings of one
    /// participant after another cost no reference counting. The rule and the state item are held
    /// by the caller for the run (the binding, and the participant or its caller), so only the
    /// owner is shared.
    void bind_owner(const ActionTargetRef& new_owner, const std::shared_ptr<ItemRule>& rule,
                    int64_t rule_index, const ItemRef& state_item = nullptr) {
        // Holding the pointer already held changes no count.
        owner.hold(new_owner);
        _bind_rule(rule, rule_index, state_item);
    }
    /// `bind_owner` for a participant the caller keeps alive and in place while the binding runs
    /// and until the next bind or `end_phase`: the resolver's, from the frame's participant list,
    /// which no rule changes while the frame's action resolves. Bound with no reference count.
    void bind_borrowed_owner(const ActionTargetRef& participant, const std::shared_ptr<ItemRule>& rule,
                             int64_t rule_index, const ItemRef& state_item) {
        owner.borrow(participant);
        _bind_rule(rule, rule_index, state_item);
    }
    /// The owner's persistent state slot for its rule (see `bind_owner`). The reference is valid
    /// until the owner item gains state slots; do not keep it.
    eng::Dictionary& owner_state();

    // ---- Participants, payload, fact ----
    /// The first participant with that role, or none.
    ActionTargetRef target_for_role(std::string_view role) const override;
    /// The same, not shared: for a reader that keeps nothing of it past its call.
    const ActionTarget* find_target(std::string_view role) const;
    ActionTargetRef primary_peg() const;
    ActionTargetRef source_ball() const;
    /// The "source_ball" participant's item when it is a ball item, else null. Kept for the action
    /// this context serves while that participant still holds the same item: nearly every scoring
    /// rule of a hit asks, and an action's participants stay as they are while it resolves. The
    /// reference is to what the context keeps: valid until the next ask of this context, so a
    /// reader that calls out to other rules copies it.
    const std::shared_ptr<BallItem>& source_ball_item() const {
        // The kept answer is read here, without a call.
        const GameplayAction* action = frame ? frame->action.get() : nullptr;
        if (action != nullptr && action == _ball_action && _ball_index < frame->targets.size() &&
            frame->targets[_ball_index].get() == _ball_target &&
            _ball_target->item.get() == _ball_item_seen) {
            return _ball_item;
        }
        return _read_source_ball_item(action);
    }
    /// The "target_peg" participant's item as a peg item, else its peg's item; null for none. Not
    /// shared: for a reader that keeps nothing of it past its call. Kept like `source_ball_item`:
    /// the auras of every board peg ask it of each hit, most of them to learn it is none of theirs.
    const PegItem* target_peg_item_ptr() const {
        const GameplayAction* action = frame ? frame->action.get() : nullptr;
        if (action != nullptr && action == _peg_action && _peg_index < frame->targets.size() &&
            frame->targets[_peg_index].get() == _peg_target && _peg_target->item.get() == _peg_item_seen) {
            return _peg_item;
        }
        return _read_target_peg_item(action);
    }
    /// The "target_peg" participant whose item `target_peg_item_ptr` keeps, not shared, while that
    /// kept answer stands (it is then the first participant of that role); else null, and the
    /// caller looks for the participant itself.
    const ActionTarget* kept_target_peg() const {
        const GameplayAction* action = frame ? frame->action.get() : nullptr;
        if (action != nullptr && action == _peg_action && _peg_index < frame->targets.size() &&
            frame->targets[_peg_index].get() == _peg_target && _peg_target->item.get() == _peg_item_seen) {
            return _peg_target;
        }
        return nullptr;
    }
    ActionTargetRef landed_bucket() const;
    /// The action's "hit_event" when present and valid, else null. Read once per action this
    /// context serves: every rule of a hit asks, and the record of a running action stays the same.
    const HitEventRef& valid_hit() const {
        // The kept record is answered here, without a call: every rule of a hit asks, most of
        // them after the first.
        const GameplayAction* action = frame ? frame->action.get() : nullptr;
        if (action != nullptr && action == _hit_action) {
            return _hit && _hit->valid ? _hit : NO_HIT;
        }
        return _read_valid_hit(action);
    }
    /// True when the board's effects lend `tag` to `item`, which lacks it (false off the board).
    /// The last answer is kept for the action: the rules of a hit ask it of the same peg in turn,
    /// and what lends a tag (the run's relics) does not change while an action resolves.
    bool lends_tag(const Item* item, Item::Tag tag) const {
        // The kept answer is read here, without a call: the auras of every board peg ask in turn.
        const GameplayAction* action = frame ? frame->action.get() : nullptr;
        if (action != nullptr && action == _lent_action && item == _lent_item && tag == _lent_tag) {
            return _lent;
        }
        return _read_lends_tag(action, item, tag);
    }
    /// The stamp of the board's peg container (`BoardMembers::peg_container_nodes_since`), read
    /// once per action: the auras of every board peg ask it of each hit, to learn whether what they
    /// kept of the container still holds. 0, never matched, where it is not known.
    uint64_t peg_container_stamp() const {
        const GameplayAction* action = frame ? frame->action.get() : nullptr;
        if (action != nullptr && action == _container_action) {
            return _container_stamp;
        }
        return _read_peg_container_stamp(action);
    }
    /// The action's payload value, or `fallback` when absent (present as none gives none).
    ActionValue get_payload(PayloadKey key, const ActionValue& fallback = {}) const;
    ActionValue get_fact(PayloadKey key, const ActionValue& fallback = {}) const;
    /// The action's stored payload value without a copy, or null when absent or an actor that has
    /// been freed (where `get_payload` gives none). Invalidated by the next change of the payload.
    const ActionValue* find_payload(PayloadKey key) const;
    /// The frame's registry of run-wide stat modifiers; null without one.
    StatModifierRegistry* stat_registry() const override { return frame ? frame->stat_registry : nullptr; }
    /// `base_value` changed by the run's rule value store for `target_item` (else the owner's
    /// item); unchanged without a run state.
    eng::Variant resolve_rule_value(const ItemRule* rule, std::string_view value_key,
                                    const eng::Variant& base_value,
                                    const Item* target_item = nullptr) const override;
    /// The same for one real.
    double resolve_rule_real(const ItemRule* rule, std::string_view value_key, double base_value,
                             const Item* target_item = nullptr) const override;
    /// No run state, or a rule value store without modifiers.
    bool rule_values_plain() const override;

    // ---- Owner state ----
    eng::Variant get_owner_state(std::string_view key, const eng::Variant& fallback = {});
    void set_owner_state(std::string_view key, eng::Variant value);
    /// Stores (the stored value as a whole number, 0 when absent) + delta; returns it.
    int64_t bump_owner_state(std::string_view key, int64_t delta = 1);
    void clear_owner_state(std::string_view key);

    // ---- Action cache (shared by every binding of the action) ----
    bool has_action_cache(std::string_view key) const;
    ActionValue get_action_cache(std::string_view key, const ActionValue& fallback = {}) const override;
    void set_action_cache(std::string_view key, ActionValue value) override;

    // ---- Verdicts ----
    void cancel(const ActionSourceRef& source = nullptr);
    void replace_with(std::vector<GameplayActionRef> actions, const ActionSourceRef& source = nullptr);
    void guard(std::string reason, const ActionSourceRef& source = nullptr);

    // ---- Score, commands, effects, facts ----
    /// The frame's settlement; a detached empty one without a frame.
    ScoreSettlement& settlement() {
        // Inline: every scoring rule asks, some of them several times a hit.
        return frame ? *frame->settlement : _detached_settlement();
    }
    void commit_command(GameplayCommandRef command) {
        if (frame) {
            frame->enqueue_command(std::move(command));
        }
    }
    /// None is ignored.
    void push_effect(GameplayEffectRef effect);
    void add_frame_keyword_delta(const ItemRef& item, std::string_view keyword_id, int64_t amount,
                                 const ActionSourceRef& source = nullptr,
                                 eng::Vector2 feedback_position = eng::Vector2::unset(),
                                 std::string_view feedback_text = "");
    int64_t get_frame_keyword_delta(const Item* item, std::string_view keyword_id) const;
    int64_t consume_frame_keyword_delta(const Item* item, std::string_view keyword_id, int64_t amount);
    /// True when the frame already holds a "refire_ball" command for that very ball item.
    bool has_refire_command_for_ball(const Item* ball_item) const;
    /// Queues a follow-up action, made a child of this one once the after phase has run.
    void enqueue_action(GameplayActionRef action);
    /// True when the key was already used in the scope (the caller then skips its work);
    /// otherwise records it. Shares the "action" key space with binding once keys.
    bool consume_once(std::string_view key, std::string_view scope = SCOPE_ACTION) override;
    void trace(std::string_view key, const eng::Dictionary& data = {}) override;
    void emit_fact(const ActionPayload& fact);

    /// A new source for what the owner makes: its item and catalogue id, `role` (else the owner's
    /// role) and the owner rule's id.
    ActionSourceRef source_for_owner(std::string_view role = "") const;

    // ---- The rule framework's port (RuleActionPort) ----
    ActionTargetRef owner_participant() const override { return owner.shared(); }
    Item* owner_item() const override { return owner ? owner->item.get() : nullptr; }
    ItemRule* running_rule() const override { return owner_rule; }
    const std::vector<ActionTargetRef>& participants() const override;
    RunState* action_run_state() const override { return run_state; }
    /// The peg container of the runtime the resolver serves; empty for any other board.
    std::vector<PegActor*> board_peg_nodes() const override;
    void board_peg_nodes_into(std::vector<PegActor*>& out) const override;
    uint64_t board_peg_nodes_since(std::vector<PegActor*>& out, uint64_t stamp) const override;
    uint64_t board_peg_container_stamp() const override { return peg_container_stamp(); }
    uint64_t board_peg_items_stamp() const override;
    /// The frame's action, else the frame itself; null without a frame.
    const void* action_identity() const override {
        if (!frame) {
            return nullptr;
        }
        return frame->action ? static_cast<const void*>(frame->action.get())
                             : static_cast<const void*>(frame.get());
    }
    std::shared_ptr<void>* hit_score_cache_slot() override {
        return frame ? &frame->hit_score_cache : nullptr;
    }
    void add_score_entry(std::string_view lane_id, double value, ItemRef source_item, ItemRef target_item,
                         std::string_view duration, std::string_view consume_key, int64_t priority,
                         std::string_view note) override;
    void add_hit_score(double value, ItemRef source_item, ItemRef target_item) override;
    /// Straight into the settlement, in order, with no call per share.
    double add_shared_hit_scores(const std::vector<HitScoreShare>& shares, double factor,
                                 const ItemRef& target_item, double total) override;

private:
    void _bind_rule(const std::shared_ptr<ItemRule>& rule, int64_t rule_index, const ItemRef& state_item) {
        owner_rule = rule.get();
        owner_rule_index = rule_index;
        _state_item = rule_index >= 0 ? state_item.get() : nullptr;
        if (!_scratch_state.empty()) {
            _scratch_state.clear();
        }
    }

    static inline const HitEventRef NO_HIT{};
    static inline const std::shared_ptr<BallItem> NO_BALL{};
    /// An empty source for `source_for_owner` to fill, reusing one let go earlier.
    static ActionSourceRef _new_source();
    /// The settlement of a context without a frame, emptied for each ask.
    static ScoreSettlement& _detached_settlement();
    /// valid_hit for an action not read yet (or none).
    const HitEventRef& _read_valid_hit(const GameplayAction* action) const;
    /// source_ball_item, target_peg_item_ptr and lends_tag for an ask the kept answer does not cover.
    const std::shared_ptr<BallItem>& _read_source_ball_item(const GameplayAction* action) const;
    const PegItem* _read_target_peg_item(const GameplayAction* action) const;
    bool _read_lends_tag(const GameplayAction* action, const Item* item, Item::Tag tag) const;
    uint64_t _read_peg_container_stamp(const GameplayAction* action) const;

    /// Not owning; see `bind_owner`.
    Item* _state_item = nullptr;
    /// The runtime the resolver made this context for; see `action_runtime`.
    ActionRuntime* _runtime = nullptr;
    eng::Dictionary _scratch_state;
    // The answers kept for `valid_hit` and `lends_tag`, each for the action it was read from.
    mutable const GameplayAction* _hit_action = nullptr;
    mutable HitEventRef _hit;
    // The answer kept for `source_ball_item`: the action, the participant's place and record, and
    // the item it held.
    mutable const GameplayAction* _ball_action = nullptr;
    mutable size_t _ball_index = 0;
    mutable const ActionTarget* _ball_target = nullptr;
    mutable const Item* _ball_item_seen = nullptr;
    mutable std::shared_ptr<BallItem> _ball_item;
    // The answer kept for `target_peg_item_ptr`, the same way (only a peg item the participant
    // holds itself is kept: its peg's item may change under it).
    mutable const GameplayAction* _peg_action = nullptr;
    mutable size_t _peg_index = 0;
    mutable const ActionTarget* _peg_target = nullptr;
    mutable const Item* _peg_item_seen = nullptr;
    mutable const PegItem* _peg_item = nullptr;
    mutable const GameplayAction* _lent_action = nullptr;
    mutable const Item* _lent_item = nullptr;
    mutable Item::Tag _lent_tag{};
    mutable bool _lent = false;
    mutable const GameplayAction* _container_action = nullptr;
    mutable uint64_t _container_stamp = 0;
    /// The last source `source_for_owner` made, handed out again while it reads the same.
    mutable ActionSourceRef _owner_source;
};

using RuleContextRef = std::shared_ptr<RuleContext>;

}  // namespace game
