#pragma once

#include <memory>

namespace game {

class GameContext;

/// Decides whether a new game hands its run to the first-run tutorial. The tutorial itself comes
/// later; until then no phase is ever pending, which is also the answer for a continued game and
/// while a test scenario runs. Stateless; asked once by the in-run root when it starts.
class IntroTutorialGate {
public:
    enum class Phase {
        NONE,
        PRACTICE_SHOT,
        BAG_EDIT,
    };

    static Phase pending_phase(const std::shared_ptr<GameContext>& context, bool load_from_save);
};

}  // namespace game
