/*
 * Draws a burst of growing rings whose only state is one look and a clock. `play_hit` settles the
 * look and then starts the clock for as long as the whole set of rings needs. `draw` works out
 * every ring afresh from the clock, so nothing is stored per ring.
 */
#include "game/fx/world/peg_space_ripple_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/fx/world/vfx_draw.h"

namespace game {

PegSpaceRippleVfx::PegSpaceRippleVfx() : PegHitVfxBase("PegSpaceRippleVfx", DEFAULT_CONFIG) {
    _look.lifetime = 0.58;
    _look.piece_count = 4;
    _look.spawn_radius = 17.0;
    _look.max_radius = 62.0;
    _look.ring_width = 2.1;
    _look.ring_stagger = 0.1;
    _look.glow_alpha = 0.24;
    _look.primary_color = eng::Color(0.62f, 0.88f, 1.0f, 1.0f);
    _look.secondary_color = eng::Color(0.94f, 0.78f, 1.0f, 1.0f);
}

void PegSpaceRippleVfx::play_hit(eng::Vector2, double, const eng::Dictionary& config) {
    // Without a usable config the look already held stays, which on a reused node may be the one
    // an earlier config supplied.
    if (const std::optional<PegHitVfxConfig> look = _pick_config(config)) {
        _look = *look;
    }
    // The last ring starts late by the stagger times the rings before it, so the built-in look
    // runs 0.58 + 0.1 * 3 = 0.88 s.
    _start(std::max(_look.lifetime + _look.ring_stagger * (_look.piece_count - 1), 0.0));
}

void PegSpaceRippleVfx::draw(eng::DrawList& list) {
    if (_look.lifetime <= 0.0 || _clock >= _end_time) {
        return;
    }
    for (int i = 0; i < _look.piece_count; ++i) {
        // At 0.39 s ring 1 is at (0.39 - 0.1) / 0.58 = 0.5. Progress past 1 must be skipped,
        // because `pow` of a negative base with a fractional exponent is NaN.
        const double t = (_clock - i * _look.ring_stagger) / _look.lifetime;
        if (t < 0.0 || t > 1.0) {
            continue;
        }
        // Growth is fast first and slows down: halfway through its life a built-in ring is already
        // at about 17 + 45 * 0.81 = 53.5.
        const double radius =
            _look.spawn_radius + (_look.max_radius - _look.spawn_radius) * (1.0 - std::pow(1.0 - t, 2.4));
        const double fade = std::pow(1.0 - t, 1.7);
        const eng::Color color =
            _look.primary_color.lerp(_look.secondary_color, static_cast<float>(0.65 * t));
        const double tau = 2.0 * std::numbers::pi;
        list.draw_arc({}, radius, 0.0, tau, 96, VfxDraw::faded(color, fade * _look.glow_alpha * 0.32),
                      _look.ring_width * 5.8);
        list.draw_arc({}, radius, 0.0, tau, 96, VfxDraw::faded(color, fade * _look.glow_alpha * 0.58),
                      _look.ring_width * 3.0);
        list.draw_arc({}, radius, 0.0, tau, 96, VfxDraw::faded(color, fade * 0.58), _look.ring_width);
    }
}

}  // namespace game
