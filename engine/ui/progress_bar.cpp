/*
 * Keeps a constrained value and draws it as a fill over a background. Range, step and value
 * changes all pass through set_value(), the one place that stores the value and emits
 * value_changed.
 */
#include "engine/ui/progress_bar.h"

#include "engine/ui/theme.h"

namespace eng {

ProgressBar::ProgressBar(std::string name) : Widget(std::move(name)) {
    _range.step = 0.0;
    set_pointer_filter(PointerFilter::IGNORE);
}

void ProgressBar::set_range(double min, double max) {
    _range.min = min;
    _range.max = max;
    // The new bounds may clamp the stored value and emit. The redraw below is needed even if they
    // do not: 50 fills half of 0..100 but a quarter of 0..200.
    set_value(_range.value);
    request_redraw();
}

void ProgressBar::set_step(double step) {
    _range.step = step;
    set_value(_range.value);
}

void ProgressBar::set_value(double value) {
    const double constrained = _range.constrain(value);
    // Compared after constraining, so setting 150 on a full 0..100 bar emits nothing.
    if (constrained == _range.value) {
        return;
    }
    _range.value = constrained;
    request_redraw();
    value_changed.emit(constrained);
}

void ProgressBar::set_vertical(bool vertical) {
    _vertical = vertical;
    request_redraw();
}

void ProgressBar::set_background_style(const BoxStyle& style) {
    _background = style;
    notify_min_size_changed();
    request_redraw();
}

void ProgressBar::set_fill_style(const BoxStyle& style) {
    _fill = style;
    request_redraw();
}

Rect ProgressBar::get_fill_rect() const {
    const Vector2 size = get_size();
    const double ratio = _range.ratio();
    if (_vertical) {
        // The fill grows upwards from the bottom edge: 200 high at ratio 0.25 gives 50, starting
        // at y = 150.
        const double h = std::round(size.y * ratio);
        return Rect(0.0, size.y - h, size.x, h);
    }
    return Rect(0.0, 0.0, std::round(size.x * ratio), size.y);
}

Vector2 ProgressBar::get_content_min_size() const {
    return (_background ? *_background : get_theme().progress_background).get_content_min_size();
}

void ProgressBar::draw(DrawList& list) {
    const Theme& theme = get_theme();
    (_background ? *_background : theme.progress_background).draw(list, Rect(Vector2(), get_size()));
    const Rect fill = get_fill_rect();
    // A small ratio can round to nothing, as 0.004 of 100 pixels does, and then no fill is drawn.
    if (fill.size.x > 0.0 && fill.size.y > 0.0) {
        (_fill ? *_fill : theme.progress_fill).draw(list, fill);
    }
}

}  // namespace eng
