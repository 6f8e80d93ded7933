/*
 * Turns touch, mouse and wheel events into horizontal scrolling. A press stores the finger's index
 * or sets the mouse flag, later moves are checked against that state before they change the
 * offset, and a release or reset_gesture clears it. Drags share one helper, while wheel steps set
 * the offset directly.
 */
#include "game/screens/widgets/keyword_strip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input_event.h"

namespace game {

KeywordStrip::KeywordStrip() : eng::ScrollView("KeywordStrip") {
    set_horizontal_mode(ScrollMode::AUTO);
    set_vertical_mode(ScrollMode::DISABLED);
    // Our own handling below replaces the view's drag scrolling.
    set_drag_scroll_enabled(false);
    set_pointer_filter(eng::PointerFilter::STOP);
}

void KeywordStrip::reset_gesture() {
    _scroll_touch = -1;
    _mouse_drag = false;
}

// The content follows the pointer, so the offset moves against dx: from 50, a dx of 10.5 gives
// 39.5, which is cut to 39. The start is clamped here, so a drag past it stays at 0.
void KeywordStrip::_scroll_by_drag(double dx) {
    const double offset = std::max(0.0, get_scroll().x - dx * TOUCH_SCROLL_SPEED);
    set_scroll_horizontal(std::trunc(offset));
}

void KeywordStrip::handle_pointer_input(const eng::InputEvent& event) {
    using Type = eng::InputEventType;
    switch (event.type) {
        case Type::TOUCH_DOWN:
            // The latest finger takes over, so an earlier one can neither scroll nor end it.
            _scroll_touch = event.index;
            mark_input_handled();
            return;
        case Type::TOUCH_UP:
            if (event.index == _scroll_touch)
                _scroll_touch = -1;
            mark_input_handled();
            return;
        case Type::TOUCH_DRAG:
            // Moves of a finger that is not the tracked one are left unhandled.
            if (event.index == _scroll_touch) {
                _scroll_by_drag(event.relative.x);
                mark_input_handled();
            }
            return;
        case Type::MOUSE_BUTTON:
            if (event.button == eng::MouseButton::LEFT) {
                _mouse_drag = event.pressed;
                mark_input_handled();
            }
            return;
        case Type::MOUSE_WHEEL:
            if (event.wheel.y > 0)
                set_scroll_horizontal(std::max(0.0, get_scroll().x - WHEEL_STEP));
            else if (event.wheel.y < 0)
                set_scroll_horizontal(get_scroll().x + WHEEL_STEP);
            mark_input_handled();
            return;
        case Type::MOUSE_MOTION:
            if (!_mouse_drag)
                return;
            // Bit 0 is the left button. A motion without it means the release was not seen here,
            // so the drag ends without scrolling.
            if ((event.button_mask & 1U) == 0) {
                _mouse_drag = false;
                return;
            }
            _scroll_by_drag(event.relative.x);
            mark_input_handled();
            return;
        default:
            return;
    }
}

}  // namespace game
