#include "game/actions/action_resolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/array.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "game/actions/action_runtime.h"
#include "game/actions/action_status.h"
#include "game/actions/board/action_frame_observer.h"
#include "game/actions/board/board_round_services.h"
#include "game/actions/command_dispatch/command_dispatcher.h"
#include "game/actions/commands/add_cash_command.h"
#include "game/actions/commands/add_score_command.h"
#include "game/actions/commands/damage_peg_command.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/commands/keyword_charge_commands.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/actions/event_record.h"
#include "game/actions/rule_context.h"
#include "game/actions/score/speed_score_settlement.h"
#include "game/core/perf_trace.h"
#include "game/core/short_number_text.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_actor.h"
#include "game/items/hit_event.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/rules/action_phase.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_type.h"
#include "game/items/run_state.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier_registry.h"
#include "game/items/stat_operation.h"

namespace game {

namespace {

/// Payload reads without copying the stored value.
template <class T>
T* payload_actor(const GameplayAction& action, PayloadKey key) {
    const ActionValue* value = action.payload.lookup(key);
    return value ? value->actor<T>() : nullptr;
}

template <class T = Item>
std::shared_ptr<T> payload_item(const GameplayAction& action, PayloadKey key) {
    const ActionValue* value = action.payload.lookup(key);
    if (!value) {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, Item>) {
        return value->item();
    } else {
        // An item of exactly that class, the common case, needs no search of the class graph.
        ItemRef item = value->item();
        const Item* raw = item.get();
        if (raw != nullptr && typeid(*raw) == typeid(T)) {
            return std::static_pointer_cast<T>(std::move(item));
        }
        return std::dynamic_pointer_cast<T>(std::move(item));
    }
}

constexpr const char* SYSTEM_OWNER = "system";
constexpr const char* PENDING_REGENERATION_REFIRE = "pending_regeneration_refire";

bool is_zero_approx(double value) {
    return std::fabs(value) < 0.00001;
}

/// The child action a lifecycle command becomes, or NONE for a command dispatched directly.
ActionType lifecycle_child_type(std::string_view command_type) {
    if (command_type == "destroy_ball") {
        return ActionType::BALL_DESTROY;
    }
    if (command_type == "destroy_peg") {
        return ActionType::PEG_DESTROY;
    }
    if (command_type == "spawn_ball") {
        return ActionType::SPAWN_BALL;
    }
    if (command_type == "transform_peg") {
        return ActionType::TRANSFORM_PEG;
    }
    if (command_type == "refire_ball") {
        return ActionType::REFIRE_BALL;
    }
    return ActionType::NONE;
}

/// `lifecycle_child_type` of the command's type. The commands a hit commits by the dozen are of
/// classes whose type names no lifecycle: one of exactly those classes is told by its class, with
/// no type name made or compared. A class derived from one may name another type, so it is asked.
[[gnu::always_inline]] inline ActionType lifecycle_child_type_of(const GameplayCommand& command) {
    // Told by the class's one description object: a class whose description lies elsewhere is
    // merely asked by name, which answers the same.
    const std::type_info* command_class = &typeid(command);
    if (command_class == &typeid(AddScoreCommand) || command_class == &typeid(EmitVfxCommand) ||
        command_class == &typeid(ModifyValueCommand) || command_class == &typeid(AddCashCommand) ||
        command_class == &typeid(DamagePegCommand)) {
        return ActionType::NONE;
    }
    return lifecycle_child_type(command.type_name());
}

std::vector<PayloadKey> lifecycle_payload_keys(ActionType child_type) {
    if (child_type == ActionType::BALL_DESTROY) {
        return {"ball", "source_ball", "source_peg", "kind"};
    }
    if (child_type == ActionType::PEG_DESTROY) {
        return {"peg", "source_ball", "source_peg", "kind"};
    }
    if (child_type == ActionType::SPAWN_BALL) {
        return {"ball_item", "is_temp"};
    }
    if (child_type == ActionType::TRANSFORM_PEG) {
        return {"peg_index", "new_peg"};
    }
    return {"ball_item"};
}

GameplayActionRef make_lifecycle_child(const GameplayCommandRef& command, ActionType child_type) {
    ActionPayload payload;
    payload.set("command", command);
    for (PayloadKey key : lifecycle_payload_keys(child_type)) {
        payload.set(key, command->get_field(key.name()));
    }
    auto source = std::make_shared<ActionSource>();
    source->item = command->source_item;
    source->catalog_id = command->source_catalog_id;
    source->rule_id = command->source_rule_id;
    return GameplayAction::make(child_type, std::move(payload), std::move(source));
}

/// The participant order of the modify phase: pass 1 takes every role not named in a later pass.
int modify_pass_of(ActionRole role) {
    if (role == ActionRole::BOARD_PEG) {
        return 2;
    }
    if (role == ActionRole::FIELD_BUCKET || role == ActionRole::LANDED_BUCKET) {
        return 3;
    }
    if (role == ActionRole::EQUIPPED_RELIC) {
        return 4;
    }
    if (role == ActionRole::TARGET_PEG || role == ActionRole::TARGET_BALL ||
        role == ActionRole::TARGET_ITEM) {
        return 5;
    }
    if (role == ActionRole::SOURCE_BALL || role == ActionRole::SOURCE_PEG ||
        role == ActionRole::SOURCE_ITEM) {
        return 6;
    }
    return 1;
}

/// A role text that names no ActionRole goes in pass 1.
int modify_pass_of(std::string_view role) {
    const std::optional<ActionRole> typed = ActionRole::from_name(role);
    return typed ? modify_pass_of(*typed) : 1;
}

/// What a binding without owner hands the context as its state item.
const ItemRef NO_STATE_ITEM;

/// What a board slot not asked about yet answers; never walked.
const RuleBindingList NOT_ASKED;

/// The first position from `at` on whose board slot has something to walk or to ask about (or
/// lies past the slots known), else `length`. Apart from its caller's loop: the walk over every
/// peg of the board then keeps all it reads in registers.
[[gnu::noinline]] size_t next_board_peg_to_ask(const uint32_t* slots, size_t at, size_t length,
                                               const RuleBindingList* const* by_slot, size_t known_slots) {
    for (; at < length; ++at) {
        const uint32_t slot = slots[at];
        if (slot >= known_slots || by_slot[slot] != nullptr) {
            break;
        }
    }
    return at;
}

/// Whether none of `unasked` (ascending) is among the `length` slots listed (ascending). A board
/// whose slots are nearly all asked about is told by a few searches; one with more left (a board
/// with many empty slots, whose slots are never listed) is walked peg by peg instead.
bool no_slot_left_to_ask(const std::vector<uint32_t>& unasked, const uint32_t* slots, size_t length) {
    static constexpr size_t MOST_SEARCHED = 8;
    if (unasked.size() > MOST_SEARCHED) {
        return false;
    }
    const uint32_t* from = slots;
    const uint32_t* const end = slots + length;
    for (const uint32_t slot : unasked) {
        from = std::lower_bound(from, end, slot);
        if (from == end) {
            return true;
        }
        if (*from == slot) {
            return false;
        }
    }
    return true;
}

/// The first position from `from` on whose slot is `slot` or past it, else `length`, in a list
/// of slots that ascends strictly. A slot lies at most as many places on as it is numbered past
/// the slot at `from`, and on a board listed without gaps exactly there: the first guess is
/// nearly always it.
[[gnu::always_inline]] inline size_t position_of_slot(const uint32_t* slots, size_t from, size_t length,
                                                      uint32_t slot) {
    if (from >= length || slots[from] >= slot) {
        return from;
    }
    const size_t furthest = std::min(length - 1, from + (slot - slots[from]));
    if (slots[furthest] == slot) {
        return furthest;
    }
    return static_cast<size_t>(std::lower_bound(slots + from, slots + furthest + 1, slot) - slots);
}

/// Whether a walk may pass over the served slot's one binding, once another of the same check
/// turned the hit away and nothing ran since (RuleTypedCall::turns_away_by_action).
bool answers_for_the_action(const RuleBinding* only) {
    return only != nullptr && only->typed_call.turns_away != nullptr &&
           only->typed_call.turns_away_by_action && only->once_key.empty();
}

std::shared_ptr<BallItem> settlement_ball_item_for_landing(const GameplayAction& action) {
    if (auto item = payload_item<BallItem>(action, "settlement_ball_item")) {
        return item;
    }
    if (auto* ball = payload_actor<BallActor>(action, "ball")) {
        return ball->item();
    }
    return payload_item<BallItem>(action, "ball_item");
}

std::string owner_label(const RuleBinding& binding) {
    if (!binding.has_owner()) {
        return std::string(SYSTEM_OWNER);
    }
    const std::shared_ptr<Item> owner = binding.owner();
    return owner ? owner->catalog_id : std::string();
}

eng::Dictionary frame_data(const ActionFrame& frame) {
    const GameplayAction& action = *frame.action;
    return eng::Dictionary{
        {"action_id", action.action_id},
        {"root_action_id", action.root_action_id},
        {"chain_depth", action.chain_depth},
        {"action_type", action.action_type},
        {"score", frame.result->score},
        {"cash_capped", frame.result->cash_capped},
        {"cash_uncapped", frame.result->cash_uncapped},
    };
}

/// Makes the resolution's frame current and restores the outer one when it ends, whichever path
/// it took. `frame` is the resolution's own handle, which outlives the scope.
class FrameScope {
public:
    FrameScope(const ActionFrameRef*& current, const ActionFrameRef& frame)
        : _current(current), _outer(current) {
        _current = &frame;
    }
    ~FrameScope() { _current = _outer; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    const ActionFrameRef*& _current;
    const ActionFrameRef* _outer;
};

}  // namespace

/// A hold on the registry a phase reads (RuleRegistry::begin_hold) with a share of it; moved on
/// to the resolver's registry of the moment when that changes, released when the phase ends.
class ActionResolver::RegistryHold {
public:
    RegistryHold() = default;
    // Inline, as `hold`: every listened phase takes and ends one.
    [[gnu::always_inline]] ~RegistryHold() {
        if (_held) {
            _held->end_hold();
        }
    }
    RegistryHold(const RegistryHold&) = delete;
    RegistryHold& operator=(const RegistryHold&) = delete;

