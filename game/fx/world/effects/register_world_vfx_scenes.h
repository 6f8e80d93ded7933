#pragma once

namespace eng {
class SceneRegistry;
}

namespace game {

/// Registers every board effect scene that is built: the ones the world effect id table names
/// (played by id through the pool) and the peg hit, destroy and ambient effects the peg
/// definitions' configs name. An id whose scene is missing is refused by the pool with
/// "no_available_node". Called once at start-up, with the other scene registrations; a new
/// effect adds one line here.
void register_world_vfx_scenes(eng::SceneRegistry& registry);

}  // namespace game
