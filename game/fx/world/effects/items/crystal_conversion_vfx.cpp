/*
 * Simulates a fixed set of inward-spiralling stars and two growing and shrinking particle lists.
 * play() rolls each star's path, update() advances the stars first, letting them feed the trail
 * and burst lists, then ages both lists, and draw() renders the result without changing it.
 * Positions are relative to the node, so the point (0, 0) is where the stars converge. The effect
 * finishes by its contents running out, not at a fixed time.
 */
#include "game/fx/world/effects/items/crystal_conversion_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

namespace {
constexpr double PI = std::numbers::pi;
}  // namespace

CrystalConversionVfx::CrystalConversionVfx() : VfxEffect("CrystalConversionVfx") {
    set_update_enabled(false);
}

void CrystalConversionVfx::play(const eng::Dictionary& params) {
    _color = params.has("color") ? params.get("color").as_color() : eng::Color(0.4f, 0.95f, 1.0f, 1.0f);
    eng::Rng& rng = VfxRandom::get();
    for (int i = 0; i < STAR_COUNT; ++i) {
        SpiralStar& star = _stars[static_cast<size_t>(i)];
        // Assigning a fresh star clears own_time, progress and done from an earlier run; without
        // this a reused node would start with stars that had already arrived.
        star = SpiralStar{};
        star.start_radius = rng.randf_range(130.0, 180.0);
        // The stars are spaced 30 degrees apart and shifted by at most about 8.6, so neighbours
        // never swap places at the start.
        star.start_angle = i * PI / 6.0 + rng.randf_range(-0.15, 0.15);
        star.turns = rng.randf_range(1.1, 1.6);
        star.direction = i % 2 == 0 ? -1.0 : 1.0;
        // The random delay staggers the arrivals. The latest possible one is at 0.22 + 0.75 = 0.97
        // s.
        star.delay = rng.randf_range(0.0, 0.22);
        star.flight = rng.randf_range(0.55, 0.75);
        star.size = rng.randf_range(16.0, 24.0);
        star.spin = rng.randf_range(-6.0, 6.0);
        star.sharp = rng.randf() < 0.6;
    }
    _trail.clear();
    _burst.clear();
    _elapsed = 0.0;
    _playing = true;
    set_update_enabled(true);
    request_redraw();
}

eng::Vector2 CrystalConversionVfx::_star_position(const SpiralStar& star) const {
    // The radius shrinks linearly while the angle turns: a star with radius 150 and 1.3 turns is,
    // at progress 0.5, 75 px out and has turned 234 degrees.
    const double angle = star.start_angle + star.direction * star.turns * 2.0 * PI * star.progress;
    return eng::Vector2::from_angle(angle) * (star.start_radius * (1.0 - star.progress));
}

// Adds two sparks for each arrival, and in about one case in five a flash as well. No position is
// set because the default (0, 0) is exactly where a star at progress 1 ends up. The flash has no
// velocity and so stays there, while the sparks keep the star's sharp or soft look.
void CrystalConversionVfx::_arrive(const SpiralStar& star) {
    eng::Rng& rng = VfxRandom::get();
    if (rng.randf() < 0.2) {
        Particle flash;
        flash.life = 0.3;
        flash.size = 52.0;
        flash.flash = true;
        _burst.push_back(flash);
    }
    for (int i = 0; i < 2; ++i) {
        Particle spark;
        spark.velocity =
            eng::Vector2::from_angle(rng.randf_range(0.0, 2.0 * PI)) * rng.randf_range(60.0, 160.0);
        spark.life = rng.randf_range(0.4, 0.65);
        spark.size = rng.randf_range(10.0, 18.0);
        spark.sharp = star.sharp;
        _burst.push_back(spark);
    }
}

