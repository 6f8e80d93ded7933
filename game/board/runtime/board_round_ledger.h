#pragma once

#include <memory>
#include <string>
#include <vector>

namespace game {

class BallActor;
class BallItem;
class ShotScoreAttribution;

/// The board's round runtime as its fellow runtimes see it: the round's discard pile and bump
/// statistics, the regeneration of generated balls, the local half of round start and round over,
/// and the shot report.
class BoardRoundLedger {
public:
    virtual ~BoardRoundLedger() = default;

    /// Before the "round_start" action resolves, so its rules see the round reset.
    virtual void notify_round_start_local() = 0;
    virtual void notify_round_over_local() = 0;
    virtual void clear_launch_stat_modifiers() = 0;
    virtual std::vector<std::string> get_unlaunched_ball_ids() const = 0;
    virtual void apply_round_generated_ball_regeneration(const std::shared_ptr<BallItem>& ball_item) = 0;
    virtual void record_refire_discard_skip(const std::shared_ptr<BallItem>& ball_item) = 0;
    virtual void erase_discarded_ball(const std::string& ball_id) = 0;
    virtual void flush_ball_bump_stats(BallActor* ball) = 0;
    /// The owned ball a split ball settles as, or null.
    virtual std::shared_ptr<BallItem> resolve_split_settlement_ball_item(
        const std::shared_ptr<BallItem>& ball_item) const = 0;
    /// The per-shot score report, or null.
    virtual ShotScoreAttribution* shot_attribution() const = 0;
};

}  // namespace game
