#pragma once

#include "engine/core/math.h"

namespace eng {

/// Puts pointer input into the application's own event queue, as if a player's finger or mouse
/// had made it, so a scripted test goes through the same letterboxing, hit testing, layers and
/// pause modes as a person. Positions are in design space; the implementation maps them to the
/// window. Events arrive with the next turn of the loop, not at once. Main thread only.
class PointerInjector {
public:
    virtual ~PointerInjector() = default;

    /// The left button (one finger) goes down at `design_point`.
    virtual void press(Vector2 design_point) = 0;
    /// The held pointer moves to `design_point`.
    virtual void move(Vector2 design_point) = 0;
    /// The pointer lifts at `design_point`.
    virtual void release(Vector2 design_point) = 0;
};

}  // namespace eng
