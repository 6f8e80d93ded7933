/*
 * Advances the board by one physics frame, giving the action resolver and the world mutations the
 * same frame id. The action pump comes before the mutation flush, so changes requested while
 * actions run can be committed in the same frame. The board node is kept as an id and looked up
 * again on each use, and a lookup that finds no node counts as having no stage.
 */
#include "game/board/runtime/board_physics_step.h"

#include "engine/core/clock.h"
#include "engine/scene/node.h"
#include "engine/scene/stage.h"
#include "engine/time/task_scheduler.h"
#include "game/actions/action_resolver.h"
#include "game/board/runtime/board_action_runtime.h"
#include "game/board/runtime/board_world_mutations.h"
#include "game/board/runtime/shot_budget.h"

namespace game {

void BoardPhysicsStep::setup(eng::Node* board_node) {
    _board_node = board_node != nullptr ? board_node->id() : eng::ObjectId();
}

bool BoardPhysicsStep::_has_stage() const {
    auto* node = eng::Node::from_id(_board_node);
    return node != nullptr && node->get_stage() != nullptr;
}

// The two counts are independent: frames run on a stage do not raise `_headless_frames`. A board
// moving on or off a stage therefore sees the id jump, so ids compare only within one mode.
int64_t BoardPhysicsStep::physics_frame_counter() const {
    auto* node = eng::Node::from_id(_board_node);
    if (node != nullptr && node->get_stage() != nullptr) {
        return static_cast<int64_t>(node->get_stage()->get_physics_frame_count());
    }
    return _headless_frames;
}

// Without a collector the clock is not read, and the 0 goes unused because `_record_stage` tests
// the same pointer. The collector must not be attached between the two calls, or the whole clock
// value would be recorded as a duration.
int64_t BoardPhysicsStep::_start_stage() const {
    return timing_collector != nullptr ? eng::Clock::monotonic_usec() : 0;
}

void BoardPhysicsStep::_record_stage(const char* stage, int64_t start) const {
    if (timing_collector != nullptr) {
        timing_collector->record_stage_usec(stage, eng::Clock::monotonic_usec() - start);
    }
}

bool BoardPhysicsStep::run_physics_frame() {
    const bool stageless = !_has_stage();
    if (stageless) {
        // Raised before the counter is read below, so the first stageless frame has id 1.
        ++_headless_frames;
        if (eng::TaskScheduler* tasks = _links.stageless_tasks) {
            // Timed work runs ahead of the shot clock and the pump, so actions it queues are
            // already waiting when this frame's pump starts.
            tasks->begin_physics_frame();
            tasks->pump_physics_frame();
            tasks->begin_frame();
            tasks->pump_frame(eng::Stage::PHYSICS_STEP);
        }
    }
    const int64_t frame_id = physics_frame_counter();
    ShotBudget* budget = _links.shot_budget;
    if (budget != nullptr && budget->active) {
        budget->begin_physics_frame();
    }
    if (BoardActionRuntime* actions = _links.actions) {
        const int64_t start = _start_stage();
        if (actions->action_resolver()) {
            actions->action_resolver()->begin_physics_frame(frame_id);
        }
        // Pumped even when there is no resolver to tell about the new frame.
        actions->pump_action_queue();
        _record_stage("action_pump", start);
    }
    if (BoardWorldMutations* commands = _links.commands) {
        const int64_t start = _start_stage();
        commands->begin_physics_frame(frame_id);
        commands->flush_world_mutations();
        _record_stage("command_flush", start);
    }
    // Asked last, so a settle forced by this frame's own actions or mutations is reported now and
    // not one frame later.
    return budget != nullptr && budget->is_forcing_settle();
}

}  // namespace game
