#pragma once

#include <optional>

#include <SDL2/SDL_events.h>

#include "engine/core/input_event.h"
#include "engine/platform/letterbox.h"

namespace eng {

/// Turns SDL events into InputEvents in design space. Owned by the App; tests feed it
/// hand-made SDL_Events. SDL's synthesised duplicates (mouse events made from touches and
/// touches made from the mouse) are dropped, so one gesture is handled once.
class InputMapper {
public:
    /// `letterbox` is built on the window's size in SDL window coordinates (the units of
    /// mouse events), not on the drawable's pixel size.
    void set_letterbox(const Letterbox& letterbox) { _letterbox = letterbox; }
    const Letterbox& letterbox() const { return _letterbox; }

    /// The matching InputEvent, or nullopt for events that are not input or are duplicates.
    std::optional<InputEvent> map(const SDL_Event& event) const;

    /// SDL key code to our Key; Key::UNKNOWN when we do not name it.
    static Key map_key(int32_t sdl_keycode);

private:
    Letterbox _letterbox;
};

}  // namespace eng
