#pragma once

#include "engine/core/math.h"

namespace eng {
class Button;
}

namespace game {

/// The press feel of the front-end buttons: while held a button shrinks to 0.96 about its
/// centre in 0.08 s (quadratic), and grows back to 1 on release. Stateless; the connections
/// live as long as the button.
class ButtonPressFeedback {
public:
    static constexpr double PRESS_SCALE = 0.96;
    static constexpr double PRESS_DURATION = 0.08;

    /// Keeps the pivot at the button's centre as it is resized and connects press and release.
    static void attach(eng::Button& button, double scale = PRESS_SCALE, double duration = PRESS_DURATION);
};

}  // namespace game
