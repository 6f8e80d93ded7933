#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/math.h"
#include "game/items/item.h"

namespace game {

class ShotBudget;

/// One physics step of the board: the shot clock, the action pump and the world-mutation flush.
/// True while the shot is forcing a settle: the play screen then returns every active ball, on
/// this and every later frame until the shot ends.
class BoardFrameStep {
public:
    virtual ~BoardFrameStep() = default;
    virtual bool run_physics_frame() = 0;
};

/// What the play screen's turn logic asks of the board's runtimes, in the few operations it
/// uses: round reset and announcements, peg and bucket setup, the launch, the settle counters
/// and the physics step. The play screen owns one; the adapter over the `GameplayController`
/// implements it in play, and headless tests drive the turn cycle through a fake. Every
/// operation is main-thread only and may be called at any phase.
class BoardRoundPort {
public:
    virtual ~BoardRoundPort() = default;

    /// Clears the per-round state of every runtime and the launch offset.
    virtual void reset_round_runtime() = 0;
    virtual void setup_pegs() = 0;
    virtual void setup_buckets() = 0;
    virtual void rebuild_rule_registry() = 0;
    /// The "round_start" action, resolved at once.
    virtual void notify_round_start() = 0;
    /// The "round_end" action with the unlaunched ids (empty unless the round finished early).
    virtual void notify_round_over(const std::vector<std::string>& unlaunched_ball_ids) = 0;
    /// The relics' "round_end" action only.
    virtual void notify_round_over_relics() = 0;
    /// The "player_launch_ready" action for the front ball, before its drop.
    virtual void notify_player_launch_ready(const ItemRef& ball_item, int64_t pending_after_drop) = 0;
    virtual void record_unlaunched_balls(const std::vector<std::string>& ball_ids) = 0;
    virtual void set_player_drop_pending_count_after_drop(int64_t count) = 0;
    /// The launch point in canvas coordinates.
    virtual eng::Vector2 get_board_launch_point() = 0;
    /// Drops the ball (starts the shot budget and attribution); false when no pooled body was
    /// free, in which case no ball becomes active.
    virtual bool drop_ball(const ItemRef& ball_item, eng::Vector2 spawn_point, bool player_drop,
                           eng::Vector2 launch_velocity) = 0;
    /// The first pre-drop feedback a rule of the ball prepares: {"has_feedback", "multiplier",
    /// "canvas_position"}, or empty.
    virtual eng::Dictionary prepare_pre_drop_feedback(const ItemRef& ball_item, eng::Vector2 spawn_point) = 0;

    virtual int64_t active_ball_count() = 0;
    virtual bool has_pending_actions() = 0;
    virtual bool has_pending_world_mutations() = 0;
    virtual bool has_pending_delayed_ball_spawns() = 0;
    virtual void return_active_balls_for_timeout() = 0;

    /// The board's physics step, which the play screen runs once per physics frame while the
    /// screen is not paused; null when there is none.
    virtual BoardFrameStep* physics_step() = 0;
    virtual void flush_shot_score_attribution() = 0;
    virtual void end_shot_budget() = 0;
    /// Null when there is none.
    virtual ShotBudget* shot_budget() = 0;
    /// Rows {"item", "score"}, largest first.
    virtual eng::Array get_round_score_breakdown() = 0;
};

}  // namespace game
