/*
 * Turns an options dictionary into an effect's registration record and clears dead nodes out of
 * its lists. Each option falls back to the value a fresh record already has, so the defaults live
 * in the class alone.
 */
#include "game/fx/world/framework/vfx_entry.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace game {

namespace {

bool option(const eng::Dictionary& options, const char* key, bool fallback) {
    const eng::Variant value = options.get(key);
    // A value of another type, such as the number 1, also gives the fallback.
    return value.is_bool() ? value.as_bool() : fallback;
}

bool is_gone(eng::ObjectId id) {
    // A node waiting to be freed still resolves by id, so it has to be ruled out separately.
    const eng::Node* node = eng::object_cast<eng::Node>(id);
    return node == nullptr || node->is_pending_free();
}

}  // namespace

VfxEntry VfxEntry::from_options(const std::string& vfx_id, const std::string& scene_path,
                                const eng::Dictionary& options) {
    VfxEntry entry;
    entry.vfx_id = vfx_id;
    entry.scene_path = scene_path;
    entry.pool_enabled = option(options, "pool_enabled", entry.pool_enabled);
    entry.permanent_pool = option(options, "permanent_pool", entry.permanent_pool);
    entry.allow_runtime_instantiate =
        option(options, "allow_runtime_instantiate", entry.allow_runtime_instantiate);
    entry.auto_prewarm = option(options, "auto_prewarm", entry.auto_prewarm);
    entry.singleton_merge = option(options, "singleton_merge", entry.singleton_merge);
    entry.use_canvas_position = option(options, "use_canvas_position", entry.use_canvas_position);
    entry.inject_context = option(options, "inject_context", entry.inject_context);
    const eng::Variant count = options.get("prewarm_count");
    if (count.is_number()) {
        // A negative count becomes 0, so -3 prewarms nothing.
        entry.prewarm_count = static_cast<int>(std::max<int64_t>(count.as_int(), 0));
    }
    return entry;
}

void VfxEntry::prune() {
    // Erasing keeps the order of the ids that remain, which both lists depend on.
    std::erase_if(pooled_nodes, is_gone);
    std::erase_if(active_nodes, is_gone);
}

}  // namespace game
