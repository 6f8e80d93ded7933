#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "engine/core/dictionary.h"
#include "engine/scene/node.h"
#include "engine/time/task.h"
#include "game/core/vfx_request.h"
#include "game/fx/world/framework/prewarm_queue.h"
#include "game/fx/world/framework/vfx_context_handle.h"
#include "game/fx/world/framework/vfx_entry.h"

namespace game {

class GameContext;
class VfxEffect;

/// Plays board effects by effect id: a registration per id, parked nodes reused before new
/// ones are made, prewarm at one node per rendered frame, a per-frame play budget, and merging
/// into a running effect where the registration asks for it. Completes every request it is
/// handed exactly through `VfxRequest::complete`: at once when it refuses or merges, else when
/// the play ends. Never logs; refusals show only in the results and the counters.
///
/// Made by `WorldVfxLayer` as its child "VfxPool"; its parked nodes live under its child
/// "CachedVfx", playing nodes under the parent given to `play`. Main thread only.
class VfxPool : public eng::Node {
public:
    static constexpr int DEFAULT_PREWARM_BATCH_SIZE = 1;
    static constexpr int64_t DEFAULT_MAX_PLAYS_PER_FRAME = 48;
    static constexpr const char* PLAYS_PER_FRAME_SETTING = "brimwold/performance/vfx_plays_per_frame";

    static constexpr const char* REASON_UNREGISTERED = "unregistered_vfx";
    static constexpr const char* REASON_BUDGET = "vfx_play_budget_exhausted";
    static constexpr const char* REASON_NO_NODE = "no_available_node";
    static constexpr const char* REASON_INVALID_NODE = "invalid_vfx_node";

    /// Reads the play budget setting once.
    VfxPool();

    /// {"played": false, "reason": reason}.
    static eng::Dictionary refusal(const std::string& reason);

    /// Kept for context injection; affects later plays only.
    void bind(std::shared_ptr<GameContext> context);
    const std::shared_ptr<GameContext>& get_context() const { return _context; }

    /// Registering an id again replaces its record. Queues `prewarm_count` nodes when
    /// `auto_prewarm` is set.
    void register_vfx(const std::string& vfx_id, const std::string& scene_path,
                      const eng::Dictionary& options = {});
    bool has_vfx(const std::string& vfx_id) const;
    /// Queues nodes so the id has `count` (its `prewarm_count` when negative) parked, playing or
    /// queued. The drain makes them from the end of this frame on, one per rendered frame.
    void prewarm(const std::string& vfx_id, int count = -1);
    /// Every registered id to its `prewarm_count` (ignoring `auto_prewarm`), then waits for the
    /// queue. Run it as a task of a node in the tree.
    eng::Task prewarm_all_registered();
    /// Ends once the queue is empty and no drain runs, or the pool is outside the tree.
    eng::Task wait_for_prewarm();
    bool is_prewarm_idle() const { return _prewarm.is_idle(); }
    /// Parks every playing node now without completing its request.
    void recycle_active_nodes();
    /// Plays one request under `parent` (the world effect layer).
    void play(const VfxRequestRef& request, eng::Node* parent);

    void reset_debug_counters();
    eng::Dictionary debug_counter_snapshot() const;
    eng::Dictionary debug_metrics();

    int64_t get_max_plays_per_frame() const { return _max_plays_per_frame; }
    size_t prewarm_queue_size() const { return _prewarm.size(); }
    /// Null for an unknown id. For tests and diagnostics.
    const VfxEntry* find_entry(const std::string& vfx_id) const;
    eng::Node* get_cache_node();

protected:
    void on_ready() override;
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    VfxEntry* entry(const std::string& vfx_id);
    uint64_t rendered_frame() const;
    /// A new node of the entry's scene, parked under the cache node; null when it cannot be made.
    VfxEffect* make_node(VfxEntry& record);
    eng::Node* instantiate_under_cache(VfxEntry& record);
    void park(VfxEntry& record, eng::ObjectId node_id);
    void top_up(VfxEntry& record);
    void inject_context(const VfxEntry& record, eng::Dictionary& params, VfxEffect* effect) const;
    void on_node_finished(const std::string& vfx_id, eng::ObjectId node_id);
    /// One node of the id taken from the prewarm queue, parked.
    void make_prewarmed(const std::string& vfx_id);
    void count_by_id(std::map<std::string, int64_t>& table, const std::string& vfx_id);

    std::shared_ptr<GameContext> _context;
    /// What "context" carries to injected effects; none while unbound.
    std::unique_ptr<VfxContextHandle> _context_handle;
    int64_t _max_plays_per_frame = DEFAULT_MAX_PLAYS_PER_FRAME;
    std::map<std::string, VfxEntry> _entries;
    PrewarmQueue _prewarm;
    eng::ObjectId _cache_node;

    uint64_t _budget_frame = UINT64_MAX;
    int64_t _budget_used = 0;

    int64_t _dropped_play_count = 0;
    int64_t _pool_hit_count = 0;
    int64_t _runtime_instantiate_count = 0;
    int64_t _no_available_count = 0;
    std::map<std::string, int64_t> _play_counts_by_id;
    std::map<std::string, int64_t> _merge_counts_by_id;
    std::map<std::string, int64_t> _pool_hits_by_id;
    std::map<std::string, int64_t> _runtime_instantiates_by_id;
    std::map<std::string, int64_t> _no_available_by_id;
};

}  // namespace game
