#pragma once

#include "engine/ui/scroll_view.h"

namespace game {

/// The popover's horizontally scrolling row of keyword cards. It handles its own touches, mouse
/// drags and wheel steps (its cards take no pointer input) and consumes what it acts on. Owned by
/// the item detail popover.
class KeywordStrip : public eng::ScrollView {
public:
    static constexpr double WHEEL_STEP = 48.0;
    static constexpr double TOUCH_SCROLL_SPEED = 1.0;

    KeywordStrip();

    /// Forgets the scrolling touch and any mouse drag.
    void reset_gesture();
    int scrolling_touch() const { return _scroll_touch; }
    bool is_mouse_dragging() const { return _mouse_drag; }

    void handle_pointer_input(const eng::InputEvent& event) override;

private:
    void _scroll_by_drag(double dx);

    int _scroll_touch = -1;
    bool _mouse_drag = false;
};

}  // namespace game
