#pragma once

#include <optional>
#include <string>

#include "engine/render/texture.h"
#include "engine/ui/box_style.h"
#include "engine/ui/range_value.h"
#include "engine/ui/widget.h"

namespace eng {

/// A horizontal slider: press or drag anywhere on it to move the grabber there; the value is
/// snapped to the step. The grabber is a custom texture when one is set, else a round knob.
class Slider : public Widget {
public:
    explicit Slider(std::string name = "Slider");

    void set_range(double min, double max);
    void set_step(double step);
    /// Emits `value_changed` when the stored value changes.
    void set_value(double value);
    /// Without emitting (a settings screen loading its values).
    void set_value_no_signal(double value);
    double get_value() const { return _range.value; }
    void set_editable(bool editable) { _editable = editable; }

    void set_grabber_texture(TextureRef texture);
    void set_track_style(const BoxStyle& style);
    void set_fill_style(const BoxStyle& style);
    /// Centre of the grabber in local space.
    Vector2 get_grabber_center() const;
    /// The value the point (local x) stands for.
    double value_at(double local_x) const;

    Signal<double> value_changed;
    Signal<> drag_started;
    /// Argument: whether the value changed during the drag.
    Signal<bool> drag_ended;

    Vector2 get_content_min_size() const override;
    void handle_pointer_input(const InputEvent& event) override;
    void on_pointer_cancelled(int pointer_index) override;
    void draw(DrawList& list) override;

private:
    double grabber_extent() const;

    RangeValue _range;
    bool _editable = true;
    int _drag_pointer = -2;
    double _value_at_drag = 0.0;
    TextureRef _grabber;
    std::optional<BoxStyle> _track;
    std::optional<BoxStyle> _fill;
};

}  // namespace eng
