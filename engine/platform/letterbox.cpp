#include "engine/platform/letterbox.h"

#include <algorithm>

namespace eng {

Letterbox::Letterbox(Vector2 window_pixels, Vector2 design) : _window(window_pixels), _design(design) {
    // A minimised window reports 0x0; keep a usable scale so mapping never divides by zero.
    if (_design.x <= 0.0 || _design.y <= 0.0) {
        _design = DESIGN_SIZE;
    }
    if (_window.x <= 0.0 || _window.y <= 0.0) {
        _scale = 1.0;
        _offset = Vector2();
        return;
    }
    _scale = std::min(_window.x / _design.x, _window.y / _design.y);
    _offset = (_window - _design * _scale) * 0.5;
}

Vector2 Letterbox::window_to_design(Vector2 window_point) const {
    return (window_point - _offset) / _scale;
}

Vector2 Letterbox::design_to_window(Vector2 design_point) const {
    return design_point * _scale + _offset;
}

}  // namespace eng
