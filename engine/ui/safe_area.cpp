/*
 * Maps a safe area from window pixels to viewport units, checking the sizes first so the division
 * by the window size never meets a zero.
 */
#include "engine/ui/safe_area.h"

namespace eng {

Rect SafeArea::to_viewport(const Rect& display_safe_area, Vector2 window_size, Vector2 viewport_size) {
    const Rect whole(Vector2(), viewport_size);
    const Vector2 size = display_safe_area.size;
    if (window_size.x <= 0.0 || window_size.y <= 0.0 || size.x <= 0.0 || size.y <= 0.0 ||
        size.x > window_size.x || size.y > window_size.y) {
        return whole;
    }
    const Vector2 scale = viewport_size / window_size;
    return Rect(display_safe_area.position * scale, size * scale);
}

}  // namespace eng
