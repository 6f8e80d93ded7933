/*
 * Builds one shared record on the first call and hands it out afterwards.
 */
#include "game/board/actors/ball_animation_config.h"

namespace game {

std::shared_ptr<BallAnimationConfig> BallAnimationConfig::default_config() {
    static const std::shared_ptr<BallAnimationConfig> shared = std::make_shared<BallAnimationConfig>();
    return shared;
}

}  // namespace game
