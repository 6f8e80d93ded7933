/*
 * Draws a dashed line from the left edge to the right at half the widget's current height. Each
 * setter requests a redraw, even for an unchanged value.
 */
#include "game/board/widgets/dashed_line.h"

#include "engine/render/draw_list.h"

namespace game {

void DashedLine::set_color(eng::Color value) {
    _color = value;
    request_redraw();
}

void DashedLine::set_thickness(double value) {
    _thickness = value;
    request_redraw();
}

void DashedLine::set_dash_length(double value) {
    _dash_length = value;
    request_redraw();
}

void DashedLine::draw(eng::DrawList& list) {
    const eng::Vector2 size = get_size();
    const double y = size.y * 0.5;
    list.draw_dashed_line({0.0, y}, {size.x, y}, _color, _thickness, _dash_length);
}

}  // namespace game
