#pragma once

#include "engine/core/math.h"

namespace eng {

/// Fits the design size into a window by one uniform scale, centred, with bars on the sides
/// that do not fit. Plain value; the App keeps the current one and the input mapper uses it.
class Letterbox {
public:
    static constexpr Vector2 DESIGN_SIZE{720.0, 1280.0};

    Letterbox() = default;
    /// `window_pixels` is the drawable size in pixels; `design` the logical size to fit.
    Letterbox(Vector2 window_pixels, Vector2 design = DESIGN_SIZE);

    Vector2 window_size() const { return _window; }
    Vector2 design_size() const { return _design; }
    /// Window pixels per design unit (the same on both axes).
    double scale() const { return _scale; }
    /// Where the design area lands in the window, in window pixels.
    Rect viewport_rect() const { return Rect(_offset, _design * _scale); }

    Vector2 window_to_design(Vector2 window_point) const;
    Vector2 design_to_window(Vector2 design_point) const;
    /// A movement (no offset), window pixels to design units.
    Vector2 window_delta_to_design(Vector2 window_delta) const { return window_delta / _scale; }

private:
    Vector2 _window = DESIGN_SIZE;
    Vector2 _design = DESIGN_SIZE;
    double _scale = 1.0;
    Vector2 _offset;
};

}  // namespace eng
