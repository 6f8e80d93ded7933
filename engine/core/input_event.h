#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace eng {

enum class InputEventType { TOUCH_DOWN, TOUCH_DRAG, TOUCH_UP, MOUSE_BUTTON, MOUSE_MOTION, MOUSE_WHEEL, KEY };

enum class MouseButton { NONE = 0, LEFT = 1, MIDDLE = 2, RIGHT = 3, X1 = 4, X2 = 5 };

/// Our own key codes, so game code never sees SDL's. Letters and digits use their lowercase
/// ASCII codes; the rest are numbered apart from ASCII.
enum class Key : int32_t {
    UNKNOWN = 0,
    BACKSPACE = 8,
    TAB = 9,
    ENTER = 13,
    ESCAPE = 27,
    SPACE = 32,
    NUM_0 = '0',
    NUM_1,
    NUM_2,
    NUM_3,
    NUM_4,
    NUM_5,
    NUM_6,
    NUM_7,
    NUM_8,
    NUM_9,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    DELETE = 127,
    F1 = 0x1000,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LEFT = 0x1100,
    RIGHT,
    UP,
    DOWN,
    HOME,
    END,
    PAGE_UP,
    PAGE_DOWN,
    SHIFT = 0x1200,
    CTRL,
    ALT,
    META,
};

/// The mouse takes part in pointer handling as this touch index.
inline constexpr int MOUSE_POINTER_INDEX = -1;

/// One input event in the 720x1280 design space. Plain value; the stage hands it to nodes by
/// const reference and tracks "handled" itself (Stage::set_input_as_handled).
struct InputEvent {
    InputEventType type = InputEventType::KEY;
    /// Finger index for touch events; MOUSE_POINTER_INDEX for every mouse event.
    int index = 0;
    /// Design-space position of the pointer (touch and mouse events).
    Vector2 position;
    /// Design-space movement since the previous event of the same pointer (drag and motion).
    Vector2 relative;
    /// MOUSE_BUTTON: the button; MOUSE_MOTION: unused (see `button_mask`).
    MouseButton button = MouseButton::NONE;
    /// Bit (1 << (button - 1)) for every mouse button held during a motion.
    uint32_t button_mask = 0;
    /// MOUSE_BUTTON and KEY: down (true) or up (false).
    bool pressed = false;
    /// MOUSE_BUTTON: a double click.
    bool double_click = false;
    /// MOUSE_WHEEL: wheel steps, x to the right, y up (SDL's sense).
    Vector2 wheel;
    /// KEY: the key, and whether this is an auto-repeat of a held key.
    Key key = Key::UNKNOWN;
    bool echo = false;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    /// Clock::monotonic_usec when the event was taken from the platform.
    int64_t timestamp_usec = 0;

    /// A touch going down or the left mouse button going down.
    bool is_pointer_press() const {
        return type == InputEventType::TOUCH_DOWN ||
               (type == InputEventType::MOUSE_BUTTON && button == MouseButton::LEFT && pressed);
    }
    /// A touch lifting or the left mouse button going up.
    bool is_pointer_release() const {
        return type == InputEventType::TOUCH_UP ||
               (type == InputEventType::MOUSE_BUTTON && button == MouseButton::LEFT && !pressed);
    }
    /// A finger drag or any mouse motion.
    bool is_pointer_motion() const {
        return type == InputEventType::TOUCH_DRAG || type == InputEventType::MOUSE_MOTION;
    }
    bool is_pointer() const { return type != InputEventType::KEY; }
    bool is_key_pressed(Key k) const { return type == InputEventType::KEY && pressed && key == k; }
};

}  // namespace eng
