#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object_id.h"
#include "game/board/turn/board_round_port.h"

namespace eng {
class Node;
class TaskScheduler;
}  // namespace eng

namespace game {

class BoardActionRuntime;
class BoardWorldMutations;
class ShotBudget;

/// Receives the per-stage timings of the physics step; only benchmark tooling attaches one.
class BoardStageTimingCollector {
public:
    virtual ~BoardStageTimingCollector() = default;
    virtual void record_stage_usec(const std::string& stage, int64_t usec) = 0;
};

/// One physics frame of the board, in the order the shot depends on: the shot clock, the action
/// pump of the runtime that owns the queue, then the world-mutation flush. When the board is in
/// no stage (headless tests) it also keeps the board's physics frame count and runs the timed
/// board work the stage would have run (teleports, refires, delayed spawns), one physics step of
/// game time per frame.
///
/// One per play screen, owned by GameplayController; the play screen's physics step runs it.
class BoardPhysicsStep : public BoardFrameStep {
public:
    struct Links {
        ShotBudget* shot_budget = nullptr;
        BoardActionRuntime* actions = nullptr;
        BoardWorldMutations* commands = nullptr;
        /// Where timed board work goes while the board is in no stage.
        eng::TaskScheduler* stageless_tasks = nullptr;
    };

    /// The board node's stage counts the frames; null or outside a stage, the step counts them.
    void setup(eng::Node* board_node);
    /// Any link may be null: that part of the step is skipped.
    void link(const Links& links) { _links = links; }

    bool run_physics_frame() override;
    /// The stage's physics frame count, or the frames this step ran without a stage.
    int64_t physics_frame_counter() const;

    /// Attached only by benchmark tooling; not owned.
    BoardStageTimingCollector* timing_collector = nullptr;

private:
    bool _has_stage() const;
    int64_t _start_stage() const;
    void _record_stage(const char* stage, int64_t start) const;

    eng::ObjectId _board_node;
    int64_t _headless_frames = 0;
    Links _links;
};

}  // namespace game
