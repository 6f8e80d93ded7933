#pragma once

#include <memory>

#include "game/board/layout/board_config.h"

namespace eng {
class SceneRegistry;
}

namespace game {

class PhysicsHost;

/// Builds the board's node tree in its 720 x 1280 design space, with the names the play screen
/// looks up: "Board" (the physics host) holding "Walls", "PegsContainer" (27 slots in rows of 5,
/// 6, 5, 6, 5 at y 560..960), "BallsContainer", "WorldVfxLayer", "BallReturnArea",
/// "BucketsContainer" (10 buckets 70 x 60 on y 1120, built when it enters the tree),
/// "SlotRimBar", "DropArea", "BallPool", "LeftSideBumper" and "RightSideBumper".
/// Also registers the actors' own scenes (ball, comet trail, peg, bucket) by their content paths.
class BoardSceneBuilder {
public:
    static constexpr const char* BOARD_SCENE_PATH = "scenes/game/board/board";
    static constexpr const char* BALL_SCENE_PATH = "items/balls/_core/scenes/ball";
    static constexpr const char* COMET_TRAIL_SCENE_PATH = "items/balls/_core/scenes/comet_trail";
    static constexpr const char* PEG_SCENE_PATH = "items/pegs/_core/scenes/peg";
    static constexpr const char* BUCKET_SCENE_PATH = "items/buckets/_core/scenes/bucket";

    static constexpr double SIDE_BUMPER_Y = 760.0;
    static constexpr double WALL_THICKNESS = 60.0;

    /// A new board; the caller (normally the play screen's scene) owns it.
    static std::unique_ptr<PhysicsHost> build(const BoardConfig& config = BoardConfig::load());
    /// Registers the board and the actor scenes; false when any path was taken already.
    static bool register_board_scenes(eng::SceneRegistry& registry);
};

}  // namespace game
