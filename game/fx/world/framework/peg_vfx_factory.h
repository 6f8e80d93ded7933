#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "engine/time/task.h"
#include "game/fx/world/framework/peg_vfx_pool_entry.h"
#include "game/fx/world/framework/prewarm_queue.h"

namespace game {

class PegVfxEffect;

/// Plays the hit and destroy effects that pegs ask for directly, from one pool of nodes per
/// effect scene (the config's "vfx_scene"), with its own per-frame play budget. A hit merges
/// into the running node of its scene when that effect can take more hits. Unlike `VfxPool`
/// there are no ids and no completion: a play that cannot be served is dropped, and only
/// counted when the budget refused it. Made by `WorldVfxLayer` as its child "PegVfxFactory";
/// every effect node is the factory's child. Main thread only.
class PegVfxFactory : public eng::Node {
public:
    static constexpr int PREWARM_BATCH_SIZE = 1;
    static constexpr int64_t DEFAULT_MAX_PLAYS_PER_FRAME = 48;

    /// Reads "brimwold/performance/vfx_plays_per_frame" once.
    PegVfxFactory();

    /// `config` is a hit config record; `direction` from the ball to the peg, `velocity` px/s.
    void play_hit_vfx(const std::shared_ptr<const eng::Dictionary>& config, eng::Vector2 canvas_position,
                      eng::Vector2 direction, double velocity);
    /// `target_global_position` is (+inf, +inf) for none.
    void play_destroy_vfx(const std::shared_ptr<const eng::Dictionary>& config, eng::Vector2 canvas_position,
                          eng::Vector2 target_global_position = eng::Vector2::unset());
    /// Queues nodes so the config's scene has `count` parked, playing or queued.
    void prewarm_config(const std::shared_ptr<const eng::Dictionary>& config, int count = 1);
    /// Ends once the queue is empty and no drain runs, or the factory is outside the tree.
    eng::Task wait_for_prewarm();
    bool is_prewarm_idle() const { return _prewarm.is_idle(); }
    /// Parks every playing node now.
    void recycle_active_nodes();

    void reset_debug_metrics();
    eng::Dictionary debug_metrics();
    int64_t get_dropped_play_count() const { return _dropped_play_count; }
    int64_t get_max_plays_per_frame() const { return _max_plays_per_frame; }
    /// Null before the scene was first played or prewarmed.
    const PegVfxPoolEntry* find_pool(const std::string& scene) const;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    static std::string scene_of(const std::shared_ptr<const eng::Dictionary>& config);
    bool take_budget();
    PegVfxPoolEntry* ensure_pool(const std::string& scene);
    PegVfxEffect* make_node(const std::string& scene);
    PegVfxEffect* take_node(PegVfxPoolEntry& pool);
    void prepare(PegVfxEffect& node, PegVfxPoolEntry& pool, eng::Vector2 canvas_position);
    void park(const std::string& scene, eng::ObjectId node_id);
    /// One node of the scene taken from the prewarm queue, parked; none for a merging effect
    /// that has its one node already.
    void make_prewarmed(const std::string& scene);

    int64_t _max_plays_per_frame = DEFAULT_MAX_PLAYS_PER_FRAME;
    std::map<std::string, PegVfxPoolEntry> _pools;
    PrewarmQueue _prewarm;
    uint64_t _budget_frame = UINT64_MAX;
    int64_t _budget_used = 0;
    int64_t _dropped_play_count = 0;
};

}  // namespace game
