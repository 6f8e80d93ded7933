#pragma once

#include <memory>

#include "game/board/turn/board_round_port.h"

namespace game {

class GameplayController;

/// The play screen's turn logic over the real board runtimes: every operation forwards to the
/// `GameplayController` and its runtimes, treating a runtime that does not exist as having
/// nothing pending. Owned by the play screen; owns the controller, which dies with it.
class GameplayRoundPort : public BoardRoundPort {
public:
    explicit GameplayRoundPort(std::unique_ptr<GameplayController> controller);
    ~GameplayRoundPort() override;

    GameplayController* controller() const { return _controller.get(); }

    void reset_round_runtime() override;
    void setup_pegs() override;
    void setup_buckets() override;
    void rebuild_rule_registry() override;
    void notify_round_start() override;
    void notify_round_over(const std::vector<std::string>& unlaunched_ball_ids) override;
    void notify_round_over_relics() override;
    void notify_player_launch_ready(const ItemRef& ball_item, int64_t pending_after_drop) override;
    void record_unlaunched_balls(const std::vector<std::string>& ball_ids) override;
    void set_player_drop_pending_count_after_drop(int64_t count) override;
    eng::Vector2 get_board_launch_point() override;
    bool drop_ball(const ItemRef& ball_item, eng::Vector2 spawn_point, bool player_drop,
                   eng::Vector2 launch_velocity) override;
    eng::Dictionary prepare_pre_drop_feedback(const ItemRef& ball_item, eng::Vector2 spawn_point) override;
    int64_t active_ball_count() override;
    bool has_pending_actions() override;
    bool has_pending_world_mutations() override;
    bool has_pending_delayed_ball_spawns() override;
    void return_active_balls_for_timeout() override;
    BoardFrameStep* physics_step() override;
    void flush_shot_score_attribution() override;
    void end_shot_budget() override;
    ShotBudget* shot_budget() override;
    eng::Array get_round_score_breakdown() override;

private:
    std::unique_ptr<GameplayController> _controller;
};

}  // namespace game
