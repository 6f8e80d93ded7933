/*
 * Creates the shared physics record once, so later callers hold the same object.
 */
#include "game/board/actors/ball_physics_config.h"

namespace game {

std::shared_ptr<BallPhysicsConfig> BallPhysicsConfig::default_config() {
    static const std::shared_ptr<BallPhysicsConfig> shared = std::make_shared<BallPhysicsConfig>();
    return shared;
}

}  // namespace game