    [[gnu::always_inline]] void hold(const RuleRegistryRef& next) {
        if (next == _held) {
            return;
        }
        if (next) {
            next->begin_hold();
        }
        // Made as a new share and swapped in, not assigned: a walk's first hold, nearly the only
        // one, then takes its share inline.
        RuleRegistryRef previous(next);
        _held.swap(previous);
        if (previous) {
            previous->end_hold();
        }
    }
    RuleRegistry* get() const { return _held.get(); }
    const RuleRegistryRef& ref() const { return _held; }

    /// The generation the walk holding it last read the registry at; its walk keeps it.
    uint64_t generation = 0;

private:
    RuleRegistryRef _held;
};

ActionResolver::ActionResolver()
    : score_breakdown_enabled(eng::ProjectSettings::get_bool(SCORE_BREAKDOWN_SETTING, false)) {}

ActionResolver::~ActionResolver() = default;

void ActionResolver::setup(ActionRuntime* runtime, RuleRegistryRef rules,
                           std::shared_ptr<CommandDispatcher> dispatcher) {
    board = runtime;
    run_state = runtime ? runtime->run_state() : nullptr;
    collector.setup(runtime, runtime);
    registry = std::move(rules);
    command_dispatcher = std::move(dispatcher);
}

void ActionResolver::set_frame_observer(ActionFrameObserver* observer, bool record_timings) {
    _observer = observer;
    _time_actions = observer && record_timings && observer->wants_action_duration();
    _time_steps = observer && record_timings && observer->wants_step_durations();
    _time_bindings = observer && record_timings && observer->wants_binding_durations();
}

// ---- Numbering ----

void ActionResolver::_assign_id(GameplayAction& action) {
    if (action.action_id == 0) {
        action.action_id = _next_id++;
    }
}

void ActionResolver::_number_root(GameplayAction& action) {
    _assign_id(action);
    action.parent_action_id = 0;
    action.root_action_id = action.action_id;
    action.chain_depth = 0;
}

void ActionResolver::_number_child(GameplayAction& action, const GameplayAction& parent) {
    _assign_id(action);
    action.parent_action_id = parent.action_id;
    action.root_action_id = parent.root_action_id;
    action.chain_depth = parent.chain_depth + 1;
}

void ActionResolver::_number_nested(GameplayAction& action) {
    // A nested resolution joins the chain of the action being resolved, one level deeper; it has
    // no parent because it is not a follow-up that the outer action queued.
    const GameplayAction& outer = *current_frame()->action;
    _assign_id(action);
    action.parent_action_id = 0;
    action.root_action_id = outer.root_action_id;
    action.chain_depth = outer.chain_depth + 1;
}

void ActionResolver::_number_immediate(GameplayAction& action) {
    if (const ActionFrameRef& current = current_frame(); current && current->action) {
        _number_nested(action);
    } else {
        _number_root(action);
    }
}

// ---- Queue and pumps ----

GameplayActionRef ActionResolver::enqueue_root(GameplayActionRef action) {
    if (!action) {
        return action;
    }
    _number_root(*action);
    _queue.enqueue(action);
    return action;
}

void ActionResolver::begin_physics_frame(int64_t frame_id) {
    const int64_t frame = frame_id >= 0 ? frame_id : (board ? board->physics_frame_counter() : 0);
    if (frame == _budget_frame) {
        return;
    }
    _budget_frame = frame;
    _actions_this_frame = 0;
}

int64_t ActionResolver::pump_budgeted(int64_t limit) {
    begin_physics_frame();
    _read_perf_tracing();
    const int64_t allowed = std::min(std::max<int64_t>(0, limit),
                                     std::max<int64_t>(0, max_actions_per_pump - _actions_this_frame));
    if (allowed == 0) {
        return 0;
    }
    const int64_t deadline =
        max_action_pump_usec > 0 ? eng::Clock::monotonic_usec() + max_action_pump_usec : -1;
    const int64_t taken = _drain(allowed, deadline);
    _actions_this_frame += taken;
    return taken;
}

int64_t ActionResolver::_drain(int64_t limit, int64_t deadline_usec) {
    int64_t taken = 0;
    while (_queue.has_pending() && taken < limit) {
        // Tested between actions only: the first action always runs, a long one may overrun.
        if (deadline_usec >= 0 && taken > 0 && eng::Clock::monotonic_usec() >= deadline_usec) {
            break;
        }
        GameplayActionRef action = _queue.pop_immediate();
        ++taken;
        // Queued actions hand their frame to nobody: unless an observer kept it, it serves the next.
        _recycle_frame(_resolve(action));
        // Nor their participants, unless someone kept the action.
        // A list that never held storage has nothing to give back: a queued hit's participants
        // are collected into its frame.
        if (action.use_count() == 1 && action->targets.capacity() != 0) {
            collector.recycle(std::move(action->targets));
        }
        _flush_participants();
    }
    return taken;
}

void ActionResolver::_read_perf_tracing() {
    _perf_tracing = PerfTrace::is_enabled();
}

void ActionResolver::_flush_participants() {
    if (command_dispatcher) {
        command_dispatcher->flush_rule_participants_changed();
    }
}

ActionFrameRef ActionResolver::resolve_now(GameplayActionRef action) {
    if (!action) {
        return nullptr;
    }
    _read_perf_tracing();
    _number_immediate(*action);
    ActionFrameRef frame = _resolve(action);
    _flush_participants();
    const int64_t drained = _drain(max_actions_per_resolve_now, -1);
    if (_queue.has_pending()) {
        _queue.clear();
        eng::Log::warning("ActionResolver", "resolve_now action budget exhausted after " +
                                                std::to_string(drained) +
                                                " follow-ups; dropping pending triggers");
    }
    _flush_participants();
    return frame;
}

ActionFrameRef ActionResolver::resolve_decision_now(GameplayActionRef action) {
    if (!action) {
        return nullptr;
    }
    _read_perf_tracing();
    _number_immediate(*action);
    ActionFrameRef frame = _resolve(action);
    _flush_participants();
    return frame;
}

ActionFrameRef ActionResolver::resolve_queued_now(const GameplayActionRef& action) {
    if (!_queue.take(action)) {
        return nullptr;
    }
    _read_perf_tracing();
    ActionFrameRef frame = _resolve(action);
    _flush_participants();
    return frame;
}

// ---- Resolving one action ----

int64_t ActionResolver::_step_clock() const {
    return _time_steps ? eng::Clock::monotonic_usec() : 0;
}

void ActionResolver::_time_step(const std::string& action_type, std::string_view step, int64_t start_usec) {
    if (_time_steps && _observer) {
        _observer->record_action_step_duration(action_type, std::string(step),
                                               eng::Clock::monotonic_usec() - start_usec);
    }
}

ActionFrameRef ActionResolver::_resolve(const GameplayActionRef& action) {
    const int64_t start = _time_actions ? eng::Clock::monotonic_usec() : 0;
    // Cleared before the record is read: what it writes back are actors it has just found alive,
    // and a key it leaves untouched reads the same cleared first or after. A queued hit then
    // carries no actor to ask about.
    action->payload.clear_freed_objects();
    const ActionValue* stored_record = action->payload.lookup("event_record");
    // A hit's record lives with its action, whose share is at hand: the record's is copied from
    // it rather than taken through the payload's weak handle.
    if (std::shared_ptr<const EventRecord> record =
            stored_record ? stored_record->object_sharing<EventRecord>(action) : nullptr) {
        static const ItemLookup no_item_lookup;
        const ItemLookup& lookup = board && board->has_database() ? _item_lookup_of_board() : no_item_lookup;
        // Handed over: the hit the record gives out first holds it from then on.
        const EventRecord& reader = *record;
        reader.hydrate_action_payload(action->payload, lookup, std::move(record));
    }
    if (BoardRoundServices* rounds = board ? board->rounds() : nullptr) {
        rounds->record_action_processed();
    }

    ActionFrameRef frame = _take_frame();
    frame->stat_registry = run_state ? &run_state->ensure_stat_modifier_registry() : nullptr;
    frame->reset(action);
    // Current through `frame` itself, which this resolution holds until it returns it.
    FrameScope scope(_current_frame, frame);
    if (trace.is_enabled()) {
        trace.record("begin", eng::Dictionary{{"action", action->describe()}});
    }

    bool planned = false;
    if (action->targets.empty()) {
        const int64_t step = _step_clock();
        // Collected straight into the frame, which alone holds them: the action keeps none.
        collector.collect_into(*action, frame->targets);
        // The collector knows every role it gave: no role text needs reading.
        const std::vector<ActionRole>& roles = collector.collected_roles();
        if (roles.size() == frame->targets.size()) {
            _plan_runs(*frame, roles);
            planned = true;
            const std::vector<uint32_t>& slots = collector.collected_board_peg_slots();
            // The board's pegs are listed in slot order, which the walk of the served slots finds
            // them by.
            assert(std::is_sorted(slots.begin(), slots.end()));
            frame->board_peg_slots.assign(slots.begin(), slots.end());
            frame->board_peg_records_version = collector.board_peg_records_version();
        }
        if (_time_steps) {
            _time_step(action->action_type, "participants", step);
        }
    }
    if (!planned && frame->planned_runs_stamp != 0) {
        // A frame taken up again may still hold an earlier action's plan.
        frame->participant_runs.clear();
        frame->modify_runs.clear();
        frame->planned_runs_stamp = 0;
    }
    {
        const int64_t step = _step_clock();
        _bind_settlement(*frame);
        if (_time_steps) {
            _time_step(action->action_type, "bind_settlement", step);
        }
    }

    if (frame->action_type_id == ActionType::BUCKET_LAND) {
        auto ball_item = settlement_ball_item_for_landing(*action);
        if (ball_item && !ball_item->bucket_score_enabled) {
            _short_path(frame);
            _notify_observer(frame, start);
            return frame;
        }
    }

    // Which of the phases below anything answers is read once for them all and again only after
    // a phase that ran: one that ran nothing changed nothing the answer was read from (between
    // two phases only the frame's phase is written and its contributions read), so the answer
    // still holds for the next.
    uint32_t listened = 0;
    bool known = _read_listened(*frame, listened);
    _dispatch_in_turn(frame, ActionPhase::BEFORE, known, listened);

    _dispatch_in_turn(frame, ActionPhase::REPLACE, known, listened);
    if (frame->has_replacement()) {
        _replaced_path(frame);
        if (trace.is_enabled()) {
            trace.record("result", eng::Dictionary{{"result", frame->result->describe()}});
        }
        _notify_observer(frame, start);
        return frame;
    }

    _dispatch_in_turn(frame, ActionPhase::GUARD, known, listened);
    if (frame->has_guard() || frame->has_cancel()) {
        _guarded_path(frame);
        _notify_observer(frame, start);
        return frame;
    }

    _dispatch_in_turn(frame, ActionPhase::MODIFY, known, listened, true);

    frame->phase = ActionPhase::RESOLVE;
    {
        const int64_t step = _step_clock();
        _settle(*frame);
        if (_time_steps) {
            _time_step(action->action_type, "settlement", step);
        }
    }

    frame->phase = ActionPhase::COMMIT;
    {
        const int64_t step = _step_clock();
        _commit_step(frame);
        if (_time_steps) {
            _time_step(action->action_type, "commit", step);
        }
    }
    _speed_score(frame);
    action->status = ActionStatus::COMMITTED;

    _after_phase(frame);
    action->status = ActionStatus::FINISHED;
    _notify_observer(frame, start);
    return frame;
}

ActionFrameRef ActionResolver::_new_frame() {
    return std::make_shared<ActionFrame>();
}

const ItemLookup& ActionResolver::_item_lookup_of_board() {
    // Made again only for another runtime: the lookup holds nothing but the runtime it asks.
    if (_item_lookup_board != board) {
        _item_lookup = [runtime = board](std::string_view id) { return runtime->find_item_by_id(id); };
        _item_lookup_board = board;
    }
    return _item_lookup;
}

inline void ActionResolver::_recycle_frame(ActionFrameRef&& frame) {
    if (!frame || frame.use_count() != 1 || _spare_frames.size() >= MAX_SPARE_FRAMES) {
        return;
    }
    // Released now, not when it is taken up again: the action's items, commands and participants
    // must not live on in a frame kept aside. The participant list goes back to the collector,
    // whose next collection writes over it in place.
    collector.keep_list(frame->targets);
    frame->release_for_reuse();
    _spare_frames.push_back(std::move(frame));
}

inline void ActionResolver::_bind_settlement(ActionFrame& frame) {
    const GameplayAction& action = *frame.action;
    const ActionType type = frame.action_type_id.value_or(ActionType::NONE);
    if (type == ActionType::PEG_HIT || type == ActionType::PEG_HIT_INVALID) {
        std::shared_ptr<PegItem> peg_item;
        if (auto* peg = payload_actor<PegActor>(action, "peg")) {
            peg_item = peg->peg_item();
        } else {
            peg_item = payload_item<PegItem>(action, "peg_item");
        }
        // Asked for only when it is there: nearly every hit names its ball's item alone.
        std::shared_ptr<BallItem> ball_item;
        if (action.payload.lookup("settlement_ball_item") != nullptr) {
            ball_item = payload_item<BallItem>(action, "settlement_ball_item");
        }
        if (!ball_item) {
            ball_item = payload_item<BallItem>(action, "ball_item");
        }
        if (!ball_item) {
            if (auto* ball = payload_actor<BallActor>(action, "ball")) {
                ball_item = ball->item();
            }
        }
        frame.settlement->bind_peg_hit(std::move(peg_item), std::move(ball_item), frame.stat_registry);
    } else if (type == ActionType::BUCKET_LAND) {
        frame.settlement->bind_bucket_land(settlement_ball_item_for_landing(action), frame.stat_registry);
    } else if (type == ActionType::DESTROY_GROWTH) {
        frame.settlement->bind_destroy_growth(frame.stat_registry);
    }
}

// Inlined where it is called, the one place: every action asks, and nearly always the roles are
// the last plan's.
[[gnu::always_inline]] inline void ActionResolver::_plan_runs(ActionFrame& frame,
                                                              const std::vector<ActionRole>& roles) {
    static_assert(sizeof(ActionRole) == 1 && std::is_trivially_copyable_v<ActionRole>);
    const size_t count = roles.size();
    const bool same_roles = count == _planned_roles.size() &&
                            (count == 0 || std::memcmp(roles.data(), _planned_roles.data(), count) == 0);
    if (!same_roles || frame.planned_runs_stamp != _plan_stamp) {
        _plan_runs_anew(frame, roles, same_roles);
    }
}

void ActionResolver::_plan_runs_anew(ActionFrame& frame, const std::vector<ActionRole>& roles,
                                     bool same_roles) {
    if (!same_roles) {
        _plan_roles(roles);
    }
    if (frame.planned_runs_stamp != _plan_stamp) {
        frame.participant_runs.assign(_planned_runs.begin(), _planned_runs.end());
        frame.modify_runs.assign(_planned_modify_runs.begin(), _planned_modify_runs.end());
        frame.planned_runs_stamp = _plan_stamp;
    }
}

void ActionResolver::_plan_roles(const std::vector<ActionRole>& roles) {
    const size_t count = roles.size();
    // The collector lists each role's participants together, so a list holds a handful of
    // runs, and a role's pass is found once per run.
    std::vector<ActionFrame::ParticipantRun>& runs = _planned_runs;
    runs.clear();
    for (size_t first = 0; first < count;) {
        const ActionRole role = roles[first];
        size_t end = first + 1;
        while (end < count && roles[end] == role) {
            ++end;
        }
        runs.push_back(
            {static_cast<uint32_t>(first), static_cast<uint32_t>(end), role, modify_pass_of(role)});
        first = end;
    }
    // One role is one pass, so ordering whole runs by pass keeps position order within a
    // pass; stable, and a handful of runs.
    _planned_modify_runs = runs;
    std::stable_sort(_planned_modify_runs.begin(), _planned_modify_runs.end(),
                     [](const ActionFrame::ParticipantRun& a, const ActionFrame::ParticipantRun& b) {
                         return a.modify_pass < b.modify_pass;
                     });
    _planned_roles.assign(roles.begin(), roles.end());
    ++_plan_stamp;
}

ActionResolver::BoardPegAnswers& ActionResolver::_board_peg_answers_for(ActionType type, ActionPhase phase,
                                                                        uint64_t generation,
                                                                        uint64_t records_version,
                                                                        size_t slots) {
    BoardPegAnswers* entry = nullptr;
    for (BoardPegAnswers& candidate : _board_peg_answers) {
        if (candidate.fill != 0 && candidate.type == type && candidate.phase == phase) {
            entry = &candidate;
            break;
        }
    }
    if (entry != nullptr && entry->generation == generation && entry->records_version == records_version &&
        entry->by_slot.size() >= slots) {
        return *entry;
    }
    if (entry == nullptr) {
        entry = &_board_peg_answers[_next_board_peg_answers];
        _next_board_peg_answers = (_next_board_peg_answers + 1) % _board_peg_answers.size();
    }
    entry->type = type;
    entry->phase = phase;
    entry->generation = generation;
    entry->records_version = records_version;
    entry->fill = ++_board_peg_answer_fills;
    entry->by_slot.assign(slots, &NOT_ASKED);
    entry->served_slots.clear();
    entry->unasked_slots.resize(slots);
    std::iota(entry->unasked_slots.begin(), entry->unasked_slots.end(), uint32_t{0});
    ++entry->asked;
    return *entry;
}

void ActionResolver::BoardPegAnswers::record_answer(uint32_t slot, const RuleBindingList* listed) {
    by_slot[slot] = listed;
    ++asked;
    const auto waiting = std::lower_bound(unasked_slots.begin(), unasked_slots.end(), slot);
    if (waiting != unasked_slots.end() && *waiting == slot) {
        unasked_slots.erase(waiting);
    }
    if (listed != nullptr) {
        const auto place = std::lower_bound(served_slots.begin(), served_slots.end(), slot);
        if (place == served_slots.end() || *place != slot) {
            served_slots.insert(place, slot);
        }
    }
}

bool ActionResolver::_learn_listened(const ActionFrame& frame, ActionPhase phase) {
    RuleRegistry* rules = registry.get();
    if (rules == nullptr) {
        return false;
    }
    if (!frame.action_type_id) {
        const std::string& type = frame.action->action_type;
        return rules->has_bindings_for_action(type) && !rules->bindings_for(type, phase, "")->empty();
    }
    const ActionType type = *frame.action_type_id;
    ListenedPhases& known = _listened_phases[type.index()];
    if (known.generation != rules->generation()) {
        static constexpr std::array<ActionPhase, 8> PHASES{
            ActionPhase::INTENT, ActionPhase::BEFORE,  ActionPhase::REPLACE, ActionPhase::GUARD,
            ActionPhase::MODIFY, ActionPhase::RESOLVE, ActionPhase::COMMIT,  ActionPhase::AFTER};
        static_assert(ActionPhase::COUNT == PHASES.size() + 1 && ActionPhase::COUNT <= 32);
        known.generation = rules->generation();
        known.phases = 0;
        if (rules->has_bindings_for_action(type)) {
            for (const ActionPhase each : PHASES) {
                if (rules->has_bindings_for(type, each)) {
                    known.phases |= uint32_t{1} << each.index();
                }
            }
        }
    }
    return (known.phases & (uint32_t{1} << phase.index())) != 0;
}

const ActionFrame::ParticipantRole& ActionResolver::_role_of(ActionFrame& frame, size_t index) {
    if (frame.participant_roles.size() <= index) {
        frame.participant_roles.resize(frame.targets.size() > index ? frame.targets.size() : index + 1);
    }
    ActionFrame::ParticipantRole& known = frame.participant_roles[index];
    const ActionTarget* participant = frame.targets[index].get();
    if (known.target != participant) {
        known.target = participant;
        const std::optional<ActionRole> role = participant ? participant->typed_role() : std::nullopt;
        known.typed = role.has_value();
        known.role = role.value_or(ActionRole::ANY);
        known.modify_pass = role ? modify_pass_of(*role) : 1;
    }
    return known;
}

void ActionResolver::_run_phase(const ActionFrameRef& frame, ActionPhase phase, bool listened) {
    const int64_t step = _step_clock();
    const size_t first_contribution = frame->contributions.size();
    if (listened) {
        _dispatch_listened_phase(frame, phase);
    }
    if (trace.is_enabled()) {
        _trace_phase(*frame, phase, first_contribution);
    }
    if (_time_steps) {
        _time_step(frame->action->action_type, phase, step);
    }
}

// Inlined where it is called, the one place: every listened phase passes through it.
[[gnu::always_inline]] inline void ActionResolver::_dispatch_listened_phase(const ActionFrameRef& frame,
                                                                            ActionPhase phase) {
    if (_phase_context_taken) {
        // A dispatch nested in a binding of another: the kept context is that one's.
        RuleContext context(frame, run_state, board);
        _dispatch_listened_phase_with(frame, phase, context);
        return;
    }
    if (!_phase_context) {
        _phase_context = std::make_unique<RuleContext>();
    }
    // The kept context is set up as a new one for the phase, and made idle again however the
    // phase ends: nothing of one phase is read in the next.
    struct TakenContext {
        ActionResolver& resolver;
        RuleContext& context;
        ~TakenContext() {
            context.end_phase();
            resolver._phase_context_taken = false;
        }
    };
    RuleContext& context = *_phase_context;
    _phase_context_taken = true;
    const TakenContext taken{*this, context};
    context.begin_phase(frame, run_state, board);
    _dispatch_listened_phase_with(frame, phase, context);
}

// Inlined in both places it is called from: it is every listened phase's.
[[gnu::always_inline]] inline void ActionResolver::_dispatch_listened_phase_with(const ActionFrameRef& frame,
                                                                                 ActionPhase phase,
                                                                                 RuleContext& context) {
    // The registry the bindings are read from, held for the phase: its lists then stay alive
    // while their bindings run, whatever a nested resolution does to it (rebuild it, or replace
    // it and drop the last share of it), so no list needs a share of its own. A kept walk that
    // hands over to the full one hands its hold over too: what it set aside lives to the end of
    // the phase, as it would in a full walk.
    RegistryHold held;
    WalkResume resume;
    if (const KeptWalk* kept = _kept_walk_for(*frame, phase)) {
        if (_walk_kept(*kept, frame, phase, context, held, resume)) {
            return;
        }
    }
    _walk_phase(frame, phase, context, held, resume);
}

const ActionResolver::KeptWalk* ActionResolver::_kept_walk_for(const ActionFrame& frame,
                                                               ActionPhase phase) const {
    const RuleRegistry* rules = registry.get();
    if (rules == nullptr || !frame.action_type_id || frame.planned_runs_stamp == 0) {
        return nullptr;
    }
    const uint64_t generation = rules->generation();
    const ActionType type = *frame.action_type_id;
    for (const KeptWalk& kept : _kept_walks) {
        if (kept.generation != generation || kept.type != type || kept.phase != phase) {
            continue;
        }
        if (kept.plan_stamp != frame.planned_runs_stamp || kept.participants != frame.targets.size() ||
            kept.records_version != frame.board_peg_records_version) {
            return nullptr;
        }
        for (const uint32_t board_step : kept.board_steps) {
            const KeptWalk::Step& step = kept.steps[board_step];
            // The hit peg is left out of the list, so the slots listed differ from hit to hit: each
            // must have its answer. A slot never listed (an empty one) is never asked about.
            const BoardPegAnswers& answers = *step.board;
            const std::vector<uint32_t>& slots = frame.board_peg_slots;
            if (answers.fill != step.board_fill || answers.asked != step.board_asked ||
                slots.size() != step.end - step.first || slots.empty() ||
                slots.back() >= answers.by_slot.size() ||
                !no_slot_left_to_ask(answers.unasked_slots, slots.data(), slots.size())) {
                return nullptr;
            }
        }
        return &kept;
    }
    return nullptr;
}

void ActionResolver::_keep_walk(
    const ActionFrame& frame, ActionPhase phase, uint64_t generation,
    const std::array<const RuleRegistry::ServingIndex*, ActionRole::COUNT>& indexes) {
    const ActionType type = *frame.action_type_id;
    KeptWalk* kept = nullptr;
    for (KeptWalk& candidate : _kept_walks) {
        if (candidate.generation != 0 && candidate.type == type && candidate.phase == phase) {
            kept = &candidate;
            break;
        }
    }
    if (kept == nullptr) {
        kept = &_kept_walks[_next_kept_walk];
        _next_kept_walk = (_next_kept_walk + 1) % _kept_walks.size();
    }
    // Unusable until it is whole.
    kept->generation = 0;
    kept->steps.clear();
    kept->served.clear();
    kept->answers.clear();
    kept->members.clear();
    kept->board_steps.clear();
    kept->hit_indexes.clear();
    const std::vector<ActionFrame::ParticipantRun>& runs =
        phase == ActionPhase::MODIFY ? frame.modify_runs : frame.participant_runs;
    for (size_t r = 0; r < runs.size(); ++r) {
        const ActionFrame::ParticipantRun span = runs[r];
        const RuleRegistry::ServingIndex* serving = indexes[span.role.index()];
        if (serving == nullptr) {
            return;
        }
        if (serving->serves_nobody()) {
            continue;
        }
        KeptWalk::Step step;
        step.serving = serving;
        step.run = static_cast<uint32_t>(r);
        step.first = span.first;
        step.end = span.end;
        const size_t length = span.end - span.first;
        if (span.role == ActionRole::BOARD_PEG && frame.board_peg_records_version != 0 &&
            frame.board_peg_slots.size() == length && length != 0) {
            const BoardPegAnswers* answers = nullptr;
            for (const BoardPegAnswers& candidate : _board_peg_answers) {
                if (candidate.fill != 0 && candidate.type == type && candidate.phase == phase) {
                    answers = &candidate;
                    break;
                }
            }
            if (answers == nullptr || answers->generation != generation ||
                answers->records_version != frame.board_peg_records_version ||
                frame.board_peg_slots.back() >= answers->by_slot.size() ||
                !no_slot_left_to_ask(answers->unasked_slots, frame.board_peg_slots.data(), length)) {
                return;
            }
            step.board = answers;
            step.board_fill = answers->fill;
            step.board_asked = answers->asked;
            step.first_served = static_cast<uint32_t>(kept->served.size());
            for (const uint32_t slot : answers->served_slots) {
                const RuleBindingList* listed = answers->by_slot[slot];
                const RuleBinding* only = listed->size() == 1 ? (*listed)[0].get() : nullptr;
                uint32_t told = KeptWalk::NO_ANSWERS;
                if (only != nullptr && only->typed_call.answering_pegs != nullptr &&
                    only->typed_call.hit_standing != nullptr && only->typed_call.turns_away != nullptr &&
                    only->once_key.empty()) {
                    told = static_cast<uint32_t>(kept->answers.size());
                    kept->answers.emplace_back();
                    if (step.told_count++ == 0) {
                        step.standing_of = only->typed_call.hit_standing;
                    }
                }
                kept->served.push_back({slot, told, only, listed});
            }
            step.served_count = static_cast<uint32_t>(kept->served.size()) - step.first_served;
            KeptWalk::mark_same_checks(kept->served.data() + step.first_served, step.served_count);
            kept->board_steps.push_back(static_cast<uint32_t>(kept->steps.size()));
        } else {
            step.first_served = static_cast<uint32_t>(kept->members.size());
            kept->members.resize(kept->members.size() + length);
        }
        kept->steps.push_back(step);
    }
    kept->hit_indexes.resize(kept->steps.size());
    kept->type = type;
    kept->phase = phase;
    kept->plan_stamp = frame.planned_runs_stamp;
    kept->records_version = frame.board_peg_records_version;
    kept->participants = frame.targets.size();
    kept->generation = generation;
}

// Bindings are never edited once registered, so the marks hold while the walk's generation does.
void ActionResolver::KeptWalk::mark_same_checks(Served* served, uint32_t count) {
    if (count > 64) {
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (!answers_for_the_action(served[i].only) || served[i].same_check != 0) {
            continue;
        }
        const auto check = served[i].only->typed_call.turns_away;
        uint64_t same = 0;
        for (uint32_t k = i; k < count; ++k) {
            if (answers_for_the_action(served[k].only) && served[k].only->typed_call.turns_away == check) {
                same |= uint64_t{1} << k;
            }
        }
        for (uint32_t k = i; k < count; ++k) {
            if (((same >> k) & 1U) != 0) {
                served[k].same_check = same;
            }
        }
    }
}

bool ActionResolver::KeptWalk::index_hits(size_t at, uint64_t standing) const {
    const Step& step = steps[at];
    HitIndex& index = hit_indexes[at];
    index.standing = 0;
    if (step.served_count > 64) {
        return false;
    }
    uint64_t always = 0;
    uint64_t told_bits = 0;
    uint64_t without_id = 0;
    size_t ids = 0;
    for (uint32_t i = 0; i < step.served_count; ++i) {
        const Served& entry = served[step.first_served + i];
        const uint64_t bit = uint64_t{1} << i;
        if (entry.answers == NO_ANSWERS || entry.only->typed_call.hit_standing != step.standing_of) {
            always |= bit;
            continue;
        }
        const Answers& told = answers[entry.answers];
        if (told.standing != standing) {
            // Not read at this standing yet: the walk asks slot by slot until it is.
            return false;
        }
        if (!told.usable) {
            always |= bit;
            continue;
        }
        told_bits |= bit;
        ids += told.pegs.count;
    }
    size_t places = 8;
    unsigned shift = 61;
    while (places < 2 * ids) {
        places *= 2;
        --shift;
    }
    index.by_peg.assign(places, {0, 0});
    index.shift = shift;
    const size_t last = places - 1;
    for (uint32_t i = 0; i < step.served_count; ++i) {
        const uint64_t bit = uint64_t{1} << i;
        if ((told_bits & bit) == 0) {
            continue;
        }
        const Answers& told = answers[served[step.first_served + i].answers];
        for (uint32_t k = 0; k < told.pegs.count; ++k) {
            const int64_t id = told.pegs.ids[k].to_int();
            if (id == 0) {
                without_id |= bit;
                continue;
            }
            for (size_t place = index.place_of(id);; place = (place + 1) & last) {
                std::pair<int64_t, uint64_t>& known = index.by_peg[place];
                if (known.first == 0 || known.first == id) {
                    known.first = id;
                    known.second |= bit;
                    break;
                }
            }
        }
    }
    index.always = always;
    index.told = told_bits;
    index.without_id = without_id;
    index.standing = standing;
    return true;
}

bool ActionResolver::_walk_kept(const KeptWalk& kept, const ActionFrameRef& frame, ActionPhase phase,
                                RuleContext& context, RegistryHold& held, WalkResume& resume) {
    held.hold(registry);
    held.generation = kept.generation;
    RuleRegistry* const rules = held.get();
    const uint64_t generation = kept.generation;
    // Only a run can change what the walk reads (a nested dispatch, which counts itself here, or
    // a change of the registry): once one has, the full walk goes on from the next participant.
    const uint64_t dispatch = ++_listened_dispatches;
    const auto settled = [&]() __attribute__((always_inline)) {
        return _listened_dispatches == dispatch && registry.get() == rules &&
               rules->generation() == generation;
    };
    const std::vector<ActionTargetRef>& participants = frame->targets;
    // Counted once: the walk hands over before it would read a walk kept anew in this one's place.
    const size_t steps = kept.steps.size();
    for (size_t s = 0; s < steps; ++s) {
        // Read in place: only a nested dispatch keeps a walk anew, and the walk hands over as soon
        // as one has run, from where the step began (kept aside for that).
        const KeptWalk::Step& step = kept.steps[s];
        const size_t step_run = step.run;
        const size_t step_first = step.first;
        if (step.board == nullptr) {
            KeptWalk::MemberAnswer* known = kept.members.data() + step.first_served;
            for (size_t index = step.first; index < step.end; ++index) {
                const ActionTargetRef& member = participants[index];
                if (!member || !member->item) {
                    continue;
                }
                // Action after action the same items stand in these places (the ball, the relics):
                // what the index answered an address stands while the walk does (`MemberAnswer`).
                // Written before anything runs, and not read after: a nested dispatch may keep
                // another walk in this one's place.
                KeptWalk::MemberAnswer& answer = known[index - step.first];
                const Item* item = member->item.get();
                if (answer.item != item) {
                    answer.item = item;
                    answer.listed = step.serving->serving(item).get();
                }
                const RuleBindingList& listed = *answer.listed;
                if (listed.empty()) {
                    continue;
                }
                _run_listed(context, frame, member, listed, phase);
                if (!settled()) {
                    resume = {step_run, index + 1, true};
                    return false;
                }
            }
            continue;
        }
        // The served slots and the list's slots both ascend: each served peg is found a step or
        // two on from the last, and no other peg is passed over.
        const uint32_t* slots = frame->board_peg_slots.data();
        const size_t length = step.end - step.first;
        const ActionTargetRef* members = participants.data() + step.first;
        const KeptWalk::Served* served = kept.served.data() + step.first_served;
        size_t from = 0;
        // The check whose "turned away" answers for the whole action: it stands while nothing runs.
        decltype(RuleTypedCall::turns_away) turned_away_by = nullptr;
        // The same, as the served slots of that check (`Served::same_check`): the index passes
        // over them without looking at each.
        uint64_t passed_over = 0;
        // The standing of what the served pegs' answers are read from, and the peg hit, as the check
        // `standing_of` told them: read at the first that asks, and again after anything ran.
        decltype(RuleTypedCall::hit_standing) standing_of = nullptr;
        uint64_t standing = 0;
        eng::ObjectId hit_peg;
        // The slots to visit, by the step's hit index, while it holds: those that may take the hit
        // and those that do not tell. Until something runs: then each slot is asked again.
        uint64_t visits = 0;
        bool indexed = false;
        if (step.told_count != 0 && !_time_bindings) {
            standing_of = step.standing_of;
            standing = standing_of(context, hit_peg);
            if (standing != 0 && (kept.hit_indexes[s].standing == standing || kept.index_hits(s, standing))) {
                visits = kept.hit_indexes[s].visits(hit_peg);
                indexed = true;
            }
        }
        for (size_t next = 0; next < step.served_count && from < length; ++next) {
            if (indexed) {
                // Straight on to the next slot the index lets through: the check of each slot
                // passed over would turn the hit away (the peg hit is none of those it takes,
                // read from the board as it stands), so nothing of it runs. An index is made for
                // at most 64 slots, and lets through none past the step's last.
                const uint64_t ahead = (visits & ~passed_over) >> next;
                if (ahead == 0) {
                    break;
                }
                next += static_cast<size_t>(std::countr_zero(ahead));
            }
            // Copied: a nested dispatch may keep another walk in this one's place.
            const KeptWalk::Served entry = served[next];
            if (turned_away_by != nullptr && entry.only != nullptr &&
                entry.only->typed_call.turns_away == turned_away_by &&
                entry.only->typed_call.turns_away_by_action && entry.only->once_key.empty() &&
                !_time_bindings) {
                // Its check answers for the whole action and nothing ran since: the peg, with or
                // without an item, runs nothing of it. The next slot is looked for from the last.
                continue;
            }
            KeptWalk::Answers* told = nullptr;
            if (!indexed && entry.answers != KeptWalk::NO_ANSWERS && !_time_bindings) {
                const RuleTypedCall& typed = entry.only->typed_call;
                if (standing_of != typed.hit_standing) {
                    standing_of = typed.hit_standing;
                    standing = standing_of(context, hit_peg);
                }
                if (standing != 0) {
                    told = &kept.answers[entry.answers];
                    if (told->standing == standing && told->usable && !told->pegs.takes(hit_peg)) {
                        // Its check would turn the hit away: the peg hit is none of those it takes,
                        // read from the board as it stands. Nothing of it runs.
                        continue;
                    }
                }
            }
            from = position_of_slot(slots, from, length, entry.slot);
            if (from == length || slots[from] != entry.slot) {
                continue;
            }
            const ActionTargetRef& member = members[from++];
            if (!member || !member->item) {
                continue;
            }
            if (entry.only != nullptr) {
                const RuleBinding& binding = *entry.only;
                if (!binding.serves_item(member->item.get())) {
                    continue;
                }
                if (told != nullptr && (told->standing != standing || told->participant != member.get())) {
                    // First seen at this standing: its pegs are read once, before anything of it runs.
                    const RuleTypedCall& typed = binding.typed_call;
                    told->participant = member.get();
                    told->standing = standing;
                    told->usable = typed.answering_pegs(typed.rule, context, *member, told->pegs) == standing;
                    if (told->usable && !told->pegs.takes(hit_peg)) {
                        continue;
                    }
                }
                // A rule that turned the peg away ran nothing: what the walk reads stands.
                bool ran = _run_binding(context, frame, binding, member, phase);
                if (!frame->effects.empty() || !frame->fact_queue.empty()) {
                    _drain_effects_and_facts(frame);
                    ran = true;
                }
                if (!ran) {
                    const RuleTypedCall& typed = binding.typed_call;
                    if (typed.turns_away_by_action && binding.once_key.empty() && !_time_bindings) {
                        turned_away_by = typed.turns_away;
                        passed_over = entry.same_check;
                    }
                    continue;
                }
                turned_away_by = nullptr;
                passed_over = 0;
            } else {
                _run_listed(context, frame, member, *entry.listed, phase);
                turned_away_by = nullptr;
                passed_over = 0;
            }
            if (!settled()) {
                resume = {step_run, step_first + from, false};
                return false;
            }
            // What ran may have changed the board: the standing is read again, at once while the
            // index has slots left to tell apart.
            standing_of = nullptr;
            if (indexed) {
                indexed = false;
                const KeptWalk::HitIndex& index = kept.hit_indexes[s];
                if ((index.told >> next) > 1) {
                    eng::ObjectId now_hit;
                    standing_of = step.standing_of;
                    standing = standing_of(context, now_hit);
                    if (standing == index.standing) {
                        if (!(now_hit == hit_peg)) {
                            visits = index.visits(now_hit);
                        }
                        indexed = true;
                    }
                    hit_peg = now_hit;
                }
            }
        }
    }
    return true;
}

void ActionResolver::_walk_phase(const ActionFrameRef& frame, ActionPhase phase, RuleContext& context,
                                 RegistryHold& held, const WalkResume& resume) {
    const std::string& type = frame->action->action_type;
    const std::optional<ActionType> type_id = frame->action_type_id;
    // Read in place throughout: a rule never changes the list, and a nested resolution has a
    // frame of its own, so the list and every participant in it stay as they are until the action
    // is done.
    const std::vector<ActionTargetRef>& participants = frame->targets;
    // Each role's index is looked up once, while the held registry is at the same generation; the
    // next participant after a change reads the new one.
    uint64_t& held_generation = held.generation;
    // Set by the first `refresh` that finds a registry, else below.
    std::array<const RuleRegistry::ServingIndex*, ActionRole::COUNT> indexes{};
    // The registry as the next participant sees it; read again after every run, which alone can
    // change it (through a nested resolution) between two participants.
    RuleRegistry* current = nullptr;
    // Moves on whenever the indexes are dropped: what was read from them no longer holds.
    uint64_t epoch = 0;
    // Whether this walk found indexes the kept ones lack, or dropped them.
    bool learnt = false;
    const auto refresh = [&]() __attribute__((always_inline)) {
        current = registry.get();
        if (current != nullptr && (current != held.get() || current->generation() != held_generation)) {
            held.hold(registry);
            held_generation = current->generation();
            indexes.fill(nullptr);
            ++epoch;
            learnt = true;
        }
    };
    // A nested dispatch is the only writer of the board-peg answers and the kept indexes besides
    // this one, and a run is the only way to one: a walk that finds the count where it left it,
    // and the registry as it held it, reads on from what it had read.
    const uint64_t dispatch = ++_listened_dispatches;
    const auto settled = [&]() __attribute__((always_inline)) {
        return _listened_dispatches == dispatch && registry.get() == current &&
               (current == nullptr || current->generation() == held_generation);
    };
    // Runs what of `bindings` serves the participant. Inlined where it is called: a call costs
    // about as much as the loop it makes, once for every served participant.
    const auto run = [&](const ActionTargetRef& participant, const RuleBindingList& bindings)
        __attribute__((always_inline)) {
        _run_listed(context, frame, participant, bindings, phase);
    };
    // Visits the participant at `index` in `role`. Most participants of an action have nothing
    // bound for their role in a phase: they are told apart by the role's index, and only the
    // bindings that may serve the participant's item are walked: the same ones, in the same
    // order, that a walk of the role's whole list would run.
    const auto visit_in_role = [&](size_t index, ActionRole role) {
        const ActionTargetRef& participant = participants[index];
        const ActionTarget* seen = participant.get();
        if (seen == nullptr || !seen->item || current == nullptr) {
            return;
        }
        const RuleRegistry::ServingIndex*& known = indexes[role.index()];
        if (known == nullptr) {
            known = &current->serving_index(*type_id, phase, role);
            learnt = true;
        }
        const RuleBindingList& listed = *known->serving(seen->item.get());
        if (!listed.empty()) {
            run(participant, listed);
            refresh();
        }
    };
    // The same for a participant whose role is read from the frame (or its text).
    const auto visit = [&](size_t index) {
        if (index >= participants.size()) {
            return;
        }
        const ActionTarget* seen = participants[index].get();
        if (seen == nullptr || !seen->item || current == nullptr) {
            return;
        }
        const ActionFrame::ParticipantRole& role =
            index < frame->participant_roles.size() && frame->participant_roles[index].target == seen
                ? frame->participant_roles[index]
                : _role_of(*frame, index);
        if (!type_id || !role.typed) {
            const RuleBindingListRef listed = current->bindings_for(type, phase, seen->role);
            run(participants[index], *listed);
            refresh();
            return;
        }
        visit_in_role(index, role.role);
    };
    // The runs were planned for this very list; a run whose role nothing serves in this phase is
    // passed over whole.
    const std::vector<ActionFrame::ParticipantRun>& runs =
        phase == ActionPhase::MODIFY ? frame->modify_runs : frame->participant_runs;
    const bool planned = !runs.empty() && frame->participant_runs.back().end == participants.size();
    refresh();
    if (current == nullptr) {
        indexes.fill(nullptr);
    } else if (type_id) {
        if (const KeptServingIndexes* kept = _kept_serving_indexes_for(*type_id, phase);
            kept != nullptr && kept->generation == held_generation) {
            indexes = kept->by_role;
            learnt = false;
        }
    }
    // What this dispatch learnt of the indexes is kept for the next one, while it is of the
    // registry at the generation the walk ends with.
    struct KeepIndexes {
        ActionResolver& resolver;
        const std::optional<ActionType>& type_id;
        ActionPhase phase;
        RuleRegistry* const& current;
        const RegistryHold& held;
        const uint64_t& held_generation;
        const std::array<const RuleRegistry::ServingIndex*, ActionRole::COUNT>& indexes;
        const bool& learnt;
        uint64_t dispatch;
        ~KeepIndexes() {
            if (!type_id || current == nullptr || current != held.get() ||
                current->generation() != held_generation) {
                return;
            }
            if (!learnt && resolver._listened_dispatches == dispatch) {
                // Read from the kept entry and nothing added: it holds them already.
                return;
            }
            KeptServingIndexes* kept = resolver._kept_serving_indexes_for(*type_id, phase);
            if (kept == nullptr) {
                kept = &resolver._kept_serving_indexes[resolver._next_kept_serving_indexes];
                resolver._next_kept_serving_indexes =
                    (resolver._next_kept_serving_indexes + 1) % resolver._kept_serving_indexes.size();
            }
            kept->type = *type_id;
            kept->phase = phase;
            kept->generation = held_generation;
            kept->by_role = indexes;
        }
    };
    const KeepIndexes keep_indexes{*this,           type_id, phase,  current, held,
                                   held_generation, indexes, learnt, dispatch};
    const bool resumed = resume.run != SIZE_MAX;
    if (planned) {
        for (size_t r = resumed ? resume.run : 0; r < runs.size(); ++r) {
            const ActionFrame::ParticipantRun span = runs[r];
            if (resumed && r == resume.run) {
                // The rest of the run a kept walk left, as its own walk would have gone on.
                for (size_t index = resume.at; index < span.end; ++index) {
                    if (resume.by_role) {
                        visit_in_role(index, span.role);
                    } else {
                        visit(index);
                    }
                }
                continue;
            }
            const size_t length = span.end - span.first;
            if (!type_id || current == nullptr) {
                for (size_t index = span.first; index < span.end; ++index) {
                    visit(index);
                }
                continue;
            }
            const RuleRegistry::ServingIndex*& known = indexes[span.role.index()];
            if (known == nullptr) {
                known = &current->serving_index(*type_id, phase, span.role);
                learnt = true;
            }
            if (known->serves_nobody()) {
                continue;
            }
            if (span.role != ActionRole::BOARD_PEG || frame->board_peg_records_version == 0 ||
                frame->board_peg_slots.size() != length) {
                for (size_t index = span.first; index < span.end; ++index) {
                    visit_in_role(index, span.role);
                }
                continue;
            }
            // The board's pegs are the same records action after action: what may serve each
            // slot is asked once and kept with the slot, and a peg nothing serves costs a load.
            const RuleRegistry::ServingIndex* serving = known;
            const uint32_t* slots = frame->board_peg_slots.data();
            const ActionTargetRef* members = participants.data() + span.first;
            BoardPegAnswers& answers =
                _board_peg_answers_for(*type_id, phase, held_generation, frame->board_peg_records_version,
                                       frame->board_peg_slots.back() + 1);
            const uint64_t fill = answers.fill;
            const uint64_t epoch_at_start = epoch;
            if (no_slot_left_to_ask(answers.unasked_slots, slots, length)) {
                // Every slot of the list has its answer: the served ones are found in the list
                // (both ascending) and visited in its order, and no other peg is passed over.
                // Only a run can change the answers (through a nested dispatch) or the registry,
                // so what is read of them is read once, and looked at again after a run.
                const uint32_t* served = answers.served_slots.data();
                const size_t served_count = answers.served_slots.size();
                const RuleBindingList* const* by_slot = answers.by_slot.data();
                size_t from = 0;
                for (size_t next = 0; next < served_count && from < length; ++next) {
                    const uint32_t slot = served[next];
                    from = position_of_slot(slots, from, length, slot);
                    if (from == length || slots[from] != slot) {
                        continue;
                    }
                    const ActionTargetRef& member = members[from++];
                    if (!member || !member->item) {
                        continue;
                    }
                    run(member, *by_slot[slot]);
                    if (!settled()) {
                        // The registry or the answers may have changed under the walk: the rest is
                        // asked anew.
                        refresh();
                        for (; from < length; ++from) {
                            visit(span.first + from);
                        }
                        break;
                    }
                }
                continue;
            }
            size_t at = 0;
            while (at < length) {
                // Read again after every run: a nested resolution may have refilled the entry.
                const RuleBindingList** by_slot = answers.by_slot.data();
                const size_t known_slots = answers.by_slot.size();
                const RuleBindingList* listed = nullptr;
                for (; at < length; ++at) {
                    at = next_board_peg_to_ask(slots, at, length, by_slot, known_slots);
                    if (at == length || slots[at] >= known_slots) {
                        break;
                    }
                    listed = by_slot[slots[at]];
                    if (listed == &NOT_ASKED) {
                        const ActionTarget* seen = members[at].get();
                        listed = seen != nullptr && seen->item ? serving->serving(seen->item.get()).get()
                                                               : nullptr;
                        if (listed != nullptr && listed->empty()) {
                            listed = nullptr;
                        }
                        answers.record_answer(slots[at], listed);
                        if (listed == nullptr) {
                            continue;
                        }
                    }
                    break;
                }
                if (at == length) {
                    break;
                }
                if (slots[at] < known_slots) {
                    if (members[at] && members[at]->item) {
                        run(members[at], *listed);
                        refresh();
                    }
                } else {
                    visit_in_role(span.first + at, span.role);
                }
                ++at;
                if (epoch != epoch_at_start || answers.fill != fill || current == nullptr) {
                    // The registry or the answers changed under the walk: the rest is asked anew.
                    for (; at < length; ++at) {
                        visit(span.first + at);
                    }
                }
            }
        }
        // A walk that nothing changed under, from the start, is what the next one goes through.
        if (!resumed && type_id && current != nullptr && current == held.get() &&
            current->generation() == held_generation && _listened_dispatches == dispatch) {
            _keep_walk(*frame, phase, held_generation, indexes);
        }
    } else if (phase == ActionPhase::MODIFY) {
        // By index: the participant list is read again at every turn. Each participant's pass
        // is read once; the passes then run in turn, each in list order.
        std::vector<uint32_t>& order = frame->modify_order;
        std::array<uint32_t, 7> pass_ends{};
        const size_t count = participants.size();
        for (size_t i = 0; i < count; ++i) {
            if (participants[i]) {
                ++pass_ends[static_cast<size_t>(_role_of(*frame, i).modify_pass)];
            }
        }
        for (size_t pass = 1; pass < pass_ends.size(); ++pass) {
            pass_ends[pass] += pass_ends[pass - 1];
        }
        order.resize(pass_ends.back());
        std::array<uint32_t, 7> next{};
        std::copy(pass_ends.begin(), pass_ends.end() - 1, next.begin() + 1);
        for (size_t i = 0; i < count; ++i) {
            if (participants[i]) {
                order[next[static_cast<size_t>(frame->participant_roles[i].modify_pass)]++] =
                    static_cast<uint32_t>(i);
            }
        }
        for (size_t k = 0; k < order.size(); ++k) {
            visit(static_cast<size_t>(order[k]));
        }
    } else {
        for (size_t k = 0; k < participants.size(); ++k) {
            visit(k);
        }
    }
}

void ActionResolver::_trace_phase(const ActionFrame& frame, ActionPhase phase, size_t first_contribution) {
    eng::Array participants;
    auto add = [&](const ActionTargetRef& participant) {
        if (participant) {
            participants.push_back(participant->describe());
        }
    };
    if (phase == ActionPhase::MODIFY) {
        for (int pass = 1; pass <= 6; ++pass) {
            for (const ActionTargetRef& participant : frame.targets) {
                if (participant && modify_pass_of(participant->role) == pass) {
                    add(participant);
                }
            }
        }
    } else {
        for (const ActionTargetRef& participant : frame.targets) {
            add(participant);
        }
    }
    eng::Array contributions;
    for (size_t i = first_contribution; i < frame.contributions.size(); ++i) {
        if (frame.contributions[i]) {
            contributions.push_back(frame.contributions[i]->describe());
        }
    }
    trace.record(phase, eng::Dictionary{{"action_id", frame.action ? frame.action->action_id : int64_t{0}},
                                        {"participants", participants},
                                        {"contributions", contributions}});
}

// Inlined where the bindings of a participant are run.
[[gnu::always_inline]] inline void ActionResolver::_run_listed(RuleContext& context,
                                                               const ActionFrameRef& frame,
                                                               const ActionTargetRef& participant,
                                                               const RuleBindingList& bindings,
                                                               ActionPhase phase) {
    for (const RuleBindingRef& binding : bindings) {
        if (!binding || !binding->serves_item(participant->item.get())) {
            continue;
        }
        _run_binding(context, frame, *binding, participant, phase);
        if (!frame->effects.empty() || !frame->fact_queue.empty()) {
            _drain_effects_and_facts(frame);
        }
    }
}

// Inlined where the bindings of a phase are run: it is run once per binding.
[[gnu::always_inline]] inline bool ActionResolver::_run_binding(RuleContext& context,
                                                                const ActionFrameRef& frame,
                                                                const RuleBinding& binding,
                                                                const ActionTargetRef& participant,
                                                                ActionPhase phase) {
    const RuleTypedCall& typed = binding.typed_call;
    // A binding whose rule turns the participant away is not bound nor called: nothing of it
    // runs, so nothing of the context is needed. One with a once key still takes the key, and a
    // timed run is timed as it always was.
    if (typed.turns_away != nullptr && binding.once_key.empty() && !_time_bindings &&
        typed.turns_away(typed.rule, context, *participant)) {
        return false;
    }
    // A "no" is followed by the handler's call, with nothing run between (RuleTypedCall::turns_away).
    // Borrowed: every participant a walk or a fact reaction runs is read from a list that stays
    // as it is, alive, for as long as the context serves it (the frame's, which no rule changes
    // while its action resolves, or the reactions', which outlive their context).
    context.bind_borrowed_owner(participant, binding.owner_rule, binding.owner_rule_index,
                                binding.has_owner() ? participant->item : NO_STATE_ITEM);
    if (!binding.once_key.empty() && frame->consume_once_key(ActionFrame::SCOPE_ACTION, binding.once_key)) {
        return true;
    }
    if (_time_bindings) {
        if (binding.executor) {
            _run_binding_timed(context, frame, binding, phase);
        }
        return true;
    }
    if (typed) {
        typed.run(typed.rule, context);
        return true;
    }
    if (binding.executor) {
        binding.executor(context);
    }
    return true;
}

void ActionResolver::_run_binding_timed(RuleContext& context, const ActionFrameRef& frame,
                                        const RuleBinding& binding, ActionPhase phase) {
    const int64_t start = eng::Clock::monotonic_usec();
    binding.executor(context);
    if (_observer) {
        _observer->record_rule_binding_duration(
            frame->action->action_type,
            std::string(phase.is_none() ? std::string_view("fact") : phase.name()), binding.rule_id,
            owner_label(binding), eng::Clock::monotonic_usec() - start);
    }
}

void ActionResolver::_drain_effects_and_facts(const ActionFrameRef& frame) {
    if (frame->effects.empty() && frame->fact_queue.empty()) {
        return;
    }
    int64_t effects_applied = 0;
    int64_t facts_handled = 0;
    size_t next_effect = 0;
    size_t next_fact = 0;
    std::unique_ptr<RuleContext> effect_context;
    const std::string& type = frame->action->action_type;
    while (next_effect < frame->effects.size() || next_fact < frame->fact_queue.size()) {
        if (effects_applied >= MAX_EFFECTS_PER_FRAME) {
            eng::Log::warning("ActionResolver",
                              "effect budget exhausted for " + type + "; dropping pending effects");
            frame->effects.clear();
            frame->fact_queue.erase(frame->fact_queue.begin(),
                                    frame->fact_queue.begin() + static_cast<std::ptrdiff_t>(next_fact));
            return;
        }
        if (facts_handled >= MAX_FACTS_PER_FRAME) {
            eng::Log::warning("ActionResolver",
                              "fact budget exhausted for " + type + "; dropping pending facts");
            frame->fact_queue.clear();
            frame->effects.erase(frame->effects.begin(),
                                 frame->effects.begin() + static_cast<std::ptrdiff_t>(next_effect));
            return;
        }
        if (next_effect < frame->effects.size()) {
            GameplayEffectRef effect = frame->effects[next_effect++];
            if (!effect) {
                continue;
            }
            ++effects_applied;
            if (!effect_context) {
                effect_context = std::make_unique<RuleContext>(frame, run_state, board);
            }
            if (trace.is_enabled()) {
                trace.record("effects", eng::Dictionary{{"action_id", frame->action->action_id},
                                                        {"effect", effect->describe()}});
            }
            effect->apply(*effect_context);
            continue;
        }
        const ActionPayload fact = frame->fact_queue[next_fact++];
        if (fact.empty()) {
            continue;
        }
        ++facts_handled;
        if (trace.is_enabled()) {
            trace.record("facts", eng::Dictionary{{"action_id", frame->action->action_id},
                                                  {"fact", fact.plain_values()}});
        }
        _dispatch_fact(frame, fact);
    }
    frame->effects.clear();
    frame->fact_queue.clear();
}

void ActionResolver::_dispatch_fact(const ActionFrameRef& frame, const ActionPayload& fact) {
    RuleRegistryRef rules = registry;
    const std::string fact_type = fact.get("type").as_string();
    if (!rules || fact_type.empty()) {
        return;
    }
    struct Reaction {
        int64_t priority;
        size_t participant_index;
        size_t binding_index;
        RuleBindingRef binding;
        ActionTargetRef participant;
    };
    std::vector<Reaction> reactions;
    const std::vector<ActionTargetRef>& participants = frame->targets;
    for (size_t p = 0; p < participants.size(); ++p) {
        const ActionTargetRef& participant = participants[p];
        if (!participant || !participant->item) {
            continue;
        }
        RuleBindingListRef bindings = rules->fact_bindings_for(fact_type, participant->role);
        for (size_t b = 0; b < bindings->size(); ++b) {
            const RuleBindingRef& binding = (*bindings)[b];
            if (binding && binding->serves_item(participant->item.get())) {
                reactions.push_back({binding->priority, p, b, binding, participant});
            }
        }
    }
    if (reactions.empty()) {
        return;
    }
    std::sort(reactions.begin(), reactions.end(), [](const Reaction& a, const Reaction& b) {
        return std::tie(a.priority, a.participant_index, a.binding_index) <
               std::tie(b.priority, b.participant_index, b.binding_index);
    });
    if (trace.is_enabled()) {
        eng::Array described;
        for (const Reaction& reaction : reactions) {
            described.push_back(reaction.participant->describe());
        }
        trace.record("fact_reactions",
                     eng::Dictionary{{"fact", fact.plain_values()}, {"participants", described}});
    }
    RuleContext context(frame, run_state, board);
    context.fact = fact;
    for (const Reaction& reaction : reactions) {
        _run_binding(context, frame, *reaction.binding, reaction.participant, ActionPhase::NONE);
    }
}

inline void ActionResolver::_settle(ActionFrame& frame) {
    const ScoreSettlementResult& settled =
        frame.settlement->resolve(score_breakdown_enabled || trace.is_enabled());
    if (trace.is_enabled()) {
        trace.record("result", eng::Dictionary{{"settlement", settled.to_dictionary()}});
    }
    ActionResult& result = *frame.result;
    result.score = settled.score;
    result.score_value = settled.score_value;
    result.cash_capped = settled.cash_capped;
    result.cash_uncapped = settled.cash_uncapped;
    // Most hits have neither list: nothing to copy into the result's, which its reset emptied.
    if (!settled.animation_terms.empty() || !result.animation_terms.empty()) {
        result.animation_terms = settled.animation_terms;
    }
    if (!settled.breakdown.empty() || !result.score_breakdown.empty()) {
        result.score_breakdown = settled.breakdown;
    }
}

inline void ActionResolver::_enqueue_score_command(ActionFrame& frame, double score, eng::Vector2 position,
                                                   bool crit) {
    // The spare is held here alone once its action's frame has let go of it (committed commands
    // are not kept by their handlers); it then reads exactly as a new one.
    if (_spare_score_command && _spare_score_command.use_count() == 1) {
        _spare_score_command->rearm_score(score, position, crit);
    } else {
        _spare_score_command = AddScoreCommand::make(score, position, crit);
    }
    // Never null here: shared straight into the list, with no handle made for the push.
    frame.commands.emplace_back(_spare_score_command);
}

inline void ActionResolver::_commit_step(const ActionFrameRef& frame) {
    GameplayAction& action = *frame->action;
    const ActionType type = frame->action_type_id.value_or(ActionType::NONE);
    const bool tracing = _perf_tracing;
    const int64_t start = tracing ? eng::Clock::monotonic_usec() : 0;
    if (tracing) {
        PerfTrace::mark("commit_start", frame_data(*frame));
    }

    // The built-in command of the action itself.
    if (type == ActionType::PEG_DAMAGE) {
        auto damage = DamagePegCommand::make(payload_actor<PegActor>(action, "peg"),
                                             action.get_payload("amount", 0.0).as_float(), action.source);
        damage->source_ball = payload_actor<BallActor>(action, "ball");
        frame->enqueue_command(damage);
    }
    if (type == ActionType::BALL_DESTROY || type == ActionType::PEG_DESTROY ||
        type == ActionType::SPAWN_BALL || type == ActionType::TRANSFORM_PEG ||
        type == ActionType::REFIRE_BALL) {
        if (auto command = action.get_payload("command").object<GameplayCommand>()) {
            frame->enqueue_command(command);
        }
    }

    // Pending keyword charges go first, so the charges exist before the rest commits.
    if (!frame->keyword_deltas.empty()) {
        std::vector<GameplayCommandRef> charges;
        for (const KeywordDeltaEntry& entry : frame->remaining_keyword_delta_entries()) {
            if (GameplayCommandRef command = keyword_charge_command(entry)) {
                charges.push_back(std::move(command));
            }
        }
        if (!charges.empty()) {
            frame->commands.insert(frame->commands.begin(), charges.begin(), charges.end());
        }
    }

    const ActionResult& result = *frame->result;
    BallActor* ball = payload_actor<BallActor>(action, "ball");
    PegActor* peg = payload_actor<PegActor>(action, "peg");
    BucketActor* bucket = payload_actor<BucketActor>(action, "bucket");
    // Read once for the score's feedback and the hit's damage: nothing commits in between.
    const std::shared_ptr<BallItem> ball_item = ball ? ball->item() : nullptr;
    if (result.score != 0.0 || result.cash_capped != 0.0 || result.cash_uncapped != 0.0) {
        eng::Vector2 position = eng::Vector2::unset();
        if (const ActionValue* given = action.payload.lookup("feedback_position");
            given && given->is_value()) {
            position = given->value().as_vector2();
        } else if (type == ActionType::BUCKET_LAND && bucket) {
            position = bucket->get_score_feedback_position();
        } else if (ball) {
            position = ball->get_global_position();
        } else if (peg) {
            position = peg->get_global_position();
        } else if (bucket) {
            position = bucket->get_score_feedback_position();
        }
        const bool crit = ball_item && ball_item->has_crit_last_peg_hit();
        const eng::Vector2 money_position =
            bucket ? bucket->get_money_feedback_position() : eng::Vector2(0.0f, 0.0f);
        if (!is_zero_approx(result.score)) {
            _enqueue_score_command(*frame, result.score, position, crit);
        }
        if (!is_zero_approx(result.cash_capped)) {
            frame->enqueue_command(AddCashCommand::make(result.cash_capped, true, money_position));
        }
        if (!is_zero_approx(result.cash_uncapped)) {
            frame->enqueue_command(AddCashCommand::make(result.cash_uncapped, false, money_position));
        }
    }

    // Peg damage is queued as a child before anything commits, so a command that empties the
    // board cannot keep the hit from damaging its peg.
    if (type == ActionType::PEG_HIT && peg && ball) {
        const ActionValue* stored_hit = action.payload.lookup("hit_event");
        // Looked at in place: the frame holds the action, and the damage read changes no payload.
        // Only the child, which may outlive this action, takes a share of the hit.
        const HitEvent* hit = stored_hit ? stored_hit->object_in_place<HitEvent>() : nullptr;
        if (ball_item && (!hit || hit->valid)) {
            const double damage = ball_item->get_peg_hit_damage(peg, ball, hit);
            if (damage > 0.0) {
                std::shared_ptr<HitEvent> child_hit =
                    hit ? stored_hit->object_sharing<HitEvent>(frame->action) : nullptr;
                auto child = GameplayAction::make(ActionType::PEG_DAMAGE,
                                                  ActionPayload{{"peg", ActionValue(peg)},
                                                                {"ball", ActionValue(ball)},
                                                                {"hit_event", std::move(child_hit)},
                                                                {"amount", damage}},
                                                  action.source);
                _queue_child(child, action);
            }
        }
    }

    _commit_commands_from(frame, 0);
    if (tracing) {
        eng::Dictionary data = frame_data(*frame);
        data.set("duration_ms", static_cast<double>(eng::Clock::monotonic_usec() - start) / 1000.0);
        data.set("commands", static_cast<int64_t>(frame->commands.size()));
        PerfTrace::mark("commit_end", data);
    }
}

void ActionResolver::_commit_commands_from(const ActionFrameRef& frame, size_t first) {
    GameplayAction& action = *frame->action;
    const size_t end = frame->commands.size();
    if (trace.is_enabled() && first < end) {
        eng::Array described;
        for (size_t index = first; index < end; ++index) {
            if (frame->commands[index]) {
                described.push_back(frame->commands[index]->describe());
            }
        }
        trace.record("commit", eng::Dictionary{{"action_id", action.action_id}, {"commands", described}});
    }
    if (_perf_tracing) {
        _commit_commands_marked(frame, first, end);
        return;
    }
    // One empty set of options for every command: none is made and dropped for each.
    static const eng::Dictionary no_options;
    for (size_t index = first; index < end && index < frame->commands.size(); ++index) {
        // Borrowed from the list rather than shared: the list holds the command all through its
        // commit, as it is only ever added to while its action resolves (rules file commands into
        // the frame of their own resolution, and a nested one has its own) and emptied once the
        // action is done. Added to, it may move its handles, so this one is read only before the
        // commit, whose handler takes a share of its own if it needs one past its first read.
        const GameplayCommandRef& command = frame->commands[index];
        if (!command) {
            continue;
        }
        const ActionType child_type = lifecycle_child_type_of(*command);
        if (!child_type.is_none() && action.action_type != child_type) {
            _queue_child(make_lifecycle_child(command, child_type), action);
        } else if (!command_dispatcher) {
            eng::Log::warning("ActionResolver", "no CommandDispatcher for " + command->type_name());
        } else {
            // Nothing reads the commit's answer: the handler gives nothing back.
            command_dispatcher->carry_out_listed(command, frame, no_options);
            if (BoardRoundServices* rounds = board ? board->rounds() : nullptr) {
                rounds->record_command_committed();
            }
        }
    }
}

void ActionResolver::_commit_commands_marked(const ActionFrameRef& frame, size_t first, size_t end) {
    GameplayAction& action = *frame->action;
    for (size_t index = first; index < end && index < frame->commands.size(); ++index) {
        GameplayCommandRef command = frame->commands[index];
        if (!command) {
            continue;
        }
        const int64_t start = eng::Clock::monotonic_usec();
        // Every marker of one command carries the same identification, so a trace reader can
        // pair its start, its turn into an action and its end.
        const auto marker_data = [&]() {
            eng::Dictionary data = command->describe();
            data.set("index", static_cast<int64_t>(index));
            data.set("action_id", action.action_id);
            data.set("action_type", action.action_type);
            if (!command->source_catalog_id.empty()) {
                data.set("source_catalog_id", command->source_catalog_id);
            }
            return data;
        };
        PerfTrace::mark("command_start", marker_data());
        const ActionType child_type = lifecycle_child_type_of(*command);
        if (!child_type.is_none() && action.action_type != child_type) {
            _queue_child(make_lifecycle_child(command, child_type), action);
            PerfTrace::mark("command_to_action", marker_data());
        } else if (!command_dispatcher) {
            eng::Log::warning("ActionResolver", "no CommandDispatcher for " + command->type_name());
        } else {
            static const eng::Dictionary no_options;
            command_dispatcher->commit(command, frame, no_options);
            if (BoardRoundServices* rounds = board ? board->rounds() : nullptr) {
                rounds->record_command_committed();
            }
        }
        eng::Dictionary data = marker_data();
        data.set("duration_ms", static_cast<double>(eng::Clock::monotonic_usec() - start) / 1000.0);
        PerfTrace::mark("command_end", data);
    }
}

void ActionResolver::_queue_child(const GameplayActionRef& child, const GameplayAction& parent) {
    _number_child(*child, parent);
    _queue.enqueue(child);
}

void ActionResolver::_settle_speed_score(const ActionFrameRef& frame) {
    const GameplayAction& action = *frame->action;
    AddScoreCommandRef command = SpeedScoreSettlement::settle(
        action, settlement_ball_item_for_landing(action), frame->stat_registry, board);
    if (!command) {
        return;
    }
    frame->phase = ActionPhase::COMMIT;
    const size_t index = frame->commands.size();
    frame->enqueue_command(command);
    _commit_commands_from(frame, index);
}

// Inlined in both places it is called from: every action ends with it, and nearly every one has
// nothing to commit or to queue here, which a few loads tell.
[[gnu::always_inline]] inline void ActionResolver::_after_phase(const ActionFrameRef& frame) {
    frame->phase = ActionPhase::AFTER;
    const size_t first = frame->commands.size();
    _dispatch_phase(frame, ActionPhase::AFTER);
    if (frame->commands.size() > first) {
        _commit_commands_from(frame, first);
    }
    if (!frame->after_actions.empty()) {
        _queue_after_actions(*frame);
    }
}

void ActionResolver::_queue_after_actions(const ActionFrame& frame) {
    const GameplayAction& action = *frame.action;
    if (trace.is_enabled()) {
        _trace_after(frame);
    }
    for (const GameplayActionRef& follow_up : frame.after_actions) {
        if (!follow_up) {
            continue;
        }
        _number_child(*follow_up, action);
        if (follow_up->chain_depth > MAX_CHAIN_DEPTH) {
            eng::Log::warning("ActionResolver",
                              "max chain depth reached, dropping trigger " + follow_up->action_type);
            continue;
        }
        _queue.enqueue(follow_up);
    }
}

void ActionResolver::_trace_after(const ActionFrame& frame) {
    eng::Array described;
    for (const GameplayActionRef& follow_up : frame.after_actions) {
        if (follow_up) {
            described.push_back(follow_up->describe());
        }
    }
    trace.record("after", eng::Dictionary{{"action_id", frame.action->action_id}, {"actions", described}});
}

void ActionResolver::_replaced_path(const ActionFrameRef& frame) {
    GameplayAction& action = *frame->action;
    action.status = ActionStatus::REPLACED;
    frame->result->replaced = true;
    for (const GameplayActionRef& replacement : frame->replacements()) {
        if (replacement) {
            _queue_child(replacement, action);
        }
    }
}

void ActionResolver::_guarded_path(const ActionFrameRef& frame) {
    GameplayAction& action = *frame->action;
    const bool guarded = frame->has_guard();
    action.status = guarded ? ActionStatus::GUARDED : ActionStatus::CANCELLED;
    for (const RuleContributionRef& contribution : frame->contributions) {
        if (contribution && contribution->is_guard()) {
            frame->result->guard_reason = contribution->guard_reason;
            break;
        }
    }
    frame->result->cancelled = frame->has_cancel();
    if (trace.is_enabled()) {
        trace.record("result", eng::Dictionary{{"result", frame->result->describe()}});
    }
    _commit_commands_from(frame, 0);
    _after_phase(frame);
}

void ActionResolver::_short_path(const ActionFrameRef& frame) {
    GameplayAction& action = *frame->action;
    RuleRegistryRef rules = registry;
    ActionTargetRef source_ball;
    for (const ActionTargetRef& participant : frame->targets) {
        if (participant && participant->role == ActionRole::SOURCE_BALL) {
            source_ball = participant;
            break;
        }
    }
    if (rules && source_ball) {
        frame->phase = ActionPhase::MODIFY;
        const size_t first = frame->commands.size();
        if (source_ball->item) {
            RuleContext context(frame, run_state, board);
            RuleBindingListRef bindings =
                rules->bindings_for(ActionType::BUCKET_LAND, ActionPhase::MODIFY, ActionRole::SOURCE_BALL);
            for (const RuleBindingRef& binding : *bindings) {
                if (!binding || binding->rule_id != PENDING_REGENERATION_REFIRE ||
                    !binding->serves_item(source_ball->item.get())) {
                    continue;
                }
                context.bind_owner(source_ball, binding->owner_rule, binding->owner_rule_index,
                                   binding->has_owner() ? source_ball->item : nullptr);
                if (!binding->once_key.empty() &&
                    frame->consume_once_key(ActionFrame::SCOPE_ACTION, binding->once_key)) {
                    continue;
                }
                if (binding->executor) {
                    binding->executor(context);
                }
                _drain_effects_and_facts(frame);
            }
        }
        _commit_commands_from(frame, first);
    }
    action.status = ActionStatus::FINISHED;
    frame->phase = ActionPhase::RESOLVE;
    _settle(*frame);
    _speed_score(frame);
}

void ActionResolver::_tell_observer(const ActionFrameRef& frame, int64_t start_usec) {
    if (_time_actions) {
        const std::string type = frame->action ? frame->action->action_type : std::string("unknown");
        _observer->record_action_duration(type, eng::Clock::monotonic_usec() - start_usec);
    }
    _observer->record_action_frame(frame);
}

}  // namespace game
