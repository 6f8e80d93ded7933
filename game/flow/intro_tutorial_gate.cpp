#include "game/flow/intro_tutorial_gate.h"

namespace game {

IntroTutorialGate::Phase IntroTutorialGate::pending_phase(const std::shared_ptr<GameContext>& /*context*/,
                                                          bool /*load_from_save*/) {
    return Phase::NONE;
}

}  // namespace game
