/*
 * Translates one SDL event at a time into the engine's InputEvent, with no state kept from one
 * event to the next. `map` picks the case by event type, converts pointer positions from window to
 * design coordinates through `_letterbox`, and uses `map_key` and `map_button` for the codes.
 * Events it has no case for give nullopt, and so do the mouse events SDL makes up from touches and
 * the touches it makes up from the mouse, so that one press does not arrive twice.
 */
#include "engine/platform/input_mapper.h"

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include "engine/core/clock.h"

namespace eng {

namespace {

// A button outside these five becomes NONE, yet its press and release are still delivered.
MouseButton map_button(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::LEFT;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::MIDDLE;
        case SDL_BUTTON_RIGHT:
            return MouseButton::RIGHT;
        case SDL_BUTTON_X1:
            return MouseButton::X1;
        case SDL_BUTTON_X2:
            return MouseButton::X2;
        default:
            return MouseButton::NONE;
    }
}

}  // namespace

// Letters and digits are cast unchanged, so their Key values must equal SDL's: SDLK_a is 97 and
// becomes the Key with value 97. The function keys are mapped by distance from F1, F5 being
// Key::F1 + 4, which needs F1 to F12 consecutive in Key.
Key InputMapper::map_key(int32_t code) {
    if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9)) {
        return static_cast<Key>(code);
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int32_t>(Key::F1) + (code - SDLK_F1));
    }
    switch (code) {
        case SDLK_BACKSPACE:
            return Key::BACKSPACE;
        case SDLK_TAB:
            return Key::TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::ENTER;
        case SDLK_ESCAPE:
        // The Back button of a phone acts as Escape.
        case SDLK_AC_BACK:
            return Key::ESCAPE;
        case SDLK_SPACE:
            return Key::SPACE;
        case SDLK_DELETE:
            return Key::DELETE;
        case SDLK_LEFT:
            return Key::LEFT;
        case SDLK_RIGHT:
            return Key::RIGHT;
        case SDLK_UP:
            return Key::UP;
        case SDLK_DOWN:
            return Key::DOWN;
        case SDLK_HOME:
            return Key::HOME;
        case SDLK_END:
            return Key::END;
        case SDLK_PAGEUP:
            return Key::PAGE_UP;
        case SDLK_PAGEDOWN:
            return Key::PAGE_DOWN;
        // Left and right modifiers become one key, so a listener cannot tell them apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::CTRL;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::ALT;
        case SDLK_LGUI:
        case SDLK_RGUI:
            return Key::META;
        default:
            return Key::UNKNOWN;
    }
}

std::optional<InputEvent> InputMapper::map(const SDL_Event& event) const {
    InputEvent out;
    // Stamped with the engine's clock at the moment of mapping; SDL's own event timestamp is not
    // used.
    out.timestamp_usec = Clock::monotonic_usec();
    const Vector2 window = _letterbox.window_size();
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                return std::nullopt;
            }
            out.type = event.type == SDL_FINGERDOWN     ? InputEventType::TOUCH_DOWN
                       : event.type == SDL_FINGERMOTION ? InputEventType::TOUCH_DRAG
                                                        : InputEventType::TOUCH_UP;
            // Finger ids are arbitrary 64-bit values on some devices; the low bits are what
            // every platform we ship keeps small and distinct per finger.
            out.index = static_cast<int>(event.tfinger.fingerId & 0x7fffffff);
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // units first: x = 0.5 in a window 800 wide is 400. Mouse positions below already come
            // in window units.
            out.position =
                _letterbox.window_to_design(Vector2(event.tfinger.x * window.x, event.tfinger.y * window.y));
            // A movement is a distance, not a place, so it takes the delta conversion.
            out.relative = _letterbox.window_delta_to_design(
                Vector2(event.tfinger.dx * window.x, event.tfinger.dy * window.y));
            // True for a drag as well as for the first contact.
            out.pressed = event.type != SDL_FINGERUP;
            return out;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            out.type = InputEventType::MOUSE_BUTTON;
            out.index = MOUSE_POINTER_INDEX;
            out.position = _letterbox.window_to_design(Vector2(event.button.x, event.button.y));
            out.button = map_button(event.button.button);
            out.pressed = event.type == SDL_MOUSEBUTTONDOWN;
            // SDL counts quick clicks in a row, so a third one is flagged too, while a release is
            // not.
            out.double_click = out.pressed && event.button.clicks >= 2;
            return out;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            out.type = InputEventType::MOUSE_MOTION;
            out.index = MOUSE_POINTER_INDEX;
            out.position = _letterbox.window_to_design(Vector2(event.motion.x, event.motion.y));
            out.relative = _letterbox.window_delta_to_design(Vector2(event.motion.xrel, event.motion.yrel));
            // SDL's bit mask is passed on as it is, without `map_button`: bit n - 1 stands for SDL
            // button n, so left and right held together give 1 + 4 = 5.
            out.button_mask = event.motion.state;
            return out;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            out.type = InputEventType::MOUSE_WHEEL;
            out.index = MOUSE_POINTER_INDEX;
            // A flipped wheel reports reversed amounts; the sign turns them back, so a preciseY of
            // -1.5 becomes 1.5 and the direction means the same on either setting.
            const double sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
            out.wheel = Vector2(event.wheel.preciseX, event.wheel.preciseY) * sign;
            int mx = 0;
            int my = 0;
            // The position is asked of SDL's current mouse state, not taken from the event, so it
            // is where the pointer was when SDL last gathered input.
            SDL_GetMouseState(&mx, &my);
            out.position = _letterbox.window_to_design(Vector2(mx, my));
            return out;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            out.type = InputEventType::KEY;
            // `sym` is the key under the user's layout, not its physical place. A key without a
            // mapping still yields an event, with Key::UNKNOWN.
            out.key = map_key(event.key.keysym.sym);
            out.pressed = event.type == SDL_KEYDOWN;
            // Set on the repeated presses of a key held down, so that a listener can tell them
            // from the first.
            out.echo = event.key.repeat != 0;
            const uint16_t mod = event.key.keysym.mod;
            // Each KMOD mask joins the left and right bits, so either side's key counts.
            out.shift = (mod & KMOD_SHIFT) != 0;
            out.ctrl = (mod & KMOD_CTRL) != 0;
            out.alt = (mod & KMOD_ALT) != 0;
            return out;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace eng
