/*
 * Computes an expanding and collapsing dark horizon and the ripples around it from progress alone.
 * play() fixes the centre and the full radius, horizon_at() turns progress into the current
 * radius, and draw() uses that radius both for the disc and to decide which ripples have emerged
 * from it.
 */
#include "game/fx/world/effects/items/black_hole_burst_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/draw_list.h"
#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_params.h"

namespace game {

namespace {

const eng::Color VIOLET(0.62f, 0.32f, 1.0f, 1.0f);
const eng::Color CYAN(0.35f, 0.9f, 1.0f, 1.0f);
const eng::Color NEAR_BLACK(0.03f, 0.0f, 0.06f, 1.0f);

void ring(eng::DrawList& list, eng::Vector2 centre, double radius, int segments, eng::Color color,
          double width) {
    list.draw_arc(centre, radius, 0.0, 2.0 * std::numbers::pi, segments, color, width);
}

}  // namespace

BlackHoleBurstVfx::BlackHoleBurstVfx() : TimedVfx("BlackHoleBurstVfx") {}

void BlackHoleBurstVfx::play(const eng::Dictionary& params) {
    _origin = VfxParams::point(params, "origin");
    const eng::Variant hint = params.get("event_horizon_visual_radius_hint");
    // A hint that is missing or not a number falls back to the default, and a negative one becomes
    // 0, so horizon_at() has no negative radius to scale.
    _hint = std::max(0.0, hint.is_number() ? hint.as_float() : DEFAULT_HORIZON);
    set_position(eng::Vector2());
    _start(LIFETIME);
}

double BlackHoleBurstVfx::horizon_at(double p) const {
    // The growth is scaled to reach the full radius at 0.4 of the life, so the horizon swells
    // and collapses smoothly instead of jumping to its full size there.
    if (p <= GROWTH_SHARE) {
        // Eases out: with a 45 px hint, p = 0.2 gives t = 0.5 and 45 x 0.75 = 33.75 px. Both
        // branches give the full hint at p = 0.4, so they meet without a step.
        const double t = p / GROWTH_SHARE;
        return _hint * (1.0 - (1.0 - t) * (1.0 - t));
    }
    return _hint * (1.0 - p) / (1.0 - GROWTH_SHARE);
}

void BlackHoleBurstVfx::draw(eng::DrawList& list) {
    if (!is_playing()) {
        return;
    }
    const double p = progress();
    const double f = 1.0 - p;
    const double r = horizon_at(p);
    // The halo and rim add fixed margins to the radius, so without this test they would remain
    // visible around a horizon of size zero.
    if (r > 0.1) {
        list.draw_circle(_origin, r + 6.0, VfxDraw::faded(VIOLET, 0.4 * f));
        ring(list, _origin, r + 2.0, 48, VfxDraw::faded(CYAN, 0.8 * f), 2.5);
        list.draw_circle(_origin, r, VfxDraw::faded(NEAR_BLACK, 0.95 * f));
    }
    for (int i = 0; i < 3; ++i) {
        const double late = 0.08 * i;
        if (p - late <= 0.0) {
            continue;
        }
        const double q = (p - late) / (1.0 - late);
        const double radius = RIPPLE_RADIUS * q;
        // A ripple stays hidden until it outruns the horizon. With the 45 px hint at p = 0.1, the
        // second ripple is at about 8 px and the horizon at about 20 px, so it is skipped.
        if (radius <= r) {
            continue;
        }
        const double k = std::clamp((1.0 - q) * f, 0.0, 1.0);
        const eng::Color color = i == 1 ? VfxDraw::faded(CYAN, 0.45 * k) : VfxDraw::faded(VIOLET, 0.55 * k);
        ring(list, _origin, radius, 64, color, std::clamp(2.5 * (1.0 - q), 0.5, 2.0));
    }
}

}  // namespace game
