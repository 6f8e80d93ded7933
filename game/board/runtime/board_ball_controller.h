#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/time/cancel_token.h"
#include "engine/time/task.h"
#include "game/actions/board/board_ball_services.h"
#include "game/board/runtime/board_ball_play.h"

namespace eng {
class Node;
class Tween;
}  // namespace eng

namespace game {

class Ball;
class BallPool;
class BoardActionRuntime;
class BoardFeedback;
class BoardRoundLedger;
class BoardRuntimeHost;
class BoardWorldMutations;
class GameplayBoard;
class RunState;
class ShotBudget;
class ShotScoreAttribution;
class SpawnBallCommand;

/// Puts ball bodies into play and takes them out again: the player's drops, temporary
/// (generated) balls, refired balls, the teleport of a ball to the top of the board, returns to
/// the pool and the LAUNCH-modifier snapshots that let a refired ball keep its launch state.
///
/// One per play screen (the board's `balls`), owned by GameplayController. It owns no balls:
/// bodies belong to the pool, items to the run or the rules that made them. Positions are global
/// board pixels, velocities px/s; the unset point means "not given".
class BoardBallController : public BoardBallServices, public BoardBallPlay {
public:
    static constexpr double LAUNCH_OFFSET_MARGIN = 18.0;
    static constexpr double TELEPORT_RIFT_VFX_TIMEOUT_SECONDS = 1.1;
    static constexpr double TELEPORT_SCALE_SECONDS = 0.2;

    /// The nodes the balls play on. Any may be null.
    struct Nodes {
        eng::Node* board = nullptr;
        eng::Node* balls_container = nullptr;
        /// A Widget or the board's BoardRect; its global rectangle is the launch zone.
        eng::Node* drop_area = nullptr;
        eng::Node* buckets_container = nullptr;
        BallPool* ball_pool = nullptr;
    };
    /// What the controller works with; each may be null, and the owner links again whenever one
    /// of them is rebuilt. `rule_board` is the rules' view of the board, which every ball it puts
    /// into play is told.
    struct Links {
        GameplayBoard* rule_board = nullptr;
        BoardRuntimeHost* host = nullptr;
        RunState* run_state = nullptr;
        ShotBudget* shot_budget = nullptr;
        BoardActionRuntime* actions = nullptr;
        BoardRoundLedger* rounds = nullptr;
        BoardWorldMutations* commands = nullptr;
        BoardFeedback* feedback = nullptr;
    };

    /// Called when the board builds the controller and again at every round reset.
    void setup(const Nodes& nodes);
    void link(const Links& links) { _links = links; }
    void reset_round_runtime();

    Ball* drop_ball(const std::shared_ptr<BallItem>& ball_item, eng::Vector2 target_global_position,
                    bool player_dropped = false, eng::Vector2 launch_velocity = eng::Vector2(0.0f, 0.0f),
                    const std::vector<StatModifierRef>& launch_stat_modifier_snapshot = {},
                    const std::vector<std::shared_ptr<RuleValueModifier>>& launch_rule_value_snapshot = {},
                    bool exclude_multiplier_snapshot = false,
                    const std::string& pool_reason = "drop") override;
    eng::Vector2 get_random_ball_global_start_position() const override;
    void reset_launch_offset() { launch_offset = eng::Vector2(0.0f, 0.0f); }
    eng::Vector2 get_board_launch_point() override;
    eng::Dictionary get_board_play_bounds(double wall_margin) override;
    /// A temporary ball now, or null when it was queued as a world mutation or refused.
    BallActor* spawn_temp_ball(const TempSpawn& spawn) override;
    Ball* spawn_temp_ball_with_reason(const TempSpawn& spawn, const std::string& pool_reason) override;
    std::shared_ptr<SpawnBallCommand> make_spawn_ball_command(const TempSpawn& spawn) const;
    bool teleport_ball_to_top(BallActor* ball, const ItemRef& source_item) override;
    bool is_teleporting(const BallActor* ball) const;

    void return_active_balls_for_timeout();
    bool has_active_balls() const;
    int get_active_ball_count() const override;
    std::vector<Ball*> active_ball_nodes() const override;
    /// A ball that left through the return area.
    void return_ball(BallActor* ball);
    void return_item(BallActor* ball) override;

    static std::vector<StatModifierRef> snapshot_launch_stat_modifiers(
        const std::shared_ptr<BallItem>& ball_item);
    std::vector<std::shared_ptr<RuleValueModifier>> snapshot_launch_rule_value_modifiers() const;
    void restore_launch_snapshots(const std::shared_ptr<BallItem>& ball_item,
                                  const std::vector<StatModifierRef>& stat_modifier_snapshot,
                                  const std::vector<std::shared_ptr<RuleValueModifier>>& rule_value_snapshot,
                                  bool exclude_multiplier_snapshot = false);
    void set_player_drop_pending_count_after_drop(int64_t value) {
        player_drop_pending_count_after_drop = value;
    }

    eng::Vector2 launch_offset{0.0f, 0.0f};
    int64_t player_drop_pending_count_after_drop = -1;

private:
    /// The round runtime's shot report, or null.
    ShotScoreAttribution* _attribution() const;
    BallPool* _pool() const;
    eng::Node* _container() const;
    void _cancel_teleport(Ball* ball);
    eng::Task _run_teleport(eng::ObjectId ball_id, int64_t sequence, ItemRef source_item);
    bool _teleport_current(eng::ObjectId ball_id, int64_t sequence) const;
    void _forget_teleport(eng::ObjectId ball_id, int64_t sequence);
    bool _has_drop_area_rect(eng::Rect& rect) const;
    eng::Node* _tween_host(eng::Node* ball) const;

    Links _links;
    eng::ObjectId _board_node;
    eng::ObjectId _balls_container;
    eng::ObjectId _drop_area;
    eng::ObjectId _buckets_container;
    eng::ObjectId _ball_pool;
    std::map<eng::ObjectId, int64_t, bool (*)(const eng::ObjectId&, const eng::ObjectId&)>
        _teleporting_ball_ids{
            [](const eng::ObjectId& a, const eng::ObjectId& b) { return a.to_int() < b.to_int(); }};
    std::map<eng::ObjectId, std::shared_ptr<eng::Tween>, bool (*)(const eng::ObjectId&, const eng::ObjectId&)>
        _teleport_tweens{
            [](const eng::ObjectId& a, const eng::ObjectId& b) { return a.to_int() < b.to_int(); }};
    int64_t _next_teleport_sequence = 0;
    eng::CancelToken _life;
};

}  // namespace game
