/*
 * Collects changes to the board as commands and commits them in batches, with a cap on how many
 * run in one physics frame. A queued command gets a kind, waits in `_queue`, and is handed by the
 * flush through the batch passes to the dispatcher, without which a commit does nothing. Balls
 * that need an effect first (delayed spawns and echo refires) run as board tasks that wait for the
 * effect and then put the ball into play. Both paths share `_flush_depth`, which marks commits in
 * progress, and `_pending_delayed_spawns`, which counts balls still behind their effect.
 * `_refire_epoch` lets a waiting task notice that the round was reset.
 */
#include "game/board/runtime/board_command_runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/project_settings.h"
#include "engine/time/wait.h"
#include "game/actions/action_frame.h"
#include "game/actions/action_resolver.h"
#include "game/actions/action_runtime.h"
#include "game/actions/board/board_feedback.h"
#include "game/actions/commands/command_handler_registry.h"
#include "game/actions/commands/refire_ball_command.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/actions/commands/transform_peg_command.h"
#include "game/board/actors/ball.h"
#include "game/board/runtime/board_action_runtime.h"
#include "game/board/runtime/board_ball_play.h"
#include "game/board/runtime/board_round_ledger.h"
#include "game/board/runtime/board_runtime_host.h"
#include "game/board/runtime/shot_budget.h"
#include "game/core/vfx_handle.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/itemtext/feedback_text.h"
#include "game/run/items_database.h"

