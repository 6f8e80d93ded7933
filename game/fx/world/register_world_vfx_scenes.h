#pragma once

namespace eng {
class SceneRegistry;
}

namespace game {

/// Registers the world effect scenes that exist so far by the paths the effect id table names
/// (the slime impact's two backends). An id whose scene is not registered is refused by the pool
/// with "unregistered_vfx". Called once at start-up, with the other scene registrations.
void register_world_vfx_scenes(eng::SceneRegistry& registry);

}  // namespace game
