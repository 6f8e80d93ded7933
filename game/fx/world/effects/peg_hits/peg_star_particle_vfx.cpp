/*
 * Scatters a burst of stars in `play_hit`, moves them in `_step` and paints them in `draw`.
 * Position, velocity and spin are stored per star and integrated, while size, colour and opacity
 * are worked out afresh in `draw` from the star's age. Both passes test the same `delay` against
 * `_clock`, so a star neither moves nor shows before its turn.
 */
#include "game/fx/world/effects/peg_hits/peg_star_particle_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/rng.h"
#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_random.h"

namespace game {

namespace {
constexpr double PI = std::numbers::pi;
}  // namespace

PegStarParticleVfx::PegStarParticleVfx() : PegHitVfxBase("PegStarParticleVfx", DEFAULT_CONFIG) {}

void PegStarParticleVfx::play_hit(eng::Vector2 direction, double, const eng::Dictionary& config) {
    const std::optional<PegHitVfxConfig> look = _pick_config(config);
    if (!look) {
        return;
    }
    _look = *look;
    eng::Rng& rng = VfxRandom::get();
    // A direction shorter than about 0.03 has no usable angle, so a random one stands in.
    const double impact =
        direction.length_squared() > 0.001 ? direction.angle() : rng.randf_range(0.0, 2.0 * PI);
    _stars.clear();
    for (int i = 0; i < _look.piece_count; ++i) {
        const eng::Vector2 dir = eng::Vector2::from_angle(impact + rng.randf_range(-PI, PI));
        Star star;
        // Start offset and velocity share `dir`, so each star sets off straight away from the
        // centre before gravity bends its path.
        star.position = dir * rng.randf_range(0.0, _look.spawn_radius);
        star.velocity = dir * rng.randf_range(_look.speed_min, _look.speed_max);
        star.radius = rng.randf_range(4.5, 8.0);
        star.rotation = rng.randf_range(0.0, 2.0 * PI);
        star.spin = rng.randf_range(-7.0, 7.0);
        star.delay = rng.randf_range(0.0, 0.08);
        _stars.push_back(star);
    }
    // The longest delay is 0.08 s, so the extra 0.1 s lets even the last star live its full
    // lifetime.
    _start(std::max(_look.lifetime, 0.0) + 0.1);
}

void PegStarParticleVfx::_step(double delta) {
    for (Star& star : _stars) {
        if (_clock < star.delay) {
            continue;
        }
        // Velocity changes before position, so gravity already counts in a star's first moving
        // step.
        star.velocity.y += _look.gravity * delta;
        star.position += star.velocity * delta;
        star.rotation += star.spin * delta;
    }
}

void PegStarParticleVfx::draw(eng::DrawList& list) {
    // The lifetime check also protects the division by `_look.lifetime` below.
    if (_look.lifetime <= 0.0 || _clock >= _end_time) {
        return;
    }
    for (const Star& star : _stars) {
        const double age = _clock - star.delay;
        if (age < 0.0) {
            continue;
        }
        // With a lifetime of 0.5 and a delay of 0.08, the clock at 0.33 gives age 0.25 and t 0.5:
        // full radius, 36 % of the way to the second colour, and alpha 0.5^1.55, about 0.34.
        const double t = std::clamp(age / _look.lifetime, 0.0, 1.0);
        const eng::Color color =
            _look.primary_color.lerp(_look.secondary_color, static_cast<float>(std::min(0.72 * t, 1.0)));
        VfxDraw::star(list, star.position, star.radius * (0.65 + 0.35 * std::sin(PI * t)), 0.43, STAR_POINTS,
                      star.rotation, VfxDraw::faded(color, std::pow(1.0 - t, 1.55)));
    }
}

}  // namespace game
