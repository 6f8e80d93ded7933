/*
 * Draws a pager arrow as one open line of three points computed from the widget's current size, so
 * it scales with its button.
 */
#include "game/screens/loadout/pager_arrow.h"

#include <array>
#include <utility>

#include "engine/render/draw_list.h"

namespace game {

PagerArrow::PagerArrow(bool points_left, std::string name)
    : eng::Widget(std::move(name)), _points_left(points_left) {
    set_pointer_filter(eng::PointerFilter::IGNORE);
}

void PagerArrow::set_color(eng::Color color) {
    _color = color;
    request_redraw();
}

void PagerArrow::draw(eng::DrawList& list) {
    const eng::Vector2 size = get_size();
    // Only the height sets the glyph's size: 100 units high gives a half height of 22 and a half
    // width of 13.2.
    const double half_height = size.y * 0.22;
    const double half_width = half_height * 0.6;
    const eng::Vector2 center = size * 0.5;
    // The sign alone turns the chevron: the middle point lies at +tip, both ends at -tip.
    const double tip = _points_left ? -half_width : half_width;
    const std::array<eng::Vector2, 3> points{eng::Vector2(center.x - tip, center.y - half_height),
                                             eng::Vector2(center.x + tip, center.y),
                                             eng::Vector2(center.x - tip, center.y + half_height)};
    eng::LineStyle style;
    style.width = LINE_WIDTH;
    style.color = _color;
    style.round_caps = true;
    list.draw_polyline(points, style);
}

}  // namespace game
