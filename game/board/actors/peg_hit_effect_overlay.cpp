/*
 * Drives a hit accent from one value that falls from 1 to 0. A hit sets it to 1 and switches
 * per-frame updates on; the update lowers it and switches itself off at 0, so an idle overlay does
 * no work. A new hit during a pulse restarts it.
 */
#include "game/board/actors/peg_hit_effect_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"

namespace game {

void PegHitEffectOverlay::play_hit(eng::Vector2 direction) {
    // Compares the squared length, so directions shorter than about 0.032 keep the last angle.
    if (direction.x * direction.x + direction.y * direction.y > 0.001) {
        _hit_angle = std::atan2(direction.y, direction.x);
    }
    _pulse = 1.0;
    set_update_enabled(true);
    request_redraw();
}

void PegHitEffectOverlay::update(double delta) {
    _pulse = std::max(0.0, _pulse - delta * 5.2);
    if (_pulse <= 0.0) {
        set_update_enabled(false);
    }
    // Also requested on the step that reaches 0, so the last visible frame is replaced by an empty
    // one.
    request_redraw();
}

void PegHitEffectOverlay::draw(eng::DrawList& list) {
    if (_pulse <= 0.0) {
        return;
    }
    eng::Color color = accent_color;
    color.a = static_cast<float>(_pulse * 0.62);
    // The arc moves outwards as it fades: with radius 15.5 it goes from 18 to 22.
    list.draw_arc({}, radius + 2.5 + (1.0 - _pulse) * 4.0, _hit_angle - 0.48, _hit_angle + 0.48, 14, color,
                  2.0, true);
    const eng::Vector2 d(std::cos(_hit_angle), std::sin(_hit_angle));
    const eng::Vector2 t(-d.y, d.x);
    for (int i = 0; i < 2; ++i) {
        const double spread = (i - 0.5) * 3.4;
        list.draw_line(d * (radius + 2.0) + t * spread, d * (radius + 8.0 + i * 1.4) + t * (spread * 1.12),
                       color, 1.35, true);
    }
}

}  // namespace game
