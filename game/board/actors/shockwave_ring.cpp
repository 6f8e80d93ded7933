/*
 * Ages the ring by frame time and derives its size and opacity from that one clock.
 */
#include "game/board/actors/shockwave_ring.h"

#include <algorithm>
#include <numbers>

#include "engine/render/draw_list.h"

namespace game {

double ShockwaveRing::radius() const {
    const double t = std::clamp(_elapsed / DURATION, 0.0, 1.0);
    // Fast at first, then slowing: at 0.11 s, t is 0.5, eased is 0.75 and the radius is 74.5.
    const double eased = 1.0 - (1.0 - t) * (1.0 - t);
    return START_RADIUS + (END_RADIUS - START_RADIUS) * eased;
}

double ShockwaveRing::alpha() const {
    return 0.85 * (1.0 - std::clamp(_elapsed / DURATION, 0.0, 1.0));
}

void ShockwaveRing::update(double delta) {
    _elapsed += delta;
    request_redraw();
    // The last step may overshoot; the clamps then hold 96 px and zero opacity.
    if (_elapsed >= DURATION) {
        free_later();
    }
}

void ShockwaveRing::draw(eng::DrawList& list) {
    list.draw_arc({}, radius(), 0.0, 2.0 * std::numbers::pi, 32,
                  eng::Color(1.0f, 1.0f, 1.0f, static_cast<float>(alpha())), 5.0, true);
}

}  // namespace game
