#pragma once

#include <optional>
#include <string>

#include "engine/ui/box_style.h"
#include "engine/ui/range_value.h"
#include "engine/ui/widget.h"

namespace eng {

/// A bar filled to its value's share of the range, from left to right (or bottom to top).
class ProgressBar : public Widget {
public:
    explicit ProgressBar(std::string name = "ProgressBar");

    void set_range(double min, double max);
    void set_step(double step);
    void set_value(double value);
    double get_value() const { return _range.value; }
    double get_ratio() const { return _range.ratio(); }
    void set_vertical(bool vertical);
    void set_background_style(const BoxStyle& style);
    void set_fill_style(const BoxStyle& style);
    /// The filled part in local space.
    Rect get_fill_rect() const;

    Signal<double> value_changed;

    Vector2 get_content_min_size() const override;
    void draw(DrawList& list) override;

private:
    RangeValue _range;
    bool _vertical = false;
    std::optional<BoxStyle> _background;
    std::optional<BoxStyle> _fill;
};

}  // namespace eng
