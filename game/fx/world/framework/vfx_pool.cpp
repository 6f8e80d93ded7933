/*
 * Plays effects by id on reused nodes. A request passes the per-frame budget, then either joins a
 * running effect that merges plays or gets a parked node, or a new one when none is parked and the
 * id allows it. The node's `finished` signal completes the request, unless the effect reports each
 * play by itself, and leads to a deferred return to the cache node. Prewarming fills the same
 * parked lists through a queue. An entry's parked, playing and queued counts together decide how
 * many more nodes are made.
 */
#include "game/fx/world/framework/vfx_pool.h"

#include <algorithm>

#include "engine/core/deferred_calls.h"
#include "engine/core/project_settings.h"
#include "engine/scene/stage.h"
#include "game/fx/world/framework/vfx_effect.h"

namespace game {

namespace {

// Resolves an id to a usable node; one already waiting to be freed counts as gone, so it is
// neither parked nor handed out.
eng::Node* live_node(eng::ObjectId id) {
    eng::Node* node = eng::object_cast<eng::Node>(id);
    return node != nullptr && !node->is_pending_free() ? node : nullptr;
}

// Makes a node invisible and idle while it waits. The opacity goes back to 1 because an effect may
// have faded itself out in its last play.
void prepare_parked(eng::Node& node) {
    node.set_visible(false);
    eng::Color tint = node.get_tint();
    tint.a = 1.0;
    node.set_tint(tint);
    node.set_update_enabled(false);
    node.set_pause_behavior(eng::PauseBehavior::DISABLED);
}

// Undoes the parked state except for processing, which the effect's own `play` turns on.
void prepare_playing(eng::Node& node) {
    node.set_pause_behavior(eng::PauseBehavior::INHERIT);
    node.set_visible(true);
    eng::Color tint = node.get_tint();
    tint.a = 1.0;
    node.set_tint(tint);
}

}  // namespace

VfxPool::VfxPool()
    : eng::Node("VfxPool"), _prewarm(*this, DEFAULT_PREWARM_BATCH_SIZE, [this](const std::string& vfx_id) {
          make_prewarmed(vfx_id);
      }) {
    // At least one play per frame is let through, even when the setting is 0 or negative.
    _max_plays_per_frame = std::max<int64_t>(
        1, eng::ProjectSettings::get_int(PLAYS_PER_FRAME_SETTING, DEFAULT_MAX_PLAYS_PER_FRAME));
}

eng::Dictionary VfxPool::refusal(const std::string& reason) {
    eng::Dictionary result;
    result["played"] = false;
    result["reason"] = reason;
    return result;
}

void VfxPool::bind(std::shared_ptr<GameContext> context) {
    _context = std::move(context);
    // A new binding replaces the handle, so ids injected from the old one no longer resolve to a
    // context.
    _context_handle = _context ? std::make_unique<VfxContextHandle>(_context) : nullptr;
}

void VfxPool::on_ready() {
    get_cache_node();
}

void VfxPool::on_enter_tree() {
    // A layer handed from the home screen to the scene controller takes its pool out of the tree
    // and back in; the queue picks up where it stopped.
    _prewarm.on_owner_enter_tree();
}

void VfxPool::on_exit_tree() {
    _prewarm.on_owner_exit_tree();
}

eng::Node* VfxPool::get_cache_node() {
    // The cache node is held by id and looked up on each call, so a new one is made if the old one
    // is gone.
    if (eng::Node* cache = live_node(_cache_node)) {
        return cache;
    }
    eng::Node* cache = make_child<eng::Node>("CachedVfx");
    _cache_node = cache->id();
    return cache;
}

VfxEntry* VfxPool::entry(const std::string& vfx_id) {
    auto found = _entries.find(vfx_id);
    return found == _entries.end() ? nullptr : &found->second;
}

const VfxEntry* VfxPool::find_entry(const std::string& vfx_id) const {
    auto found = _entries.find(vfx_id);
    return found == _entries.end() ? nullptr : &found->second;
}

bool VfxPool::has_vfx(const std::string& vfx_id) const {
    return _entries.count(vfx_id) > 0;
}

void VfxPool::register_vfx(const std::string& vfx_id, const std::string& scene_path,
                           const eng::Dictionary& options) {
    _entries[vfx_id] = VfxEntry::from_options(vfx_id, scene_path, options);
    const VfxEntry& record = _entries[vfx_id];
    if (record.auto_prewarm && record.prewarm_count > 0) {
        prewarm(vfx_id, record.prewarm_count);
    }
}

uint64_t VfxPool::rendered_frame() const {
    const eng::Stage* stage = get_stage();
    // Without a stage the frame reads as 0, so successive plays asked for there count against one
    // budget.
    return stage != nullptr ? stage->get_frame_count() : 0;
}

void VfxPool::prewarm(const std::string& vfx_id, int count) {
    VfxEntry* record = entry(vfx_id);
    if (record == nullptr || !record->pool_enabled) {
        // Scenes are built by code, so "loading" an unpooled id's scene costs nothing here.
        return;
    }
    record->prune();
    // A negative `count` stands for the entry's own `prewarm_count`.
    const int target = count < 0 ? record->prewarm_count : count;
    // Playing and queued nodes count as well as parked ones, so repeated calls do not overfill the
    // pool. With a target of 5, two parked, one playing and one queued, just one more is asked
    // for.
    const int have = static_cast<int>(record->pooled_nodes.size() + record->active_nodes.size()) +
                     record->queued_prewarm_count;
    const int needed = std::max(target - have, 0);
    // Raised before the push, so that the next call already sees these nodes as on their way.
    record->queued_prewarm_count += needed;
    _prewarm.push(vfx_id, needed);
}

void VfxPool::make_prewarmed(const std::string& vfx_id) {
    VfxEntry* record = entry(vfx_id);
    if (record == nullptr) {
        return;
    }
    // Lowered before the node is made and whether or not that succeeds; a failed attempt would
    // otherwise count as on its way for good and hold back later prewarms.
    record->queued_prewarm_count = std::max(record->queued_prewarm_count - 1, 0);
    if (VfxEffect* node = make_node(*record)) {
        park(*record, node->id());
    }
}

eng::Task VfxPool::prewarm_all_registered() {
    // The ids are copied first and each entry is looked up again, so no iterator into `_entries`
    // is held while prewarming.
    std::vector<std::string> ids;
    for (const auto& [vfx_id, record] : _entries) {
        ids.push_back(vfx_id);
    }
    for (const std::string& vfx_id : ids) {
        const VfxEntry* record = find_entry(vfx_id);
        if (record != nullptr) {
            // Uses the count alone: entries registered with `auto_prewarm` off are prewarmed here
            // too.
            prewarm(vfx_id, record->prewarm_count);
        }
    }
    co_await wait_for_prewarm();
}

eng::Task VfxPool::wait_for_prewarm() {
    return _prewarm.wait_until_idle();
}

eng::Node* VfxPool::instantiate_under_cache(VfxEntry& record) {
    eng::Stage* stage = get_stage();
    // No stage, an empty path and an unknown scene all give null, which callers take as "no node
    // available".
    if (stage == nullptr || record.scene_path.empty() || !stage->scenes().has_scene(record.scene_path)) {
        return nullptr;
    }
    std::unique_ptr<eng::Node> made = stage->scenes().instantiate(record.scene_path);
    if (!made) {
        return nullptr;
    }
    // The cache node takes ownership, so from here on the entry refers to the node by id.
    return get_cache_node()->add_child(std::move(made));
}

VfxEffect* VfxPool::make_node(VfxEntry& record) {
    eng::Node* node = instantiate_under_cache(record);
    if (node == nullptr) {
        return nullptr;
    }
    prepare_parked(*node);
    auto* effect = dynamic_cast<VfxEffect*>(node);
    if (effect == nullptr) {
        // Without the contract the node can never be played; it must not sit in the pool.
        node->free_later();
        return nullptr;
    }
    // Tells `VfxEffect::finish` to leave the node alive, since a pooled node is parked after its
    // play rather than freed.
    effect->recycle_on_finish = record.pool_enabled;
    return effect;
}

void VfxPool::park(VfxEntry& record, eng::ObjectId node_id) {
    eng::Node* node = live_node(node_id);
    // Taken off the playing list even when the node is gone, so that the top-up below sees the gap
    // and can order a replacement.
    std::erase(record.active_nodes, node_id);
    if (node == nullptr) {
        top_up(record);
        return;
    }
    prepare_parked(*node);
    eng::Node* cache = get_cache_node();
    if (node->get_parent() != cache) {
        if (node->get_parent() != nullptr) {
            node->reparent(cache, false);
        }
    }
    // A node may be parked more than once, but listing it twice would let two plays take the same
    // node.
    if (std::find(record.pooled_nodes.begin(), record.pooled_nodes.end(), node_id) ==
        record.pooled_nodes.end()) {
        record.pooled_nodes.push_back(node_id);
    }
    top_up(record);
}

void VfxPool::top_up(VfxEntry& record) {
    // Just a permanent pool refills itself; `prewarm` works out the shortfall, so calling this
    // with a full pool orders nothing.
    if (record.permanent_pool && record.prewarm_count > 0) {
        prewarm(record.vfx_id, record.prewarm_count);
    }
}

void VfxPool::recycle_active_nodes() {
    for (auto& [vfx_id, record] : _entries) {
        // A copy, because `park` removes ids from `active_nodes` during the loop.
        const std::vector<eng::ObjectId> playing = record.active_nodes;
        for (eng::ObjectId node_id : playing) {
            park(record, node_id);
        }
        record.prune();
    }
}

void VfxPool::inject_context(const VfxEntry& record, eng::Dictionary& params, VfxEffect* effect) const {
    if (!record.inject_context) {
        return;
    }
    // A "context" the request already carries is kept, while the effect's own `context` member
    // below is set from the pool either way.
    if (!params.has("context")) {
        // A dictionary cannot hold the context itself: the key carries the checked id of the
        // pool's handle on it (no value while unbound), which `VfxContextHandle::resolve` reads.
        params["context"] = _context_handle ? eng::Variant(_context_handle->id()) : eng::Variant();
    }
    if (effect != nullptr) {
        effect->context = _context;
    }
}

void VfxPool::count_by_id(std::map<std::string, int64_t>& table, const std::string& vfx_id) {
    ++table[vfx_id];
}

// Starts the effect a request names and answers the request. Except for a null request, which is
// ignored, a refused play completes at once with the reason; an accepted one completes when the
// effect reports its end, or right after a merge into an effect that takes no completion.
void VfxPool::play(const VfxRequestRef& request, eng::Node* parent) {
    if (!request) {
        return;
    }
    VfxEntry* record = entry(request->vfx_id);
    if (record == nullptr) {
        request->complete(refusal(REASON_UNREGISTERED));
        return;
    }
    // Counted before the budget check, so an id's plays include refused and merged ones.
    count_by_id(_play_counts_by_id, record->vfx_id);

    const uint64_t frame = rendered_frame();
    // The first play of a new frame clears the count. With a limit of 3, the fourth play in the
    // same frame is refused, and merged plays use up the budget too.
    if (frame != _budget_frame) {
        _budget_frame = frame;
        _budget_used = 0;
    }
    if (_budget_used >= _max_plays_per_frame) {
        ++_dropped_play_count;
        request->complete(refusal(REASON_BUDGET));
        return;
    }
    ++_budget_used;

    record->prune();
    eng::Dictionary params = request->params;
    const eng::Vector2 canvas_position = request->canvas_position;

    // The oldest playing node takes the new play. If it does not resolve to an effect, the request
    // goes on as an ordinary play below.
    if (record->singleton_merge && !record->active_nodes.empty()) {
        auto* running = eng::object_cast<VfxEffect>(record->active_nodes.front());
        if (running != nullptr) {
            count_by_id(_merge_counts_by_id, record->vfx_id);
            inject_context(*record, params, running);
            // The most capable way comes first: append with a completion, append without one, and
            // last a restart of the running effect. Only in the first case does the request wait
            // for its own part to end.
            if (running->has_append_play_with_completion()) {
                VfxRequestRef held = request;
                running->append_play_with_completion(canvas_position, params, [held] { held->complete({}); });
            } else if (running->has_append_play()) {
                running->append_play(canvas_position, params);
                request->complete({});
            } else {
                if (record->use_canvas_position) {
                    running->set_global_position(canvas_position);
                }
                running->play(params);
                request->complete({});
            }
            return;
        }
    }

    eng::Node* node = nullptr;
    // Takes the most recently parked node and drops ids that no longer resolve until a usable one
    // turns up or the list is empty.
    while (!record->pooled_nodes.empty() && node == nullptr) {
        node = live_node(record->pooled_nodes.back());
        record->pooled_nodes.pop_back();
    }
    if (node != nullptr) {
        ++_pool_hit_count;
        count_by_id(_pool_hits_by_id, record->vfx_id);
    } else if (record->allow_runtime_instantiate) {
        ++_runtime_instantiate_count;
        count_by_id(_runtime_instantiates_by_id, record->vfx_id);
        // This node has not been checked for being a `VfxEffect`, unlike those from `make_node`;
        // the cast further down does that.
        node = instantiate_under_cache(*record);
    }
    if (node == nullptr) {
        ++_no_available_count;
        count_by_id(_no_available_by_id, record->vfx_id);
        if (record->pool_enabled) {
            // The refused play still orders nodes for later ones; the minimum of 1 covers ids
            // registered without a prewarm count.
            prewarm(record->vfx_id, std::max(1, record->prewarm_count));
        }
        request->complete(refusal(REASON_NO_NODE));
        return;
    }
    record->active_nodes.push_back(node->id());

    // Every node we hand out was made under the cache node, so it always has a parent to
    // move from.
    if (parent != nullptr && node->get_parent() != parent) {
        node->reparent(parent, false);
    }
    prepare_playing(*node);
    // Without a canvas position the node goes back to the origin, so a reused one does not stay
    // where its last play put it.
    node->set_global_position(record->use_canvas_position ? canvas_position : eng::Vector2());

    auto* effect = dynamic_cast<VfxEffect*>(node);
    if (effect == nullptr) {
        std::erase(record->active_nodes, node->id());
        node->free_later();
        request->complete(refusal(REASON_INVALID_NODE));
        top_up(*record);
        return;
    }
    effect->recycle_on_finish = record->pool_enabled;
    inject_context(*record, params, effect);

    // A merging effect emits `finished` once for all the plays it took in, which would keep the
    // first request open until the last one ended. When it can report plays singly, that callback
    // completes the request and `finished` just returns the node.
    const bool per_play_completion = record->singleton_merge && effect->has_play_with_completion();
    const std::string vfx_id = record->vfx_id;
    const eng::ObjectId node_id = effect->id();
    VfxRequestRef held = request;
    // Connected before the play starts, since an effect may finish inside its `play` call. The
    // connection is one-shot because the node is reused: a lasting one would run the handlers of
    // earlier plays again.
    effect->finished.connect(
        id(),
        [this, held, per_play_completion, vfx_id, node_id] {
            if (!per_play_completion) {
                held->complete({});
            }
            on_node_finished(vfx_id, node_id);
        },
        eng::ConnectFlags::ONE_SHOT);

    if (per_play_completion) {
        effect->play_with_completion(canvas_position, params, [held] { held->complete({}); });
    } else {
        effect->play(params);
    }
}

void VfxPool::on_node_finished(const std::string& vfx_id, eng::ObjectId node_id) {
    VfxEntry* record = entry(vfx_id);
    if (record == nullptr || !record->pool_enabled) {
        // An unpooled node frees itself after `finished`, and the next `prune` drops its id.
        return;
    }
    // Removed at once, so that a new play does not merge into an effect that has ended; only the
    // parking waits.
    std::erase(record->active_nodes, node_id);
    const eng::ObjectId self = id();
    // The signal comes from inside the effect's `finish`, so moving the node is put off until that
    // has returned. The call holds the pool's id rather than a pointer, because the pool may be
    // gone when it runs.
    eng::DeferredCalls::push([self, vfx_id, node_id] {
        auto* pool = eng::object_cast<VfxPool>(self);
        if (pool == nullptr) {
            return;
        }
        VfxEntry* target = pool->entry(vfx_id);
        if (target == nullptr) {
            return;
        }
        // Taken and played again before the end of the frame: it is busy, not ours to park.
        if (std::find(target->active_nodes.begin(), target->active_nodes.end(), node_id) !=
            target->active_nodes.end()) {
            return;
        }
        pool->park(*target, node_id);
    });
}

void VfxPool::reset_debug_counters() {
    _dropped_play_count = 0;
    _pool_hit_count = 0;
    _runtime_instantiate_count = 0;
    _no_available_count = 0;
    _play_counts_by_id.clear();
    _merge_counts_by_id.clear();
    _pool_hits_by_id.clear();
    _runtime_instantiates_by_id.clear();
    _no_available_by_id.clear();
    for (auto& [vfx_id, record] : _entries) {
        // Clears out dead ids first, then resets the parked and playing effects that keep metrics
        // of their own.
        record.prune();
        for (const auto* list : {&record.pooled_nodes, &record.active_nodes}) {
            for (eng::ObjectId node_id : *list) {
                if (auto* effect = eng::object_cast<VfxEffect>(node_id);
                    effect != nullptr && effect->has_debug_metrics()) {
                    effect->reset_debug_metrics();
                }
            }
        }
    }
}

eng::Dictionary VfxPool::debug_counter_snapshot() const {
    eng::Dictionary snapshot;
    snapshot["dropped_play_count"] = _dropped_play_count;
    snapshot["pool_hit_count"] = _pool_hit_count;
    snapshot["runtime_instantiate_count"] = _runtime_instantiate_count;
    snapshot["no_available_count"] = _no_available_count;
    return snapshot;
}

eng::Dictionary VfxPool::debug_metrics() {
    auto count_of = [](const std::map<std::string, int64_t>& table, const std::string& key) {
        // Looks up with `find` so that reading an id without counts gives 0 and adds no row to the
        // table.
        auto found = table.find(key);
        return found == table.end() ? int64_t{0} : found->second;
    };
    eng::Dictionary metrics = debug_counter_snapshot();
    eng::Dictionary entries;
    for (auto& [vfx_id, record] : _entries) {
        // Pruned before the row is filled, so the parked and playing counts leave out freed nodes.
        record.prune();
        eng::Dictionary row;
        row["pool_enabled"] = record.pool_enabled;
        row["allow_runtime_instantiate"] = record.allow_runtime_instantiate;
        row["prewarm_count"] = static_cast<int64_t>(record.prewarm_count);
        row["pooled_count"] = static_cast<int64_t>(record.pooled_nodes.size());
        row["active_count"] = static_cast<int64_t>(record.active_nodes.size());
        row["plays"] = count_of(_play_counts_by_id, vfx_id);
        row["merged_plays"] = count_of(_merge_counts_by_id, vfx_id);
        row["pool_hits"] = count_of(_pool_hits_by_id, vfx_id);
        row["runtime_instantiates"] = count_of(_runtime_instantiates_by_id, vfx_id);
        row["no_available"] = count_of(_no_available_by_id, vfx_id);
        eng::Dictionary effect_metrics;
        bool found = false;
        // One effect speaks for the whole id: the first with metrics, parked nodes being asked
        // before playing ones. With none, the row holds an empty dictionary.
        for (const auto* list : {&record.pooled_nodes, &record.active_nodes}) {
            for (eng::ObjectId node_id : *list) {
                auto* effect = eng::object_cast<VfxEffect>(node_id);
                if (!found && effect != nullptr && effect->has_debug_metrics()) {
                    effect_metrics = effect->debug_metrics();
                    found = true;
                }
            }
        }
        row["effect_metrics"] = effect_metrics;
        entries[vfx_id] = row;
    }
    metrics["entries"] = entries;
    return metrics;
}

}  // namespace game
