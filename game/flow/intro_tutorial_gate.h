#pragma once

#include <memory>

namespace game {

class GameContext;

/// Decides whether a new game hands its run to the first-run tutorial, and which phase: the
/// practice shot (aim and drop) until it is seen, then the bag edit until that is seen. A
/// continued game never gets one; a test scenario gets the whole of it, as on a fresh install,
/// only when its script asks for it ("intro_tutorial"). Stateless; asked once by the in-run root
/// when it starts, and by the tutorial director.
class IntroTutorialGate {
public:
    enum class Phase {
        NONE,
        AIM_DROP,
        BAG_EDIT,
    };

    /// The context is not consulted; it is there for the callers' symmetry with the director.
    static Phase pending_phase(const std::shared_ptr<GameContext>& context, bool load_from_save);
};

}  // namespace game
