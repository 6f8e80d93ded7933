/*
 * Maps the play screen's path to a builder that makes a fresh BoardScene on each call.
 */
#include "game/board/register_board_scenes.h"

#include <memory>

#include "engine/scene/scene_registry.h"
#include "game/board/board_scene.h"

namespace game {

void register_board_scenes(eng::SceneRegistry& registry) {
    registry.register_scene("scenes/game/board/board_scene", [] { return std::make_unique<BoardScene>(); });
}

}  // namespace game
