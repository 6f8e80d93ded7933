/*
 * Draws a row of overlapping gold stars and keeps the widget's size in step with them. The setters
 * store their value and then go through _relayout, which derives visibility and size from the
 * count, star size and overlap. Drawing takes its positions from star_rect, which uses the same
 * values, so the stars fill exactly the measured width.
 */
#include "game/screens/widgets/rarity_stars.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/ui/pointer_filter.h"
#include "game/items/item.h"

namespace game {

RarityStars::RarityStars() {
    set_pointer_filter(eng::PointerFilter::IGNORE);
    _relayout();
}

void RarityStars::set_rarity(int rarity) {
    switch (static_cast<Item::Rarity>(rarity)) {
        case Item::Rarity::MYTHIC:
            set_star_count(4);
            break;
        case Item::Rarity::EPIC:
            set_star_count(3);
            break;
        case Item::Rarity::RARE:
            set_star_count(2);
            break;
        default:
            set_star_count(1);
            break;
    }
}

void RarityStars::set_star_count(int value) {
    _star_count = std::clamp(value, 0, MAX_STARS);
    _relayout();
}

void RarityStars::set_star_size(eng::Vector2 size) {
    _star_size = size;
    _relayout();
}

void RarityStars::set_overlap_offset(double offset) {
    _overlap_offset = offset;
    _relayout();
}

eng::Rect RarityStars::star_rect(int i) const {
    return eng::Rect(eng::Vector2(_overlap_offset * i, 0.0), _star_size);
}

eng::Vector2 RarityStars::get_content_min_size() const {
    if (_star_count <= 0)
        return {};
    // The first star counts in full and later ones add just the offset: three stars of 28 with
    // offset 14 are 28 + 2 × 14 = 56 wide.
    return {_star_size.x + _overlap_offset * (_star_count - 1), _star_size.y};
}

void RarityStars::_relayout() {
    set_visible(_star_count > 0);
    notify_min_size_changed();
    set_size(get_content_min_size());
    request_redraw();
}

void RarityStars::draw(eng::DrawList& list) {
    // Drawn back to front so each star overlaps the one before it.
    for (int i = 0; i < _star_count; ++i) {
        const eng::Rect rect = star_rect(i);
        const eng::Vector2 center = rect.position + rect.size * 0.5;
        const double outer = std::min(rect.size.x, rect.size.y) * 0.5;
        auto star_points = [&](double radius_outer, double radius_inner) {
            std::array<eng::Vector2, 10> points;
            for (int k = 0; k < 10; ++k) {
                // Ten points, 36 degrees apart, starting straight up because y grows downwards.
                // Even k are the tips and odd k the notches between them.
                const double angle = -M_PI / 2.0 + k * M_PI / 5.0;
                const double r = (k % 2 == 0) ? radius_outer : radius_inner;
                points[k] = center + eng::Vector2(std::cos(angle) * r, std::sin(angle) * r);
            }
            return points;
        };
        // The body is a smaller star on the same centre, drawn after the rim so that a dark edge
        // stays visible. For a star of 28 the tips lie at 14 for the rim and 10.92 for the body.
        const auto rim = star_points(outer, outer * 0.48);
        const auto body = star_points(outer * 0.78, outer * 0.37);
        const std::array<eng::Color, 1> rim_color = {eng::Color(0.45, 0.26, 0.02, 1.0)};
        const std::array<eng::Color, 1> body_color = {eng::Color(1.0, 0.80, 0.20, 1.0)};
        list.draw_polygon(rim, rim_color);
        list.draw_polygon(body, body_color);
    }
}

}  // namespace game
