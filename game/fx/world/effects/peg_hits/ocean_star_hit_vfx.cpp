/*
 * Throws a fan of additive stars from the node's origin round the impact angle and lets them fall,
 * spin, twinkle and shrink. Every random choice is made once in play_hit and stored in the star,
 * so a frame step only moves them. Drawing derives the twinkle and fade from the shared clock and
 * each star's phase, without changing the stars.
 */
#include "game/fx/world/effects/peg_hits/ocean_star_hit_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/rng.h"
#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

namespace {
constexpr double PI = std::numbers::pi;
}  // namespace

OceanStarHitVfx::OceanStarHitVfx() : PegHitVfxBase("OceanStarHitVfx", "") {}

double OceanStarHitVfx::speed_factor(double velocity) {
    // The limits are reached at 375 and 700: a speed of 300 gives 0.75 instead of 0.6, and 1000
    // gives 1.4 instead of 2.
    return std::clamp(velocity / 500.0, 0.75, 1.4);
}

void OceanStarHitVfx::play_hit(eng::Vector2 direction, double velocity, const eng::Dictionary& config) {
    eng::Color first(0.2f, 0.78f, 1.0f, 1.0f);
    eng::Color second(0.95f, 0.98f, 1.0f, 1.0f);
    // A non-empty config replaces both colours; one that it leaves out becomes the record's white,
    // not the blue set above.
    if (!config.empty()) {
        const PegHitVfxConfig look = PegHitVfxConfig::from_dictionary(config);
        first = look.primary_color;
        second = look.secondary_color;
    }
    eng::Rng& rng = VfxRandom::get();
    const double factor = speed_factor(velocity);
    // A direction too short to have a meaningful angle gets a random one, so the fan still opens
    // some way.
    const double impact =
        direction.length_squared() > 0.001 ? direction.angle() : rng.randf_range(0.0, 2.0 * PI);
    _stars.clear();
    for (int i = 0; i < STAR_COUNT; ++i) {
        Star star;
        // The fan reaches 108 degrees to either side of the impact, leaving a gap of 144 degrees
        // behind it before the vertical push is added.
        const eng::Vector2 dir = eng::Vector2::from_angle(impact + rng.randf_range(-0.6 * PI, 0.6 * PI));
        star.velocity =
            dir * (rng.randf_range(100.0, 260.0) * factor) + eng::Vector2(0.0, rng.randf_range(-30.0, 10.0));
        star.size = rng.randf_range(16.0, 36.0);
        star.rotation = rng.randf_range(0.0, 2.0 * PI);
        star.spin = rng.randf_range(-6.0, 6.0);
        star.sharp = rng.randf() < 0.65;
        star.phase = rng.randf_range(0.0, 2.0 * PI);
        star.color = first.lerp(second, static_cast<float>(rng.randf()));
        _stars.push_back(star);
    }
    _start(LIFETIME);
}

void OceanStarHitVfx::_step(double delta) {
    for (Star& star : _stars) {
        // Velocity changes before position, so this frame's gravity already counts in this frame's
        // move. Positive y is down.
        star.velocity.y += GRAVITY * delta;
        star.position += star.velocity * delta;
        star.rotation += star.spin * delta;
    }
}

void OceanStarHitVfx::draw(eng::DrawList& list) {
    if (_clock >= _end_time) {
        return;
    }
    const eng::TextureRef sharp = VfxTextures::get(VfxTextures::SHARP_STAR);
    const eng::TextureRef glow = VfxTextures::get(VfxTextures::GLOW_STAR);
    // Dividing by LIFETIME matches the end time given to _start, so the fade reaches 0 just as the
    // effect ends. It shrinks the stars as well as dimming them.
    const double fade = 1.0 - _clock / LIFETIME;
    // Kept so that the additive mode does not leak into whatever is drawn next on this list.
    const eng::BlendMode previous = list.blend_mode();
    list.set_blend_mode(eng::BlendMode::ADD);
    // Added light does not depend on its order: the sharp stars, then the soft ones, one draw
    // call each instead of one at every change between them.
    for (const bool sharp_pass : {true, false}) {
        for (const Star& star : _stars) {
            if (star.sharp != sharp_pass) {
                continue;
            }
            const eng::Color color = star.color.lerp(eng::Color(1, 1, 1, 1), 0.35f);
            const double twinkle = 0.45 + 0.55 * std::sin(32.0 * _clock + star.phase);
            // The pulse keeps the side between 0.7 and 1 of the star's size before fading: a star
            // of 30 px at half its life is 10.5 to 15 px wide.
            const double side = star.size * (0.85 + 0.15 * std::cos(22.0 * _clock + star.phase)) * fade;
            VfxDraw::quad(list, star.position, side, star.rotation, VfxDraw::faded(color, fade * twinkle),
                          sharp_pass ? sharp : glow);
        }
    }
    list.set_blend_mode(previous);
}

}  // namespace game
