#pragma once

#include "engine/platform/letterbox.h"
#include "engine/platform/pointer_injector.h"

namespace eng {

/// Pushes SDL mouse events (left button) with SDL_PushEvent, in window coordinates found through
/// the App's letterbox, so they come back through the App's own polling and input mapping.
///
/// Holds a reference to the letterbox the App keeps (and replaces on resize); made by app start-up
/// and outlived by the App.
class SdlPointerInjector final : public PointerInjector {
public:
    explicit SdlPointerInjector(const Letterbox& letterbox) : _letterbox(letterbox) {}

    void press(Vector2 design_point) override;
    void move(Vector2 design_point) override;
    void release(Vector2 design_point) override;

private:
    void push_button(Vector2 design_point, bool down);

    const Letterbox& _letterbox;
    Vector2 _last_window_point;
    bool _held = false;
};

}  // namespace eng
