#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/object_id.h"
#include "game/actions/board/board_round_services.h"
#include "game/board/runtime/board_round_ledger.h"

namespace eng {
class Node;
}

namespace game {

class BallActor;
class BallItem;
class BoardActionRuntime;
class BoardBallPlay;
class BoardFeedback;
class BoardRuntimeHost;
class BoardWorldMutations;
class Bucket;
class ItemsDatabase;
class RoundScoreBreakdownTracker;
class RunState;
class ShotBudget;
class ShotScoreAttribution;

/// The board's per-round bookkeeping: finishes every bucket landing (pump, count, discard, return,
/// flush), keeps the round's bump statistics and discard pile, clears round and launch
/// modifiers, runs the local half of round start and round over and tops up the regeneration
/// refires of balls generated during the round. It also answers, for the resolver and the
/// handlers, the round services of the board (regeneration layers, speed-score attribution,
/// shot counters), forwarding those to the breakdown tracker and the shot budget.
///
/// One per play screen (the board's `rounds`), owned by GameplayController; references only.
class BoardRoundRuntime : public BoardRoundServices, public BoardRoundLedger {
public:
    /// What the runtime works with; each may be null, and the owner links again whenever one of
    /// them is rebuilt.
    struct Links {
        BoardRuntimeHost* host = nullptr;
        RoundScoreBreakdownTracker* score_breakdown = nullptr;
        ShotBudget* shot_budget = nullptr;
        BoardActionRuntime* actions = nullptr;
        BoardWorldMutations* commands = nullptr;
        BoardFeedback* feedback = nullptr;
        BoardBallPlay* balls = nullptr;
    };

    BoardRoundRuntime();
    ~BoardRoundRuntime() override;
    void setup(RunState* run_state, ItemsDatabase* database, eng::Node* buckets_container);
    void link(const Links& links) { _links = links; }
    void reset_round_runtime();

    void notify_round_start_local() override;
    void notify_round_over_local() override;
    void clear_launch_stat_modifiers() override;
    void clear_stat_modifiers_by_duration(const std::string& duration);

    void add_round_generated_ball_regeneration_layers(int64_t layers) override;
    void apply_round_generated_ball_regeneration(const std::shared_ptr<BallItem>& ball_item) override;
    int64_t round_generated_ball_regeneration_layers() const { return _regeneration_layers; }

    void record_refire_discard_skip(const std::shared_ptr<BallItem>& ball_item) override;
    void erase_discarded_ball(const std::string& ball_id) override;
    void record_unlaunched_balls(const std::vector<std::string>& ball_ids) { _unlaunched = ball_ids; }
    std::vector<std::string> get_unlaunched_ball_ids() const override { return _unlaunched; }
    const std::vector<std::string>& discard_pile() const { return _discard_pile; }
    const std::vector<std::string>& refired_ball_ids_pending_discard_skip() const { return _discard_skips; }

    void on_peg_impacted();
    void flush_ball_bump_stats(BallActor* ball) override;
    /// Deferred from the bucket's `ball_landed`: pump, finish the ball, flush, HUD.
    void on_bucket_ball_landed(BallActor* ball, Bucket* bucket);
    void finalize_landed_ball_without_score(BallActor* ball);
    std::shared_ptr<BallItem> resolve_split_settlement_ball_item(
        const std::shared_ptr<BallItem>& ball_item) const override;
    /// Ends the recorder's shot with the run's score and the test logger (a report only when on).
    void flush_shot_score_attribution();
    /// The per-shot score report, made at the first `setup` and kept for the runtime's life; the
    /// action runtime installs it as the resolver's frame observer.
    ShotScoreAttribution* shot_attribution() const override { return _shot_attribution.get(); }
    int64_t get_balls_landed_count() const { return _balls_landed; }

    void record_round_score_attribution_entries(const std::vector<eng::Dictionary>& entries,
                                                double final_score) override;
    void record_action_processed() override;
    void record_command_committed() override;

private:
    bool _is_owned(const std::shared_ptr<BallItem>& ball_item) const;
    void _log(const std::string& kind, const eng::Dictionary& data) const;
    bool _logging() const;

    Links _links;
    RunState* _run_state = nullptr;
    ItemsDatabase* _database = nullptr;
    eng::ObjectId _buckets_container;
    std::vector<std::string> _discard_pile;
    std::vector<std::string> _discard_skips;
    std::vector<std::string> _unlaunched;
    int64_t _balls_landed = 0;
    int64_t _regeneration_layers = 0;
    std::unique_ptr<ShotScoreAttribution> _shot_attribution;
};

}  // namespace game
