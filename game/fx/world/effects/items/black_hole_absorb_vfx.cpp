/*
 * Draws a pulsing dark disc and the streaks that wind into it, working everything out afresh on
 * each draw from the two stored points and the progress kept by `TimedVfx`. play() records the
 * points before it starts the clock, and draw() asks streak_points() for each streak's shape.
 * Nothing is carried from frame to frame, so a skipped frame cannot distort a streak.
 */
#include "game/fx/world/effects/items/black_hole_absorb_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/draw_list.h"
#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_params.h"

namespace game {

namespace {

constexpr double PI = std::numbers::pi;
const eng::Color VIOLET(0.62f, 0.32f, 1.0f, 1.0f);
const eng::Color CYAN(0.35f, 0.9f, 1.0f, 1.0f);
const eng::Color NEAR_BLACK(0.03f, 0.0f, 0.06f, 1.0f);

}  // namespace

BlackHoleAbsorbVfx::BlackHoleAbsorbVfx() : TimedVfx("BlackHoleAbsorbVfx") {}

void BlackHoleAbsorbVfx::play(const eng::Dictionary& params) {
    _origin = VfxParams::point(params, "origin");
    _ball = VfxParams::point(params, "ball_position");
    set_position(eng::Vector2());
    _start(LIFETIME);
}

std::vector<eng::Vector2> BlackHoleAbsorbVfx::streak_points(int index, double p) const {
    std::vector<eng::Vector2> points;
    const double late = 0.05 * index;
    const eng::Vector2 to_ball = _ball - _origin;
    const double distance = to_ball.length();
    if (p - late <= 0.0 || distance <= 1e-6) {
        return points;
    }
    // Each streak starts 0.05 later than the one before, and its remaining time is stretched so
    // that all reach 1 together: index 2 at p = 0.55 gives (0.55 - 0.1) / 0.9 = 0.5.
    const double s = std::clamp((p - late) / (1.0 - late), 0.0, 1.0);
    const double base = to_ball.angle();
    for (int j = 0; j < STREAK_POINTS; ++j) {
        // Later points trail the head by 0.0275 each. Those that would lie before the start are
        // dropped, so a young streak is short: s = 0.05 keeps 0.05 and 0.0225 and stops at -0.005.
        const double sj = s - (static_cast<double>(j) / STREAK_POINTS) * 0.22;
        if (sj < 0.0) {
            break;
        }
        const double angle = base + sj * SPIRAL_TURNS * 2.0 * PI + index * PI / 2.0;
        points.push_back(_origin + eng::Vector2::from_angle(angle) * (distance * (1.0 - sj)));
    }
    return points;
}

void BlackHoleAbsorbVfx::draw(eng::DrawList& list) {
    if (!is_playing()) {
        return;
    }
    const double p = progress();
    const double f = 1.0 - p;
    const double radius = 16.0 * (1.0 + 0.15 * std::sin(30.0 * elapsed())) * f;
    list.draw_circle(_origin, radius + 4.0, VfxDraw::faded(VIOLET, 0.3 * f));
    list.draw_circle(_origin, radius, VfxDraw::faded(NEAR_BLACK, 0.9 * f));
    for (int i = 0; i < STREAKS; ++i) {
        const std::vector<eng::Vector2> points = streak_points(i, p);
        const eng::Color color = i % 2 == 0 ? CYAN : VIOLET;
        const double m = static_cast<double>(points.size());
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            const double alpha = 0.7 * (1.0 - static_cast<double>(k) / STREAK_POINTS) * f;
            // The width tapers over the points present, not over STREAK_POINTS, so a short young
            // streak still narrows towards its tail.
            const double width = std::clamp(4.0 * (1.0 - static_cast<double>(k) / m), 1.0, 4.0);
            list.draw_line(points[k], points[k + 1], VfxDraw::faded(color, alpha), width);
        }
    }
}

}  // namespace game
