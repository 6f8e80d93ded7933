#pragma once

#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/object_id.h"

namespace game {

/// The registration of one effect id with `VfxPool`: its scene, its pool options and the nodes
/// it has parked and playing (held by checked id; the tree owns them). Made by `register_vfx`
/// from an options dictionary with the same key names; owned by the pool.
class VfxEntry {
public:
    std::string vfx_id;
    std::string scene_path;
    bool pool_enabled = true;
    bool permanent_pool = false;
    bool allow_runtime_instantiate = true;
    bool auto_prewarm = true;
    bool singleton_merge = false;
    int prewarm_count = 0;
    bool use_canvas_position = false;
    bool inject_context = false;

    /// Oldest first.
    std::vector<eng::ObjectId> pooled_nodes;
    /// In the order they were taken.
    std::vector<eng::ObjectId> active_nodes;
    int queued_prewarm_count = 0;

    /// Missing keys keep their defaults.
    static VfxEntry from_options(const std::string& vfx_id, const std::string& scene_path,
                                 const eng::Dictionary& options);

    /// Drops freed nodes from both lists.
    void prune();
};

}  // namespace game
