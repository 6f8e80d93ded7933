#pragma once

#include "engine/time/task.h"

namespace eng {
class Widget;
}

namespace game {

/// The enter and exit motion shared by the pop-up panels (the run's overlays, the retry overlay,
/// the home screen's card): rising in from one viewport height below with a slight overshoot
/// while fading in, and lifting a little before dropping out of sight while fading out.
/// Stateless; the tweens belong to the target, so freeing the target ends the motion.
class OverlayPopupMotion {
public:
    static constexpr double ENTER_MOVE_SECONDS = 0.42;
    static constexpr double ENTER_FADE_SECONDS = 0.22;
    static constexpr double EXIT_LIFT_PX = 22.0;
    static constexpr double EXIT_LIFT_SECONDS = 0.07;
    static constexpr double EXIT_DROP_SECONDS = 0.18;
    static constexpr double EXIT_FADE_SECONDS = 0.14;

    /// Awaitable. Ends with the target exactly at its rest position, opaque and untinted.
    /// Run it on a task the target (or its owner) owns; a target freed meanwhile ends it.
    static eng::Task play_enter(eng::Widget* target);
    /// Awaitable, 0.25 s after its first frame. Leaves the target one viewport height below its
    /// rest position and transparent; the caller frees or replaces it.
    static eng::Task play_exit(eng::Widget* target);
};

}  // namespace game
