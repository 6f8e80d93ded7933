#pragma once

#include <string>
#include <vector>

#include "engine/core/dictionary.h"

namespace game {

/// The world effect ids, their scenes and their pool options, in registration order. Three
/// ids have a second, shader-drawn scene, picked when the backend setting is exactly "shader".
/// Stateless; read by `WorldVfxLayer` when it registers its ids.
class WorldVfxIdTable {
public:
    struct Row {
        std::string vfx_id;
        std::string legacy_scene;
        /// Empty when the effect has one scene.
        std::string shader_scene;
        /// `VfxPool::register_vfx` options.
        eng::Dictionary options;

        const std::string& scene_for(const std::string& backend) const {
            return backend == "shader" && !shader_scene.empty() ? shader_scene : legacy_scene;
        }
    };

    /// All 19 rows, in the order they are registered.
    static const std::vector<Row>& rows();
    /// Null for an id outside the table.
    static const Row* find(const std::string& vfx_id);
};

}  // namespace game