namespace game {
namespace {

// One non-finite coordinate is enough: (inf, 5) counts as not given, while (0, 0) is a real
// position.
bool is_unset_or_nan(eng::Vector2 point) {
    return !std::isfinite(point.x) || !std::isfinite(point.y);
}

}  // namespace

BoardCommandRuntime::BoardCommandRuntime() {
    // Read once, at construction. The floor of 1 keeps a zero or negative setting from making
    // every refire wait in the queue for good.
    max_refires_per_physics_frame =
        std::max<int64_t>(1, eng::ProjectSettings::get_int(REFIRES_PER_FRAME_SETTING, 4));
    max_refire_animations_in_flight =
        std::max<int64_t>(1, eng::ProjectSettings::get_int(REFIRES_IN_FLIGHT_SETTING, 4));
}

void BoardCommandRuntime::ensure_command_dispatcher() {
    if (!_dispatcher) {
        setup_command_dispatcher();
    }
}

// A given dispatcher is bound to the current rule board and taken over; null builds the standard
// board dispatcher. Either way the rule board is whatever `_links` holds at this moment.
void BoardCommandRuntime::setup_command_dispatcher(CommandDispatcherRef dispatcher) {
    if (dispatcher) {
        dispatcher->setup(_links.rule_board);
        _dispatcher = std::move(dispatcher);
        return;
    }
    _dispatcher = CommandHandlerRegistry::make_board_dispatcher(_links.rule_board);
}

// Null when no action runtime is linked; callers read that as "no action is being resolved".
ActionResolver* BoardCommandRuntime::_resolver() const {
    return _links.actions != nullptr ? _links.actions->action_resolver().get() : nullptr;
}

void BoardCommandRuntime::reset_round_runtime() {
    // Tasks already waiting on an effect keep the old number, see the difference when they resume,
    // and leave without touching the counts zeroed below.
    ++_refire_epoch;
    _queue.clear();
    _queued_refires.clear();
    _queued_refire_head = 0;
    _refires_in_flight.clear();
    _flush_depth = 0;
    _reserved_slots = 0;
    _pending_delayed_spawns = 0;
    _refire_animations_in_flight = 0;
    generation_saturation_drop_count = 0;
    _fair_cursor = 0;
    _budget_frame = -1;
    _mutations_this_frame = 0;
    _spawns_this_frame = 0;
    _vfx_this_frame = 0;
    _refires_started_this_frame = 0;
}

// Opens a new budget once per frame; further calls in the same frame change nothing, so all
// flushes of a frame share one set of limits. -1 asks the host for the frame, and without a host
// the frame is 0.
void BoardCommandRuntime::begin_physics_frame(int64_t frame_id) {
    const int64_t frame =
        frame_id == -1 ? (_links.host ? _links.host->physics_frame_counter() : 0) : frame_id;
    if (frame == _budget_frame) {
        return;
    }
    _budget_frame = frame;
    _mutations_this_frame = 0;
    _spawns_this_frame = 0;
    _vfx_this_frame = 0;
    _refires_started_this_frame = 0;
}

// Sorts a command for the batch passes. Peg damage gets a destroy kind of its own and so runs in
// the first pass. An unknown type gives an empty kind: it can still be queued and costs budget,
// but is never dispatched.
std::string BoardCommandRuntime::mutation_kind(const GameplayCommand& command) {
    const std::string type = command.type_name();
    if (type == "destroy_ball") {
        return KIND_DESTROY_BALL;
    }
    if (type == "destroy_peg") {
        return KIND_DESTROY_PEG;
    }
    if (type == "damage_peg") {
        return KIND_DESTROY_PEG_FROM_DAMAGE;
    }
    if (type == "transform_peg") {
        return KIND_TRANSFORM_PEG;
    }
    if (type == "emit_vfx") {
        return KIND_EMIT_VFX;
    }
    if (type == "spawn_ball") {
        return KIND_SPAWN_BALL;
    }
    if (type == "refire_ball") {
        return KIND_REFIRE_BALL;
    }
    return {};
}

void BoardCommandRuntime::queue_world_mutation(GameplayCommandRef command, int64_t source_action_id) {
    if (!command) {
        return;
    }
    // The kind must be read before the command is moved into the queue entry.
    std::string kind = mutation_kind(*command);
    _queue.push_back({std::move(kind), std::move(command), source_action_id});
}

ActionValue BoardCommandRuntime::commit_world_mutation_now(const GameplayCommandRef& command,
                                                           const eng::Dictionary& options) {
    if (!_dispatcher) {
        return {};
    }
    eng::Dictionary committed = options;
    // Set after the caller's options, so it wins over any "immediate" they carry.
    committed.set("immediate", true);
    ActionResolver* resolver = _resolver();
    const ActionFrameRef frame = resolver ? resolver->current_frame() : nullptr;
    return _dispatcher->commit(command, frame, committed);
}

// Also true while a commit is under way, because `_flush_depth` is raised then. Balls waiting
// behind an effect are not included; `has_pending_delayed_ball_spawns` reports those.
bool BoardCommandRuntime::has_pending_world_mutations() const {
    return !_queue.empty() || _flush_depth > 0 || has_queued_refires();
}

bool BoardCommandRuntime::should_queue_world_mutation() {
    ActionResolver* resolver = _resolver();
    return resolver != nullptr && resolver->current_frame() != nullptr;
}

bool BoardCommandRuntime::should_queue_generation_mutation() {
    // Inside a flush the answer is no whatever the pressure, so that a command being committed is
    // not sent back to the queue it came from.
    if (_flush_depth > 0) {
        return false;
    }
    return should_queue_world_mutation() || is_ball_generation_pressure_active();
}

bool BoardCommandRuntime::is_forcing_shot_settle() {
    return _links.shot_budget != nullptr && _links.shot_budget->is_forcing_settle();
}

bool BoardCommandRuntime::is_over_limit_split_spawn_command(const GameplayCommand& command) {
    const auto* spawn = dynamic_cast<const SpawnBallCommand*>(&command);
    return spawn != nullptr && spawn->generation_kind == GENERATION_KIND_SPLIT && is_forcing_shot_settle();
}

bool BoardCommandRuntime::is_over_limit_spawn_command(const GameplayCommand& command) {
    return dynamic_cast<const SpawnBallCommand*>(&command) != nullptr && is_forcing_shot_settle();
}

// The ball count that limits are tested against: bodies in play, balls still behind their effect,
// and reserved slots. With 10 in play, 2 behind an effect and 1 reserved the answer is 13.
int64_t BoardCommandRuntime::effective_active_ball_count() {
    const int64_t active = _links.balls != nullptr ? _links.balls->get_active_ball_count() : 0;
    return active + _pending_delayed_spawns + _reserved_slots;
}

// A forced settle counts as pressure even when no limit is set; a limit of 0 or less means none.
// Reaching the limit is enough: with a limit of 50, 48 balls in play and 2 pending already give
// true.
bool BoardCommandRuntime::is_ball_generation_pressure_active() {
    if (is_forcing_shot_settle()) {
        return true;
    }
    return active_ball_generation_limit > 0 && effective_active_ball_count() >= active_ball_generation_limit;
}

// On success the slot counts as a ball until `release_ball_generation_slot`, and the shot budget
// hears of one requested spawn. A refusal changes nothing, so recording a drop is left to the
// caller.
bool BoardCommandRuntime::reserve_ball_generation_slot() {
    if (is_ball_generation_pressure_active()) {
        return false;
    }
    ++_reserved_slots;
    if (_links.shot_budget != nullptr) {
        _links.shot_budget->record_ball_spawn_requested();
    }
    return true;
}

void BoardCommandRuntime::release_ball_generation_slot() {
    // The floor matters after a round reset, which zeroes the count: a late release must not make
    // it negative and hide a ball from the effective count.
    _reserved_slots = std::max<int64_t>(0, _reserved_slots - 1);
}

void BoardCommandRuntime::end_pending_delayed_ball_spawn() {
    _pending_delayed_spawns = std::max<int64_t>(0, _pending_delayed_spawns - 1);
}

// Pulses and relay chains still running in the action runtime count too, besides the balls waiting
// behind an effect here.
bool BoardCommandRuntime::has_pending_delayed_ball_spawns() {
    if (_pending_delayed_spawns > 0) {
        return true;
    }
    BoardActionRuntime* actions = _links.actions;
    return actions != nullptr &&
           (actions->has_pending_neutron_star_pulses() || actions->has_pending_relay_chains());
}

bool BoardCommandRuntime::has_pending_unique_peg_transform(const std::string& catalog_id) const {
    if (catalog_id.empty()) {
        return false;
    }
    for (const WorldMutation& mutation : _queue) {
        const auto* transform = dynamic_cast<const TransformPegCommand*>(mutation.command.get());
        if (transform != nullptr && transform->new_peg && transform->new_peg->unique &&
            transform->new_peg->catalog_id == catalog_id) {
            return true;
        }
    }
    return false;
}

void BoardCommandRuntime::record_ball_spawn_dropped() {
    if (_links.shot_budget != nullptr) {
        _links.shot_budget->record_ball_spawn_dropped();
    }
}

// Adds to this class's own counter and to the shot budget's, so use it in place of
// `record_ball_spawn_dropped`, not along with it.
void BoardCommandRuntime::record_generation_saturation_drop() {
    ++generation_saturation_drop_count;
    record_ball_spawn_dropped();
}

// 0 stands for "no action": no resolver, no current frame, or a frame without an action.
int64_t BoardCommandRuntime::current_resolver_action_id() {
    ActionResolver* resolver = _resolver();
    if (resolver == nullptr || !resolver->current_frame() || !resolver->current_frame()->action) {
        return 0;
    }
    return resolver->current_frame()->action->action_id;
}

// ---- the flush --------------------------------------------------------------------------------

void BoardCommandRuntime::flush_world_mutations(int64_t max_mutations) {
    begin_physics_frame();
    if (_queue.empty() && !has_queued_refires()) {
        return;
    }
    // A flush asked for by a command that is itself being committed returns here. What it queued
    // is picked up by the outer loop if budget is left.
    if (_flush_depth > 0) {
        return;
    }
    ++_flush_depth;
    // The smaller of what the caller asks and what this frame has left. Asked for 10 with 4 left,
    // the flush commits at most 4; a negative request counts as 0.
    int64_t budget =
        std::min(std::max<int64_t>(0, max_mutations),
                 std::max<int64_t>(0, MAX_WORLD_MUTATIONS_PER_PHYSICS_FRAME - _mutations_this_frame));
    while (budget > 0 && !_queue.empty()) {
        std::vector<WorldMutation> batch;
        // Taking the whole queue leaves `_queue` empty, so commits may add to it while the batch
        // is being walked. The loop then takes those additions as the next batch.
        batch.swap(_queue);
        BatchResult result = _commit_batch(std::move(batch), budget);
        budget = result.budget_left;
        if (!result.leftovers.empty()) {
            // What could not run waits in front of whatever the batch queued meanwhile.
            result.leftovers.insert(result.leftovers.end(), std::make_move_iterator(_queue.begin()),
                                    std::make_move_iterator(_queue.end()));
            _queue = std::move(result.leftovers);
            // Leftovers can remain with budget unspent, for example spawns held back at the ball
            // limit. Another round would find them just as stuck and never end, so they wait for a
            // later flush.
            break;
        }
    }
    // New balls of a flush neither collide nor move until the whole flush is done.
    std::vector<Ball*> spawned;
    spawned.swap(_spawned_this_flush);
    for (Ball* ball : spawned) {
        if (eng::is_alive(ball->id())) {
            ball->activate_from_pool();
        }
    }
    // Refires have limits of their own and start here even when the mutation budget is spent. The
    // depth is still raised, so a nested flush stays out.
    flush_queued_ball_refires();
    _flush_depth = std::max<int64_t>(0, _flush_depth - 1);
}

// True means the mutation is thrown away rather than kept for later. Only a true answer records a
// drop, so a kept mutation can be tested again in a later pass without being counted twice.
bool BoardCommandRuntime::_drop_test(const WorldMutation& mutation) {
    if (mutation.kind == KIND_SPAWN_BALL) {
        const auto* spawn = dynamic_cast<const SpawnBallCommand*>(mutation.command.get());
        // At the ball limit this flag decides between dropping the spawn and letting it wait
        // through `_held_back`. A forced settle is pressure too, so flagged spawns are then
        // recorded as saturation drops and the others as plain drops.
        if (spawn != nullptr && spawn->drop_when_generation_full && is_ball_generation_pressure_active()) {
            record_generation_saturation_drop();
            return true;
        }
        if (is_forcing_shot_settle()) {
            record_ball_spawn_dropped();
            return true;
        }
        return false;
    }
    if (mutation.kind == KIND_REFIRE_BALL && is_forcing_shot_settle()) {
        if (_links.shot_budget != nullptr) {
            _links.shot_budget->record_refire_dropped();
        }
        return true;
    }
    return false;
}

// These kinds wait in the queue while the board is full. During a forced settle nothing is held:
// `_drop_test` has already removed spawns and refires, and effects go through instead of lingering
// in the queue.
bool BoardCommandRuntime::_held_back(const std::string& kind) {
    if (kind != KIND_SPAWN_BALL && kind != KIND_REFIRE_BALL && kind != KIND_EMIT_VFX) {
        return false;
    }
    return is_ball_generation_pressure_active() && !is_forcing_shot_settle();
}

bool BoardCommandRuntime::_kind_limit_reached(const std::string& kind) const {
    if (kind == KIND_SPAWN_BALL) {
        return _spawns_this_frame >= MAX_BALL_SPAWNS_PER_PHYSICS_FRAME;
    }
    if (kind == KIND_EMIT_VFX) {
        return _vfx_this_frame >= MAX_VFX_COMMANDS_PER_PHYSICS_FRAME;
    }
    return false;
}

void BoardCommandRuntime::_commit_mutation(const WorldMutation& mutation) {
    // Counted before the kind is looked at, so an entry of unknown kind uses up frame budget as
    // well.
    ++_mutations_this_frame;
    if (mutation.kind.empty()) {
        return;
    }
    if (mutation.kind == KIND_SPAWN_BALL) {
        ++_spawns_this_frame;
        eng::Dictionary options;
        options.set("source_action_id", mutation.source_action_id);
        // Goes together with `_spawned_this_flush`: the ball is kept inactive here and collected
        // below, and the end of the flush activates it.
        options.set("defer_collision_restore", true);
        const ActionValue result = commit_world_mutation_now(mutation.command, options);
        if (Ball* ball = result.actor<Ball>()) {
            _spawned_this_flush.push_back(ball);
        }
        return;
    }
    if (mutation.kind == KIND_EMIT_VFX) {
        ++_vfx_this_frame;
    }
    commit_world_mutation_now(mutation.command);
}

// Runs what the budget allows and returns the rest in batch order. Take spawn A, effect V, destroy
// D and spawn B with a budget of 3 and no pressure: D goes first, then A and V in the order the
// cursor gives, and B is left over.
BoardCommandRuntime::BatchResult BoardCommandRuntime::_commit_batch(std::vector<WorldMutation> batch,
                                                                    int64_t budget) {
    // Marks committed and dropped entries alike; only unmarked ones go back to the queue.
    std::vector<bool> processed(batch.size(), false);
    auto commit = [&](size_t index) {
        processed[index] = true;
        --budget;
        _commit_mutation(batch[index]);
    };
    // Pass 1: destroys, kind by kind, in batch order.
    for (const char* kind : {KIND_DESTROY_BALL, KIND_DESTROY_PEG, KIND_DESTROY_PEG_FROM_DAMAGE}) {
        for (size_t index = 0; index < batch.size() && budget > 0; ++index) {
            if (!processed[index] && batch[index].kind == kind) {
                commit(index);
            }
        }
    }
    // Pass 2: one of every other kind, the first kind turning with each batch.
    for (size_t step = 0; step < FAIR_MUTATION_KINDS.size() && budget > 0; ++step) {
        // The cursor rotates the order: with five kinds and the cursor at 3 it would be 3, 4, 0,
        // 1, 2. Without this pass a long run of one kind at the front could take the whole budget.
        const std::string kind = FAIR_MUTATION_KINDS[(_fair_cursor + step) % FAIR_MUTATION_KINDS.size()];
        for (size_t index = 0; index < batch.size(); ++index) {
            if (processed[index] || batch[index].kind != kind) {
                continue;
            }
            // A dropped entry does not use up its kind's turn; the search goes on to the next
            // entry of that kind.
            if (_drop_test(batch[index])) {
                processed[index] = true;
                continue;
            }
            if (!_held_back(kind) && !_kind_limit_reached(kind)) {
                commit(index);
            }
            // Leaves after the first entry that was not dropped, committed or not. Holding back
            // and limits go by kind, so later entries of a blocked kind would fare no better.
            break;
        }
    }
    _fair_cursor = (_fair_cursor + 1) % FAIR_MUTATION_KINDS.size();
    // Pass 3: everything else in batch order.
    for (size_t index = 0; index < batch.size(); ++index) {
        if (processed[index]) {
            continue;
        }
        // Tested before the budget, so that doomed spawns and refires are cleared out even when
        // nothing more may be committed.
        if (_drop_test(batch[index])) {
            processed[index] = true;
            continue;
        }
        // Goes on instead of stopping, since a later entry may be of a kind that is not blocked or
        // may have to be dropped.
        if (budget <= 0 || _held_back(batch[index].kind) || _kind_limit_reached(batch[index].kind)) {
            continue;
        }
        commit(index);
    }
    BatchResult result;
    result.budget_left = budget;
    for (size_t index = 0; index < batch.size(); ++index) {
        if (!processed[index]) {
            result.leftovers.push_back(std::move(batch[index]));
        }
    }
    return result;
}

// ---- delayed spawns ---------------------------------------------------------------------------

void BoardCommandRuntime::start_delayed_spawn_with_vfx(GameplayCommandRef spawn_command,
                                                       int64_t source_action_id) {
    auto spawn = std::dynamic_pointer_cast<SpawnBallCommand>(spawn_command);
    // Only spawn commands that name a launch effect are handled here; anything else is ignored.
    if (!spawn || spawn->launch_vfx_id.empty()) {
        return;
    }
    if (is_forcing_shot_settle() || !reserve_ball_generation_slot()) {
        record_generation_saturation_drop();
        return;
    }
    // The reservation served as the limit check and recorded the request. It is now traded for a
    // pending count, so the ball is counted once: 5 in play and 1 reserved becomes 5 in play and 1
    // pending, still 6.
    release_ball_generation_slot();
    begin_pending_delayed_ball_spawn();
    if (_links.host != nullptr) {
        _links.host->start_board_task(_run_delayed_spawn(std::move(spawn), source_action_id, _refire_epoch),
                                      _life.watch());
    }
}

eng::Task BoardCommandRuntime::_run_delayed_spawn(std::shared_ptr<SpawnBallCommand> command,
                                                  int64_t source_action_id, int64_t epoch) {
    VfxHandleRef handle;
    if (_links.feedback != nullptr) {
        handle = _links.feedback->emit_vfx(command->launch_vfx_id, command->launch_vfx_position,
                                           command->launch_vfx_params, true);
    }
    // With no feedback linked or an effect already finished, the spawn goes on at once. The
    // timeout keeps an effect that never completes from holding the ball back for good.
    if (handle && !handle->completed) {
        auto completed = [handle] { return handle->completed; };
        co_await eng::Wait::until(completed, DELAYED_SPAWN_VFX_TIMEOUT_SECONDS);
    }
    if (epoch != _refire_epoch) {
        // A round reset already forgot this spawn and its pending count.
        co_return;
    }
    // Given back before the commit, so that the ball does not count against the limit it is about
    // to be tested by.
    end_pending_delayed_ball_spawn();
    if (is_forcing_shot_settle()) {
        record_ball_spawn_dropped();
        co_return;
    }
    if (!_dispatcher) {
        co_return;
    }
    // Makes `should_queue_generation_mutation` answer no and nested flushes return while this
    // commit runs.
    ++_flush_depth;
    eng::Dictionary options;
    options.set("immediate", true);
    // The commit below passes no action frame, as the wait may have outlasted the action; this id
    // is what still ties the ball to it. Collision is not deferred here, because no end of flush
    // follows to activate the ball.
    options.set("source_action_id", source_action_id);
    options.set("launch_vfx_completed", true);
    _dispatcher->commit(command, nullptr, options);
    _flush_depth = std::max<int64_t>(0, _flush_depth - 1);
}

// ---- echo refires -------------------------------------------------------------------------------

int64_t BoardCommandRuntime::_queued_refire_count() const {
    // Entries before the head have already been started and are only empty shells. With 10 entries
    // and the head at 3, 7 are waiting.
    return std::max<int64_t>(
        0, static_cast<int64_t>(_queued_refires.size()) - static_cast<int64_t>(_queued_refire_head));
}

int64_t BoardCommandRuntime::queued_refire_count() {
    return _queued_refire_count();
}

// Looks in all three places a refire can be: commands in the mutation queue, requests waiting to
// start, and refires whose effect is playing. Items are compared by address, so another item with
// the same id does not match.
bool BoardCommandRuntime::has_pending_refire_for(const BallItem* ball_item) {
    if (ball_item == nullptr) {
        return false;
    }
    for (const WorldMutation& mutation : _queue) {
        const auto* refire = dynamic_cast<const RefireBallCommand*>(mutation.command.get());
        if (refire != nullptr && refire->ball_item.get() == ball_item) {
            return true;
        }
    }
    for (size_t index = _queued_refire_head; index < _queued_refires.size(); ++index) {
        if (_queued_refires[index].ball_item.get() == ball_item) {
            return true;
        }
    }
    return std::find(_refires_in_flight.begin(), _refires_in_flight.end(), ball_item) !=
           _refires_in_flight.end();
}

void BoardCommandRuntime::queue_refire_ball_item_after_land(
    std::shared_ptr<BallItem> ball_item, eng::Vector2 feedback_position,
    const std::vector<StatModifierRef>& stat_snapshot,
    const std::vector<std::shared_ptr<RuleValueModifier>>& rule_value_snapshot,
    bool exclude_multiplier_snapshot) {
    if (_links.host == nullptr || !ball_item) {
        return;
    }
    ShotBudget* budget = _links.shot_budget;
    if (budget != nullptr) {
        // Recorded before the settle check, so a refire refused below counts both as requested and
        // as dropped.
        budget->record_refire_requested();
    }
    if (is_forcing_shot_settle()) {
        if (budget != nullptr) {
            budget->record_refire_dropped();
        }
        return;
    }
    if (_links.rounds != nullptr) {
        // Must come before the push below, which moves the item away.
        _links.rounds->record_refire_discard_skip(ball_item);
    }
    _queued_refires.push_back({std::move(ball_item), feedback_position, stat_snapshot, rule_value_snapshot,
                               exclude_multiplier_snapshot});
}

// Starts waiting refires, oldest first; -1 asks for the per-frame setting. Requests that may not
// start yet keep their place for a later call.
void BoardCommandRuntime::flush_queued_ball_refires(int64_t max_refires) {
    begin_physics_frame();
    if (_links.host == nullptr) {
        return;
    }
    if (is_forcing_shot_settle()) {
        // Taken before the queue is cleared, so that each waiting refire is reported as dropped
        // and those already started are not.
        const int64_t dropped = _queued_refire_count();
        _queued_refires.clear();
        _queued_refire_head = 0;
        if (_links.shot_budget != nullptr) {
            for (int64_t index = 0; index < dropped; ++index) {
                _links.shot_budget->record_refire_dropped();
            }
        }
        return;
    }
    const int64_t asked =
        max_refires == -1 ? max_refires_per_physics_frame : std::max<int64_t>(0, max_refires);
    // The tightest of three limits. Asked for 4, with 4 allowed per frame and 1 already started,
    // and 4 allowed in flight with 3 flying, the result is min(4, 3, 1) = 1.
    const int64_t allowed =
        std::min({asked, std::max<int64_t>(0, max_refires_per_physics_frame - _refires_started_this_frame),
                  std::max<int64_t>(0, max_refire_animations_in_flight - _refire_animations_in_flight)});
    int64_t started = 0;
    while (_queued_refire_count() > 0 && started < allowed) {
        if (active_ball_generation_limit > 0 &&
            effective_active_ball_count() >= active_ball_generation_limit) {
            return;
        }
        if (!reserve_ball_generation_slot()) {
            return;
        }
        RefireRequest request = std::move(_queued_refires[_queued_refire_head]);
        ++_queued_refire_head;
        // As with delayed spawns, the reservation turns into a pending count. It is held until
        // `_end_refire`, so the limit sees the coming ball while its effect plays.
        release_ball_generation_slot();
        ++_pending_delayed_spawns;
        ++_refire_animations_in_flight;
        ++_refires_started_this_frame;
        ++started;
        // Taken before the request is moved into the task on the next line. The pointer is only
        // compared; the task's request keeps the item alive.
        _refires_in_flight.push_back(request.ball_item.get());
        _links.host->start_board_task(_run_refire(std::move(request), _refire_epoch), _life.watch());
    }
    _compact_refire_queue();
}

void BoardCommandRuntime::_compact_refire_queue() {
    if (_queued_refire_head >= _queued_refires.size()) {
        _queued_refires.clear();
        _queued_refire_head = 0;
        return;
    }
    // Erasing the front shifts all that follows, so it waits until the used part is both long
    // enough and at least half the queue. With 100 entries a head at 40 is left alone (80 < 100),
    // while at 50 the second condition holds.
    if (_queued_refire_head >= static_cast<size_t>(REFIRE_QUEUE_COMPACT_PREFIX) &&
        _queued_refire_head * 2 >= _queued_refires.size()) {
        _queued_refires.erase(_queued_refires.begin(),
                              _queued_refires.begin() + static_cast<std::ptrdiff_t>(_queued_refire_head));
        _queued_refire_head = 0;
    }
}

void BoardCommandRuntime::_end_refire(const BallItem* ball_item) {
    // Removes a single entry, so an item with two refires in flight stays listed until the second
    // one ends.
    auto found = std::find(_refires_in_flight.begin(), _refires_in_flight.end(), ball_item);
    if (found != _refires_in_flight.end()) {
        _refires_in_flight.erase(found);
    }
    _refire_animations_in_flight = std::max<int64_t>(0, _refire_animations_in_flight - 1);
    _pending_delayed_spawns = std::max<int64_t>(0, _pending_delayed_spawns - 1);
}

// Plays the echo effect and then puts the ball into play. The target is picked before the effect
// and used again for the drop, so the ball appears where the effect was sent.
eng::Task BoardCommandRuntime::_run_refire(RefireRequest request, int64_t epoch) {
    BoardBallPlay* balls = _links.balls;
    const eng::Vector2 target =
        balls ? balls->get_random_ball_global_start_position() : eng::Vector2(0.0f, 0.0f);
    const eng::Vector2 start =
        is_unset_or_nan(request.feedback_position) ? REFIRE_FALLBACK_START : request.feedback_position;
    // Here the setting only sets how long to wait for the effect; at least 0.05 seconds are used,
    // however small it is.
    const double seconds = std::max(0.05, eng::ProjectSettings::get_float(REFIRE_SECONDS_SETTING, 0.85));
    VfxHandleRef handle;
    if (_links.feedback != nullptr) {
        eng::Dictionary params;
        params.set("target_position", target);
        // A picture is not a value: "ball_texture" names it by its texture id, or by the standard
        // ball's content path when the item has no picture of its own. The item's id goes along
        // so an effect can find the whole look.
        params.set("ball_item_id", request.ball_item->id());
        const eng::TextureRef& face = request.ball_item->ball_texture;
        params.set("ball_texture", face ? eng::Variant(static_cast<int64_t>(face->id()))
                                        : eng::Variant(STANDARD_BALL_TEXTURE));
        handle = _links.feedback->emit_vfx("ball.echo_refire", start, params, true);
    }
    if (handle && !handle->completed) {
        auto completed = [handle] { return handle->completed; };
        co_await eng::Wait::until(completed, seconds + ECHO_REFIRE_VFX_TIMEOUT_MARGIN_SECONDS);
    }
    if (epoch != _refire_epoch) {
        // The round reset zeroed the counts this refire was part of; touching them now would
        // take a slot from the new round's refires.
        co_return;
    }
    // The settle may have begun while the effect played. The refire is then dropped, but its
    // counts must still be given back, or it would keep occupying an in-flight place.
    if (is_forcing_shot_settle()) {
        if (_links.shot_budget != nullptr) {
            _links.shot_budget->record_refire_dropped();
        }
        _end_refire(request.ball_item.get());
        co_return;
    }
    // Read again because the links may have changed during the wait.
    balls = _links.balls;
    ++_flush_depth;
    const std::shared_ptr<BallItem>& item = request.ball_item;
    // A temporary item is spawned again as a temporary ball, with no database lookup. Any other
    // item must still be found in the database by its id; if it is not, no ball appears and only
    // the counts are released.
    if (balls != nullptr && item->temp) {
        BoardBallServices::TempSpawn spawn;
        spawn.ball_item = item;
        spawn.target = target;
        spawn.feedback_position = request.feedback_position;
        spawn.feedback_text = FeedbackText::text(FeedbackText::REFIRE);
        spawn.stat_snapshot = request.stat_modifier_snapshot;
        spawn.rule_value_snapshot = request.rule_value_snapshot;
        spawn.apply_round_generated_regeneration = false;
        spawn.exclude_multiplier_snapshot = request.exclude_multiplier_snapshot;
        balls->spawn_temp_ball_with_reason(spawn, "refire");
    } else if (balls != nullptr && _links.database != nullptr &&
               _links.database->get_ball_by_id(item->id())) {
        if (_links.rounds != nullptr) {
            // The item is about to be in play again, so it must leave the round's discarded balls
            // first.
            _links.rounds->erase_discarded_ball(item->id());
        }
        balls->drop_ball(item, target, false, eng::Vector2(0.0f, 0.0f), request.stat_modifier_snapshot,
                         request.rule_value_snapshot, request.exclude_multiplier_snapshot, "refire");
        // The temporary branch hands its text and position to the spawn; this one shows its text
        // itself, and only where a position was given.
        if (!is_unset_or_nan(request.feedback_position) && _links.feedback != nullptr) {
            _links.feedback->show_feedback_text(FeedbackText::text(FeedbackText::RESPAWN),
                                                request.feedback_position);
        }
    }
    _flush_depth = std::max<int64_t>(0, _flush_depth - 1);
    // Comes last, so `has_pending_refire_for` keeps finding the item until its ball has been put
    // into play.
    _end_refire(request.ball_item.get());
}

}  // namespace game
