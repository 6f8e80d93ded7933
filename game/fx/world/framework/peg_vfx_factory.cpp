/*
 * Serves peg hit and destroy plays from one pool of nodes per effect scene. A play first pays from
 * the frame budget, then finds its pool through the config, prunes it and takes a parked node or
 * makes a new one. prepare connects the node's finished signal to park, which moves it back to the
 * parked list. Prewarming reaches the same pools through the queue, which hands scene names to
 * make_prewarmed on later frames. Pools keep object ids, so a node is looked up again through
 * live_effect before it is used.
 */
#include "game/fx/world/framework/peg_vfx_factory.h"

#include <algorithm>

#include "engine/core/project_settings.h"
#include "engine/scene/stage.h"
#include "game/fx/world/framework/peg_vfx_effect.h"
#include "game/fx/world/framework/vfx_pool.h"

namespace game {

namespace {

// Null when the id no longer resolves, names another type or belongs to a node waiting to be
// freed, so callers need only one null check.
PegVfxEffect* live_effect(eng::ObjectId id) {
    auto* node = eng::object_cast<PegVfxEffect>(id);
    return node != nullptr && !node->is_pending_free() ? node : nullptr;
}

}  // namespace

PegVfxFactory::PegVfxFactory()
    : eng::Node("PegVfxFactory"),
      _prewarm(*this, PREWARM_BATCH_SIZE, [this](const std::string& scene) { make_prewarmed(scene); }) {
    // The floor of 1 lets one play per frame through even when the setting is zero or negative.
    _max_plays_per_frame = std::max<int64_t>(
        1, eng::ProjectSettings::get_int(VfxPool::PLAYS_PER_FRAME_SETTING, DEFAULT_MAX_PLAYS_PER_FRAME));
}

// A null config and a missing or non-string "vfx_scene" both give an empty string, which
// ensure_pool turns into null and the callers into a dropped play.
std::string PegVfxFactory::scene_of(const std::shared_ptr<const eng::Dictionary>& config) {
    if (!config) {
        return {};
    }
    const eng::Variant scene = config->get("vfx_scene");
    return scene.is_string() ? scene.as_string() : std::string();
}

const PegVfxPoolEntry* PegVfxFactory::find_pool(const std::string& scene) const {
    auto found = _pools.find(scene);
    return found == _pools.end() ? nullptr : &found->second;
}

PegVfxPoolEntry* PegVfxFactory::ensure_pool(const std::string& scene) {
    if (scene.empty()) {
        return nullptr;
    }
    // Creates the entry on first use. A std::map never moves its entries, so the returned pointer
    // stays valid while pools for other scenes are added.
    PegVfxPoolEntry& pool = _pools[scene];
    pool.scene = scene;
    return &pool;
}

// Counts attempts, not effects shown: the charge comes before the config is looked at, so merged
// hits and plays that find no pool use it up too. With a limit of 48, the 49th call in a frame
// returns false and raises the dropped count.
bool PegVfxFactory::take_budget() {
    const eng::Stage* stage = get_stage();
    const uint64_t frame = stage != nullptr ? stage->get_frame_count() : 0;
    // _budget_frame starts at UINT64_MAX, so the first call resets the count even on frame 0.
    if (frame != _budget_frame) {
        _budget_frame = frame;
        _budget_used = 0;
    }
    if (_budget_used >= _max_plays_per_frame) {
        ++_dropped_play_count;
        return false;
    }
    ++_budget_used;
    return true;
}

PegVfxEffect* PegVfxFactory::make_node(const std::string& scene) {
    eng::Stage* stage = get_stage();
    if (stage == nullptr || !stage->scenes().has_scene(scene)) {
        return nullptr;
    }
    std::unique_ptr<eng::Node> made = stage->scenes().instantiate(scene);
    if (!made) {
        return nullptr;
    }
    // The node joins the tree before its type is known, so ownership has already moved to the
    // factory and a node of the wrong type has to be freed through free_later.
    eng::Node* node = add_child(std::move(made));
    auto* effect = dynamic_cast<PegVfxEffect*>(node);
    if (effect == nullptr) {
        if (node != nullptr) {
            node->free_later();
        }
        return nullptr;
    }
    effect->recycle_on_finish = true;
    // Hidden and paused until prepare, so a prewarmed node can go straight into the parked list
    // without passing through park.
    effect->set_visible(false);
    effect->set_pause_behavior(eng::PauseBehavior::DISABLED);
    return effect;
}

PegVfxEffect* PegVfxFactory::take_node(PegVfxPoolEntry& pool) {
    PegVfxEffect* node = nullptr;
    // Takes the most recently parked node first and discards dead ids on the way; a new node is
    // made only when no parked one is left alive.
    while (!pool.pooled_nodes.empty() && node == nullptr) {
        node = live_effect(pool.pooled_nodes.back());
        pool.pooled_nodes.pop_back();
    }
    if (node == nullptr) {
        node = make_node(pool.scene);
    }
    if (node != nullptr) {
        pool.active_nodes.push_back(node->id());
    }
    return node;
}

void PegVfxFactory::prepare(PegVfxEffect& node, PegVfxPoolEntry& pool, eng::Vector2 canvas_position) {
    node.set_pause_behavior(eng::PauseBehavior::INHERIT);
    node.set_visible(true);
    eng::Color tint = node.get_tint();
    tint.a = 1.0;
    node.set_tint(tint);
    node.set_global_position(canvas_position);
    // The callback keeps a copy of the scene name and the id rather than references, and park
    // looks both up again, so it does not depend on the pool entry or node still being there.
    const std::string scene = pool.scene;
    const eng::ObjectId node_id = node.id();
    // Connected before the caller starts the play, so an effect that finishes at once is still
    // parked. ONE_SHOT matters because each reuse connects again.
    node.finished.connect(
        id(), [this, scene, node_id] { park(scene, node_id); }, eng::ConnectFlags::ONE_SHOT);
}

void PegVfxFactory::play_hit_vfx(const std::shared_ptr<const eng::Dictionary>& config,
                                 eng::Vector2 canvas_position, eng::Vector2 direction, double velocity) {
    if (!take_budget()) {
        return;
    }
    PegVfxPoolEntry* pool = ensure_pool(scene_of(config));
    if (pool == nullptr) {
        return;
    }
    // Pruning first means the front of the active list is the oldest node still alive, the one a
    // merging effect adds its hits to.
    pool->prune();
    if (!pool->active_nodes.empty()) {
        PegVfxEffect* running = live_effect(pool->active_nodes.front());
        if (running != nullptr && running->has_append_play_hit()) {
            // The config cannot be null here, since a null one gives an empty scene name and no
            // pool.
            running->append_play_hit(canvas_position, direction, velocity, *config);
            return;
        }
    }
    PegVfxEffect* node = take_node(*pool);
    if (node == nullptr) {
        return;
    }
    prepare(*node, *pool, canvas_position);
    node->play_hit(direction, velocity, *config);
}

// Unlike a hit, a destroy never joins a running node: each one that is served takes a node of its
// own.
void PegVfxFactory::play_destroy_vfx(const std::shared_ptr<const eng::Dictionary>& config,
                                     eng::Vector2 canvas_position, eng::Vector2 target_global_position) {
    if (!take_budget()) {
        return;
    }
    PegVfxPoolEntry* pool = ensure_pool(scene_of(config));
    if (pool == nullptr) {
        return;
    }
    pool->prune();
    PegVfxEffect* node = take_node(*pool);
    if (node == nullptr) {
        return;
    }
    prepare(*node, *pool, canvas_position);
    node->play_destroy(canvas_position, target_global_position, *config);
}

void PegVfxFactory::park(const std::string& scene, eng::ObjectId node_id) {
    auto found = _pools.find(scene);
    if (found == _pools.end()) {
        return;
    }
    PegVfxPoolEntry& pool = found->second;
    // Happens before the liveness check, so the id of a node that has died also leaves the active
    // list.
    std::erase(pool.active_nodes, node_id);
    PegVfxEffect* node = live_effect(node_id);
    if (node == nullptr) {
        return;
    }
    node->set_visible(false);
    eng::Color tint = node->get_tint();
    tint.a = 1.0;
    node->set_tint(tint);
    // prepare restores visibility and pause behaviour but does not turn updates back on.
    node->set_update_enabled(false);
    node->set_pause_behavior(eng::PauseBehavior::DISABLED);
    // A node parked by recycle_active_nodes keeps its finished connection, so after a reuse one
    // finish can call park twice. Without this check its id would be listed twice and two plays
    // could take the same node.
    if (std::find(pool.pooled_nodes.begin(), pool.pooled_nodes.end(), node_id) == pool.pooled_nodes.end()) {
        pool.pooled_nodes.push_back(node_id);
    }
}

void PegVfxFactory::recycle_active_nodes() {
    for (auto& [scene, pool] : _pools) {
        // Loops over a copy because park erases from active_nodes.
        const std::vector<eng::ObjectId> playing = pool.active_nodes;
        for (eng::ObjectId node_id : playing) {
            park(scene, node_id);
        }
        pool.prune();
    }
}

void PegVfxFactory::prewarm_config(const std::shared_ptr<const eng::Dictionary>& config, int count) {
    PegVfxPoolEntry* pool = ensure_pool(scene_of(config));
    if (pool == nullptr) {
        return;
    }
    pool->prune();
    // Nodes still queued count as present, so repeated calls don't queue the same need again. For
    // example, a count of 3 with one node parked, one playing and none queued gives have = 2 and
    // needed = 1; a second call then gives needed = 0.
    const int have =
        static_cast<int>(pool->pooled_nodes.size() + pool->active_nodes.size()) + pool->queued_prewarm_count;
    const int needed = std::max(count - have, 0);
    pool->queued_prewarm_count += needed;
    _prewarm.push(pool->scene, needed);
}

void PegVfxFactory::on_enter_tree() {
    // Same as the effect pool: a drain cut short by leaving the tree resumes on re-entry.
    _prewarm.on_owner_enter_tree();
}

void PegVfxFactory::on_exit_tree() {
    _prewarm.on_owner_exit_tree();
}

void PegVfxFactory::make_prewarmed(const std::string& scene) {
    auto found = _pools.find(scene);
    if (found == _pools.end()) {
        return;
    }
    PegVfxPoolEntry& pool = found->second;
    // Lowered whatever happens next, so a make that is skipped or fails does not keep counting as
    // a node to come in prewarm_config.
    pool.queued_prewarm_count = std::max(pool.queued_prewarm_count - 1, 0);
    pool.prune();
    // Whether a scene merges can only be read from a live node, so the first make goes through.
    // With three makes queued for a merging scene and no nodes yet, the first parks a node and the
    // other two return early.
    bool merging = false;
    for (const auto* list : {&pool.active_nodes, &pool.pooled_nodes}) {
        for (eng::ObjectId node_id : *list) {
            const PegVfxEffect* node = live_effect(node_id);
            merging = merging || (node != nullptr && node->has_append_play_hit());
        }
    }
    // One node of a merging effect draws every hit of its scene; more would never play.
    if (merging) {
        return;
    }
    if (PegVfxEffect* node = make_node(scene)) {
        pool.pooled_nodes.push_back(node->id());
    }
}

eng::Task PegVfxFactory::wait_for_prewarm() {
    return _prewarm.wait_until_idle();
}

void PegVfxFactory::reset_debug_metrics() {
    _dropped_play_count = 0;
    for (auto& [scene, pool] : _pools) {
        pool.prune();
        // Parked nodes are reset too, since debug_metrics also reads them.
        for (const auto* list : {&pool.active_nodes, &pool.pooled_nodes}) {
            for (eng::ObjectId node_id : *list) {
                if (PegVfxEffect* node = live_effect(node_id); node != nullptr && node->has_debug_metrics()) {
                    node->reset_debug_metrics();
                }
            }
        }
    }
}

eng::Dictionary PegVfxFactory::debug_metrics() {
    eng::Dictionary metrics;
    metrics["dropped_play_count"] = _dropped_play_count;
    eng::Dictionary entries;
    for (auto& [scene, pool] : _pools) {
        pool.prune();
        eng::Dictionary row;
        row["active_count"] = static_cast<int64_t>(pool.active_nodes.size());
        row["pooled_count"] = static_cast<int64_t>(pool.pooled_nodes.size());
        eng::Dictionary effect_metrics;
        bool found = false;
        for (const auto* list : {&pool.active_nodes, &pool.pooled_nodes}) {
            for (eng::ObjectId node_id : *list) {
                const PegVfxEffect* node = live_effect(node_id);
                // The first live node with metrics speaks for the whole scene, playing nodes
                // before parked ones; figures are not summed, and the dictionary stays empty when
                // no node has any.
                if (!found && node != nullptr && node->has_debug_metrics()) {
                    effect_metrics = node->debug_metrics();
                    found = true;
                }
            }
        }
        row["effect_metrics"] = effect_metrics;
        entries[scene] = row;
    }
    metrics["entries"] = entries;
    return metrics;
}

}  // namespace game
