/*
 * Stands in for the board during a turn, so turn logic can run without real physics. A drop opens
 * the shot budget and loads a countdown, `run_physics_frame` works that countdown down, and the
 * landing clears the active count before it calls back. Round notifications leave their names in
 * `calls` in the order they arrive, while the pending flags answer whatever the test last set. The
 * object is both the port and its own physics step, so one instance holds the state of both.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/board/runtime/shot_budget.h"
#include "game/board/turn/board_round_port.h"

namespace test {

/// The board runtimes as the play screen's turn logic sees them, scripted: a dropped ball stays
/// active for `ball_physics_frames` physics frames (forever when negative), then lands and
/// calls `on_land`. Pending work can be held by the flags below. Records every call.
class PlayScreenFakeRoundPort : public game::BoardRoundPort, public game::BoardFrameStep {
public:
    // Read at the moment of the drop, so a change made while a ball is falling counts from the
    // next drop on.
    int ball_physics_frames = 30;
    std::function<void()> on_land;
    bool pending_actions = false;
    bool pending_mutations = false;
    bool pending_delayed_spawns = false;
    bool drop_finds_body = true;

    int64_t active = 0;
    int frames_left = 0;
    std::vector<std::string> calls;
    // Filled together with `drop_velocities`, so equal indexes belong to the same drop; refused
    // drops are in both lists too.
    std::vector<std::string> dropped_ids;
    std::vector<eng::Vector2> drop_velocities;
    // Overwritten by `notify_round_over` and by `record_unlaunched_balls`, so it holds the ids of
    // whichever ran last.
    std::vector<std::string> unlaunched;
    int timeouts = 0;
    game::ShotBudget budget;

    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }

    void reset_round_runtime() override { calls.push_back("reset_round_runtime"); }
    void setup_pegs() override { calls.push_back("setup_pegs"); }
    void setup_buckets() override { calls.push_back("setup_buckets"); }
    void rebuild_rule_registry() override { calls.push_back("rebuild_rule_registry"); }
    void notify_round_start() override { calls.push_back("round_start"); }
    void notify_round_over(const std::vector<std::string>& ids) override {
        calls.push_back("round_over");
        unlaunched = ids;
    }
    void notify_round_over_relics() override { calls.push_back("round_over_relics"); }
    void notify_player_launch_ready(const game::ItemRef&, int64_t) override {
        calls.push_back("launch_ready");
    }
    void record_unlaunched_balls(const std::vector<std::string>& ids) override {
        calls.push_back("record_unlaunched");
        unlaunched = ids;
    }
    void set_player_drop_pending_count_after_drop(int64_t) override {}
    eng::Vector2 get_board_launch_point() override { return {360.0, 220.0}; }
    bool drop_ball(const game::ItemRef& ball, eng::Vector2, bool, eng::Vector2 velocity) override {
        calls.push_back("drop_ball");
        dropped_ids.push_back(ball != nullptr ? ball->id() : std::string());
        drop_velocities.push_back(velocity);
        // The attempt is already recorded here, but a refused drop must leave the budget and the
        // active count untouched.
        if (!drop_finds_body) {
            return false;
        }
        budget.begin_shot();
        // Set rather than added to: a second drop during a flight restarts the countdown and the
        // count stays 1.
        active = 1;
        frames_left = ball_physics_frames;
        return true;
    }
    /// What the front ball's rules prepare before its drop (the coin flip); empty: nothing.
    eng::Dictionary pre_drop_feedback;
    eng::Dictionary prepare_pre_drop_feedback(const game::ItemRef&, eng::Vector2) override {
        return pre_drop_feedback;
    }
    int64_t active_ball_count() override { return active; }
    bool has_pending_actions() override { return pending_actions; }
    bool has_pending_world_mutations() override { return pending_mutations; }
    bool has_pending_delayed_ball_spawns() override { return pending_delayed_spawns; }
    // Ends the flight without calling `on_land`; a timeout with nothing active is not counted.
    void return_active_balls_for_timeout() override {
        if (active > 0) {
            ++timeouts;
        }
        active = 0;
    }
    game::BoardFrameStep* physics_step() override { return this; }
    bool run_physics_frame() override {
        // With `ball_physics_frames` at 2, two calls count down to 0 and the third lands the ball;
        // at 0 the first call lands it.
        if (active > 0 && frames_left >= 0) {
            if (frames_left == 0) {
                // Cleared before the callback, so `on_land` sees no active ball and may drop the
                // next one.
                active = 0;
                if (on_land) {
                    on_land();
                }
            } else {
                --frames_left;
            }
        }
        return false;
    }
    void flush_shot_score_attribution() override { calls.push_back("flush_attribution"); }
    void end_shot_budget() override { budget.end_shot(); }
    game::ShotBudget* shot_budget() override { return &budget; }
    eng::Array get_round_score_breakdown() override { return {}; }
};

}  // namespace test