void CrystalConversionVfx::update(double delta) {
    _elapsed += delta;
    eng::Rng& rng = VfxRandom::get();
    bool active = false;
    for (SpiralStar& star : _stars) {
        if (star.done) {
            continue;
        }
        star.own_time += delta;
        if (star.own_time < star.delay) {
            // A waiting star counts as active, otherwise the effect could end before it has set
            // off.
            active = true;
            continue;
        }
        star.progress = std::clamp((star.own_time - star.delay) / star.flight, 0.0, 1.0);
        if (star.progress >= 1.0) {
            // A long frame can carry a star past its arrival: it bursts at once, with no last
            // trail drop on the way.
            star.done = true;
            _arrive(star);
            continue;
        }
        active = true;
        // The roll is made once per flying star in each update, so drops appear at irregular gaps.
        if (rng.randf() < 0.28) {
            Particle drop;
            drop.position = _star_position(star);
            drop.life = rng.randf_range(0.2, 0.4);
            drop.size = star.size * rng.randf_range(0.4, 0.7);
            drop.sharp = star.sharp;
            _trail.push_back(drop);
        }
    }
    // Ageing comes after the star loop, so particles added in this update already age by the full
    // delta. A single 1 s step therefore brings in all the stars, expires their sparks and
    // finishes at once.
    for (Particle& p : _trail) {
        p.age += delta;
    }
    std::erase_if(_trail, [](const Particle& p) { return p.age >= p.life; });
    for (Particle& p : _burst) {
        p.age += delta;
        // Expired particles are not moved, as they are removed just below. The others move with
        // the old velocity before the pull of 80 px per second squared along +y is added.
        if (p.age < p.life) {
            p.position += p.velocity * delta;
            p.velocity.y += 80.0 * delta;
        }
    }
    std::erase_if(_burst, [](const Particle& p) { return p.age >= p.life; });
    if (!active && _trail.empty() && _burst.empty() && _elapsed > MIN_SECONDS) {
        _playing = false;
        request_redraw();
        finish();
        return;
    }
    request_redraw();
}

void CrystalConversionVfx::draw(eng::DrawList& list) {
    if (!_playing) {
        return;
    }
    const eng::TextureRef sharp = VfxTextures::get(VfxTextures::SHARP_STAR);
    const eng::TextureRef glow = VfxTextures::get(VfxTextures::GLOW_STAR);
    const eng::TextureRef light = VfxTextures::get(VfxTextures::ROUND_GLOW);
    // The caller's blend mode is remembered and put back at the end, so additive drawing does not
    // leak into whatever is drawn next.
    const eng::BlendMode blend = list.blend_mode();
    list.set_blend_mode(eng::BlendMode::ADD);
    const eng::Color white(1, 1, 1, 1);
    const eng::Color bright = _color.lerp(white, 0.3f);
    // Added light does not depend on its order, so the pieces go out one texture at a time: one
    // draw call a texture instead of one at every change between sharp and soft stars.
    for (const eng::TextureRef& pass : {sharp, glow, light}) {
        for (const Particle& p : _trail) {
            if ((p.sharp ? sharp : glow) != pass) {
                continue;
            }
            const double left = 1.0 - p.age / p.life;
            VfxDraw::quad(list, p.position, p.size * left, p.age * 3.0, VfxDraw::faded(_color, 0.45 * left),
                          pass);
        }
        for (const SpiralStar& star : _stars) {
            if (star.done || star.own_time < star.delay || (star.sharp ? sharp : glow) != pass) {
                continue;
            }
            const double p = star.progress;
            // A star keeps its full size until 0.85 of its flight and then shrinks and fades to
            // nothing; at 0.925 it is at half.
            const double shrink = p > 0.85 ? std::max(0.0, 1.0 - (p - 0.85) / 0.15) : 1.0;
            const eng::Color color = _color.lerp(white, static_cast<float>(0.4 * p));
            VfxDraw::quad(list, _star_position(star), star.size * shrink, p * star.spin * 8.0,
                          VfxDraw::faded(color, shrink), pass);
        }
        for (const Particle& p : _burst) {
            const double left = 1.0 - p.age / p.life;
            if (p.flash) {
                // Flashes use the round glow and are drawn in the last pass only. They grow from
                // 52 to almost 94 px while they fade.
                if (pass == light) {
                    VfxDraw::quad(list, p.position, p.size * (1.0 + 0.8 * p.age / p.life), 0.0,
                                  VfxDraw::faded(bright, 0.5 * left), light);
                }
            } else if ((p.sharp ? sharp : glow) == pass) {
                VfxDraw::quad(list, p.position, p.size * left, p.age * 6.0, VfxDraw::faded(bright, left),
                              pass);
            }
        }
    }
    list.set_blend_mode(blend);
}

}  // namespace game
