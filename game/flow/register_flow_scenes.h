#pragma once

namespace eng {
class SceneRegistry;
}

namespace game {

/// Registers the run flow's scenes (the game screen scenes/game/game and the two overlays) and
/// the play screen's routed operations (binding with the scenario's switches, round start,
/// entry preview, objectives panel). Called once at start-up; false when a path was taken.
bool register_flow_scenes(eng::SceneRegistry& registry);

}  // namespace game
