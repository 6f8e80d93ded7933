#pragma once

namespace eng {
class SceneRegistry;
}

namespace game {

/// Registers the play screen as "scenes/game/board/board_scene". Called once at start-up by the
/// app, before any scene change; the registry keeps the builder.
void register_board_scenes(eng::SceneRegistry& registry);

}  // namespace game
