#pragma once

#include "engine/core/math.h"

namespace eng {

/// The one place that turns the display's safe area into the viewport's space, shared by every
/// screen that fits itself to the safe area.
class SafeArea {
public:
    /// `display_safe_area` is in window pixels. When it is empty, wider or taller than the
    /// window, or the window has no size, the result is the whole viewport; otherwise it is the
    /// safe area scaled by viewport size / window size on each axis.
    static Rect to_viewport(const Rect& display_safe_area, Vector2 window_size, Vector2 viewport_size);
};

}  // namespace eng
