#pragma once

#include <string>
#include <utility>

#include "engine/core/math.h"
#include "engine/ui/widget.h"

namespace game {

/// A dashed rule across the whole width of the widget at half its height: dashes and gaps of the
/// same length. The objectives card divides its score from its breakdown with one; a screen may
/// give it other values. Owned by its parent widget.
class DashedLine : public eng::Widget {
public:
    static constexpr eng::Color DEFAULT_COLOR{0.094f, 0.122f, 0.184f, 0.45f};
    static constexpr double DEFAULT_THICKNESS = 3.0;
    static constexpr double DEFAULT_DASH_LENGTH = 12.0;

    explicit DashedLine(std::string name = "DashedLine") : eng::Widget(std::move(name)) {}

    /// Each setter redraws the line.
    void set_color(eng::Color value);
    void set_thickness(double value);
    void set_dash_length(double value);
    eng::Color color() const { return _color; }
    double thickness() const { return _thickness; }
    double dash_length() const { return _dash_length; }

    void draw(eng::DrawList& list) override;

protected:
    void on_resized() override { request_redraw(); }

private:
    eng::Color _color = DEFAULT_COLOR;
    double _thickness = DEFAULT_THICKNESS;
    double _dash_length = DEFAULT_DASH_LENGTH;
};

}  // namespace game
