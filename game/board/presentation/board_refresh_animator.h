#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/time/task.h"

namespace eng {
class Node;
class Tween;
}  // namespace eng

namespace game {

class BoardSceneLinks;

/// The play screen's board motions: the round's entry (the HUD sections slide in, the pegs pop in
/// row by row, the bucket cards deal in), the pegs fading out and back in between shots, the bucket
/// cards replaced between shots, and the queue of bucket cards that changed during a shot (each
/// bucket once, in request order).
///
/// Owned by `BoardScene`; its tweens and tasks run on the scene node `owner`, and the animated
/// nodes are the scene's. The turn cycle awaits the motions; a bucket card change keeps the shot
/// open while `is_bucket_refresh_busy`.
class BoardRefreshAnimator {
public:
    /// The nodes that move: the owner runs the tweens; the rest are the HUD and board sections.
    struct Nodes {
        eng::Node* owner = nullptr;
        eng::Node* scoreboard = nullptr;
        eng::Node* bottom = nullptr;
        eng::Node* pegs = nullptr;
        eng::Node* buckets = nullptr;
        eng::Node* slot_rim = nullptr;
    };

    BoardRefreshAnimator(const BoardSceneLinks& links, const Nodes& nodes);

    eng::Task play_board_entry();
    /// The hidden preview behind the starting roll: the sections transparent until the entry.
    void set_board_entry_pending_visuals();
    eng::Task play_peg_refresh_exit();
    eng::Task play_peg_refresh_entry();
    /// The bucket cards out, the buckets set up anew, the new cards in.
    eng::Task play_bucket_card_replacement();

    /// A bucket's card changed during a shot; ignored for a bucket already waiting. Played at
    /// once, or after the between-shot refresh when one holds the cards.
    void queue_bucket_card_refresh(eng::Node* bucket);
    bool is_bucket_refresh_busy() const;
    /// A new round: the running card change stops and the waiting ones are dropped.
    void reset_bucket_refresh();
    /// The board refreshes between shots: busy until `release_between_shots`. Card changes asked
    /// for meanwhile wait; the release plays them, and the board stays busy until they end.
    void hold_between_shots() { _held_between_shots = true; }
    void release_between_shots();

private:
    struct PegRecord {
        eng::ObjectId node;
        eng::Vector2 position;
        eng::Vector2 scale;
        eng::Color tint;
    };

    std::vector<eng::Node*> _sorted_pegs(bool entry_order) const;
    std::vector<eng::Node*> _sorted_buckets() const;
    /// Records the live pegs (position, scale, opaque tint) for a refresh animation.
    void _collect_refresh_pegs();
    /// One staggered tween over the recorded pegs: in to their places, or out and faded.
    std::shared_ptr<eng::Tween> _stagger_refresh_pegs(bool entering);
    void _restore_refresh_pegs();
    /// Plays the waiting card changes unless they already play or the refresh holds them.
    void _start_bucket_refresh_queue();
    eng::Task _run_bucket_refresh_queue(int64_t epoch);

    const BoardSceneLinks& _links;
    Nodes _nodes;
    std::shared_ptr<eng::Tween> _board_entry_tween;
    std::shared_ptr<eng::Tween> _peg_refresh_tween;
    std::shared_ptr<eng::Tween> _bucket_card_refresh_tween;
    std::vector<PegRecord> _refresh_pegs;
    std::vector<eng::ObjectId> _bucket_refresh_queue;
    bool _bucket_refresh_running = false;
    bool _held_between_shots = false;
    /// Counts resets, so a queue run that a reset cut short ends without touching the new state.
    int64_t _bucket_refresh_epoch = 0;
};

}  // namespace game
