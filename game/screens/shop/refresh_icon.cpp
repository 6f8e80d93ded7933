#include "game/screens/shop/refresh_icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/draw_list.h"

namespace game {

RefreshIcon::RefreshIcon() : eng::Widget("RefreshIcon") {
    set_pointer_filter(eng::PointerFilter::IGNORE);
    set_min_size({40.0, 40.0});
}

void RefreshIcon::on_resized() {
    // Spins turn about the pivot; keep it in the middle whatever size the layout gives.
    set_pivot_offset(get_size() * 0.5);
}

void RefreshIcon::draw(eng::DrawList& list) {
    const eng::Vector2 size = get_size();
    const eng::Vector2 centre = size * 0.5;
    const double radius = std::max(4.0, std::min(size.x, size.y) * 0.5 - 5.0);
    const double width = std::max(2.0, radius * 0.28);
    constexpr double PI = std::numbers::pi;
    // Two arcs with a gap each, every arc ending in an arrow head, like a recycling loop.
    for (int half = 0; half < 2; ++half) {
        const double start = -PI * 0.5 + half * PI + 0.35;
        const double end = start + PI - 0.7;
        list.draw_arc(centre, radius, start, end, 18, color, width);
        const eng::Vector2 tip(centre.x + std::cos(end) * radius, centre.y + std::sin(end) * radius);
        const eng::Vector2 along(-std::sin(end), std::cos(end));
        const eng::Vector2 out(std::cos(end), std::sin(end));
        const double head = width * 1.6;
        const std::array<eng::Vector2, 3> points = {tip + along * head, tip + out * head, tip - out * head};
        const std::array<eng::Color, 1> colors = {color};
        list.draw_polygon(points, colors);
    }
}

}  // namespace game
