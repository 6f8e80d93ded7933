#pragma once

// The board effects themselves (game/fx/world/effects/), grouped by what asks for them:
// peg_hits/ holds the hit and destroy effects a peg definition's configs name (played by
// PegVfxFactory), ambient_pegs/ the idle looks of pegs (made and driven by their peg slots), and
// items/ the effects of particular balls, pegs and keywords, played by effect id through VfxPool
// (both backends where an effect has a shader-drawn one). Each effect includes the framework and
// never another group; this file registers them all.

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
