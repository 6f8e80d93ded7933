/*
 * Turns pointer presses and drags into a value and draws a track, a fill and a grabber from it.
 * Each new value passes through `_range.constrain` before it is stored. `value_at` and
 * `get_grabber_center` map between pixels and values in opposite directions on the same
 * `grabber_extent`, so they must change together. One pointer at a time owns a drag through
 * `_drag_pointer`, from its press until its release or cancellation.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/core/input_event.h"
#include "engine/render/draw_list.h"
#include "engine/ui/theme.h"

namespace eng {

Slider::Slider(std::string name) : Widget(std::move(name)) {}

void Slider::set_range(double min, double max) {
    _range.min = min;
    _range.max = max;
    // Brings the old value into the new range, which can emit `value_changed`; the redraw below is
    // still needed because the grabber moves even when the value stays.
    set_value(_range.value);
    request_redraw();
}

void Slider::set_step(double step) {
    _range.step = step;
    set_value(_range.value);
}

void Slider::set_value(double value) {
    const double constrained = _range.constrain(value);
    if (constrained == _range.value) {
        return;
    }
    _range.value = constrained;
    request_redraw();
    value_changed.emit(constrained);
}

void Slider::set_value_no_signal(double value) {
    _range.value = _range.constrain(value);
    request_redraw();
}

void Slider::set_grabber_texture(TextureRef texture) {
    _grabber = std::move(texture);
    notify_min_size_changed();
    request_redraw();
}

void Slider::set_track_style(const BoxStyle& style) {
    _track = style;
    request_redraw();
}

void Slider::set_fill_style(const BoxStyle& style) {
    _fill = style;
    request_redraw();
}

double Slider::grabber_extent() const {
    if (_grabber) {
        return _grabber->width();
    }
    return get_theme().slider_grabber_size;
}

Vector2 Slider::get_grabber_center() const {
    const double half = grabber_extent() * 0.5;
    // Keeps the whole grabber inside the widget: 200 px with a 24 px grabber leaves 176 px of
    // travel, so a ratio of 0.5 puts the centre at 12 + 88 = 100.
    const double track = std::max(0.0, get_size().x - half * 2.0);
    return {half + track * _range.ratio(), get_size().y * 0.5};
}

double Slider::value_at(double local_x) const {
    const double half = grabber_extent() * 0.5;
    const double track = get_size().x - half * 2.0;
    // For the same sizes x = 56 gives (56 - 12) / 176 = 0.25, which is 25 in a range of 0 to 100;
    // with no travel left the result is the minimum.
    const double ratio = track > 0.0 ? std::clamp((local_x - half) / track, 0.0, 1.0) : 0.0;
    return _range.min + ratio * (_range.max - _range.min);
}

Vector2 Slider::get_content_min_size() const {
    const double extent = grabber_extent();
    const double height = _grabber ? _grabber->height() : extent;
    return {extent, height};
}

void Slider::handle_pointer_input(const InputEvent& event) {
    Widget::handle_pointer_input(event);
    if (!_editable) {
        return;
    }
    if (event.is_pointer_press() && _drag_pointer == -2) {
        mark_input_handled();
        _drag_pointer = event.index;
        // Taken before the press moves the grabber, so a plain click that changes the value also
        // ends with true.
        _value_at_drag = _range.value;
        drag_started.emit();
        set_value(value_at(event.position.x));
        return;
    }
    if (event.index != _drag_pointer) {
        return;
    }
    if (event.is_pointer_motion()) {
        mark_input_handled();
        set_value(value_at(event.position.x));
    } else if (event.is_pointer_release()) {
        mark_input_handled();
        _drag_pointer = -2;
        drag_ended.emit(_range.value != _value_at_drag);
    }
}

void Slider::on_pointer_cancelled(int pointer_index) {
    if (pointer_index == _drag_pointer) {
        // A cancelled drag keeps the value it reached and still reports its end.
        _drag_pointer = -2;
        drag_ended.emit(_range.value != _value_at_drag);
    }
}

void Slider::draw(DrawList& list) {
    const Theme& theme = get_theme();
    const BoxStyle& track = _track ? *_track : theme.slider_track;
    const BoxStyle& fill = _fill ? *_fill : theme.slider_grabber_area;
    const Vector2 size = get_size();
    const double thickness = std::max(2.0, track.get_content_min_size().y);
    const Rect bar(0.0, std::floor((size.y - thickness) * 0.5), size.x, thickness);
    track.draw(list, bar);
    const Vector2 centre = get_grabber_center();
    fill.draw(list, Rect(bar.position, Vector2(centre.x, bar.size.y)));
    if (_grabber) {
        list.draw_texture(_grabber, centre - Vector2(_grabber->width(), _grabber->height()) * 0.5);
    } else {
        // The knob takes the fill's colour, so a custom fill style recolours it too.
        list.draw_circle(centre, grabber_extent() * 0.5, fill.bg_color);
    }
}

}  // namespace eng
