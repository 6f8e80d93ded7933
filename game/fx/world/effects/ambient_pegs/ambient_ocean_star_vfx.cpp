/*
 * Rolls the random make-up of the bubbles and glimmers once in the constructor and leaves it
 * unchanged: each later position, fade and twinkle is worked out in draw from two clocks. _advance
 * stores the caller's time for the wobble, twinkle and breathing, and sums a separate hit-scaled
 * clock for the climb. Draw changes no state of its own and hands the list back in the blend mode
 * it found.
 */
#include "game/fx/world/effects/ambient_pegs/ambient_ocean_star_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_random.h"

namespace game {

namespace {
constexpr double PI = std::numbers::pi;
const eng::Color SEA_FOAM(0.55f, 1.0f, 0.9f, 1.0f);
}  // namespace

AmbientOceanStarVfx::AmbientOceanStarVfx() : AmbientPegVfxBase("AmbientOceanStarVfx") {
    eng::Rng& rng = VfxRandom::get();
    for (Bubble& bubble : _bubbles) {
        bubble.x = rng.randf_range(-34.0, 34.0);
        bubble.y = rng.randf_range(-38.0, 38.0);
        bubble.speed = rng.randf_range(14.0, 26.0);
        bubble.radius = rng.randf_range(1.5, 3.6);
        bubble.color = rng.randf() < 0.6 ? SEA_FOAM : eng::Color(0.15f, 0.45f, 1.0f, 1.0f);
        bubble.color.a = static_cast<float>(rng.randf_range(0.18, 0.45));
        bubble.wobble = rng.randf_range(2.0, 4.5);
        bubble.wobble_speed = rng.randf_range(2.0, 5.0);
        bubble.phase = rng.randf_range(0.0, 2.0 * PI);
    }
    for (Glimmer& glimmer : _glimmers) {
        glimmer.at = eng::Vector2(rng.randf_range(-22.0, 22.0), rng.randf_range(-22.0, 22.0));
        glimmer.speed = rng.randf_range(1.8, 3.2);
        glimmer.half_length = rng.randf_range(5.0, 11.0);
        glimmer.phase = rng.randf_range(0.0, 2.0 * PI);
    }
}

// Each hit adds 0.18 up to a ceiling of 1.8: 5 hits give 1.9, and 10 or more stay at 2.8.
double AmbientOceanStarVfx::rise_factor(int64_t hits) {
    return 1.0 + std::min(0.18 * static_cast<double>(hits), 1.8);
}

void AmbientOceanStarVfx::_advance(double time, double delta, double, const PegItem*, bool, int64_t hits) {
    _time = time;
    _hits = hits;
    // Summing the scaled delta lets a new hit change only the speed from here on; multiplying the
    // whole elapsed time by the factor would make the bubbles jump.
    _rise += delta * rise_factor(hits);
}

void AmbientOceanStarVfx::draw(eng::DrawList& list) {
    const eng::BlendMode blend = list.blend_mode();
    list.set_blend_mode(eng::BlendMode::ADD);
    for (const Bubble& bubble : _bubbles) {
        // Rise and wrap within the band from -40 to 40 px.
        const double y = 40.0 - std::fmod(40.0 - bubble.y + bubble.speed * _rise, 80.0);
        const double x = bubble.x + bubble.wobble * std::sin(_time * bubble.wobble_speed + bubble.phase);
        const double edge = std::abs(y);
        // Full strength within 25 px of the middle, then down to 0 at 40 px, so a bubble is
        // invisible when it wraps from top to bottom; at y = -31 the fade is 0.6.
        const double fade = 1.0 - std::clamp((edge - 25.0) / 15.0, 0.0, 1.0);
        const double shimmer = 1.0 + 0.15 * std::sin(_time * 3.0 + bubble.phase);
        const eng::Vector2 at(x, y);
        VfxDraw::dot(list, at, bubble.radius, VfxDraw::faded(bubble.color, fade * shimmer));
        VfxDraw::dot(list, at + eng::Vector2(-0.3, -0.3) * bubble.radius, bubble.radius * 0.4,
                     eng::Color(1, 1, 1, static_cast<float>(0.5 * fade)));
    }
    for (const Glimmer& glimmer : _glimmers) {
        const double s = std::sin(_time * glimmer.speed + glimmer.phase);
        // Squaring the sine keeps the alpha between 0 and 0.4 and gives two twinkles per sine
        // cycle.
        const double alpha = 0.4 * s * s;
        if (alpha < 0.02) {
            continue;
        }
        const eng::Color white(1, 1, 1, static_cast<float>(alpha));
        list.draw_line(glimmer.at - eng::Vector2(glimmer.half_length, 0),
                       glimmer.at + eng::Vector2(glimmer.half_length, 0), white, 1.0);
        list.draw_line(glimmer.at - eng::Vector2(0, glimmer.half_length),
                       glimmer.at + eng::Vector2(0, glimmer.half_length), white, 1.0);
    }
    const double breath = 1.0 + 0.08 * std::sin(_time * 2.4);
    const eng::Color white(1, 1, 1, 0.9f);
    const eng::Color tip(SEA_FOAM.r, SEA_FOAM.g, SEA_FOAM.b, 0.0f);
    for (int i = 0; i < 4; ++i) {
        // Four long rays on the axes alternate with four short ones on the diagonals, both scaled
        // by the same breath, from 0.92 to 1.08.
        VfxDraw::kite(list, {}, eng::Vector2::from_angle(i * PI / 2.0 - PI / 2.0) * (22.0 * breath), 4.0,
                      white, tip);
        VfxDraw::kite(list, {}, eng::Vector2::from_angle(i * PI / 2.0 - PI / 4.0) * (13.0 * breath), 2.5,
                      white, tip);
    }
    for (int i = 0; i < 2; ++i) {
        VfxDraw::kite(list, {}, eng::Vector2::from_angle(i * PI + PI / 8.0) * 6.0, 2.0, white, tip);
    }
    list.set_blend_mode(blend);
}

}  // namespace game
