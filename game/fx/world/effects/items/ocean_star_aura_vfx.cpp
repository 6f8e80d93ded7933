/*
 * Runs two particle stages in coordinates relative to the node: flying stars travel from a source
 * to a target, and their arrival feeds the rising list with a glow and a burst. play starts
 * afresh, while append_play adds a further source to the same lists and restarts the minimum-life
 * clock. update moves both stages and finishes the effect once both lists are empty and that clock
 * has run out. Caps on both lists bound the work however many requests are merged.
 */
#include "game/fx/world/effects/items/ocean_star_aura_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_stretched_sprite.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

namespace {

constexpr double PI = std::numbers::pi;
const eng::Color BRIGHT_CYAN(0.45f, 1.0f, 1.0f, 1.0f);

/// Colours are drawn lightened 35 % toward white.
eng::Color light(eng::Color color, double alpha) {
    // Only the colour channels move towards white, so a red of 0.45 becomes about 0.64. Opacity is
    // the colour's own times `alpha`.
    eng::Color out = color.lerp(eng::Color(1, 1, 1, color.a), 0.35f);
    out.a = static_cast<float>(std::clamp(color.a * alpha, 0.0, 1.0));
    return out;
}

void cross(eng::DrawList& list, eng::Vector2 at, double half, double width, eng::Color color) {
    if (half <= 0.0 || color.a <= 0.0f) {
        return;
    }
    list.draw_line(at - eng::Vector2(half, 0), at + eng::Vector2(half, 0), color, width);
    list.draw_line(at - eng::Vector2(0, half), at + eng::Vector2(0, half), color, width);
}

}  // namespace

OceanStarAuraVfx::OceanStarAuraVfx() : VfxEffect("OceanStarAuraVfx") {
    set_update_enabled(false);
}

// A play without usable targets still runs: both lists stay empty and update finishes it once
// MIN_LIFE_SECONDS has passed.
void OceanStarAuraVfx::play(const eng::Dictionary& params) {
    _flying.clear();
    _rising.clear();
    _since_play = 0.0;
    _add_targets(eng::Vector2(), params);
    _playing = true;
    set_update_enabled(true);
    request_redraw();
}

void OceanStarAuraVfx::append_play(eng::Vector2 canvas_position, const eng::Dictionary& params) {
    _since_play = 0.0;
    // Stars are stored relative to the node, so the new source is converted from canvas
    // coordinates first. Nothing is cleared, and stars already in flight carry on.
    _add_targets(canvas_position - get_global_position(), params);
    request_redraw();
}

void OceanStarAuraVfx::_add_targets(eng::Vector2 source, const eng::Dictionary& params) {
    const eng::Variant targets = params.get("targets");
    if (!targets.is_array() || targets.as_array().empty()) {
        return;
    }
    _burst(source, 10, BRIGHT_CYAN, true);
    const eng::Vector2 node_at = get_global_position();
    int taken = 0;
    for (const eng::Variant& entry : targets.as_array()) {
        // Only dictionary entries count towards the target limit. Eight targets take 24 of the 36
        // flying slots, so a second full request made while those still fly gets 12 stars, enough
        // for its first four targets.
        if (taken >= MAX_TARGETS_PER_PLAY || static_cast<int>(_flying.size()) >= MAX_FLYING_PARTICLES) {
            break;
        }
        if (!entry.is_dictionary()) {
            continue;
        }
        ++taken;
        const eng::Dictionary& record = entry.as_dictionary();
        const eng::Variant position = record.get("position");
        const eng::Variant color = record.get("color");
        // A record without a position falls back to the node's own place, which is zero in
        // relative coordinates.
        const eng::Vector2 target = (position.is_vector2() ? position.as_vector2() : node_at) - node_at;
        for (int i = 0; i < FLYING_PARTICLES_PER_TARGET; ++i) {
            if (static_cast<int>(_flying.size()) >= MAX_FLYING_PARTICLES) {
                break;
            }
            FlyingStar star;
            star.source = source;
            star.target = target;
            star.color = color.is_color() ? color.as_color() : eng::Color(1, 1, 1, 1);
            // Speed is progress per second, not pixels, so a flight lasts about 0.36 to 0.5 s
            // whatever the distance.
            star.speed = VfxRandom::range(2.0, 2.8);
            star.amplitude = VfxRandom::range(50.0, 120.0) * (i == 1 ? 1.0 : -1.0);
            star.phase = VfxRandom::range(0.0, 2.0 * PI);
            star.size = VfxRandom::range(16.0, 24.0);
            _flying.push_back(star);
        }
    }
}

// Glows are left out because _arrive adds one at the target just before calling _burst; counting
// it would suppress that very burst.
bool OceanStarAuraVfx::_recent_star_near(eng::Vector2 at, double distance, double younger_than) const {
    return std::any_of(_rising.begin(), _rising.end(), [&](const Rising& particle) {
        return !particle.glow && particle.age < younger_than && particle.position.distance_to(at) <= distance;
    });
}

void OceanStarAuraVfx::_burst(eng::Vector2 at, int count, eng::Color color, bool at_source) {
    // Stars bound for one target land at slightly different times, and this check merges close
    // arrivals into one burst. Arrival stars leave at 45 to 90 px/s, so after 0.15 s they are
    // roughly 7 to 14 px out, still within the 15 px that _arrive tests.
    if (static_cast<int>(_rising.size()) >= MAX_RISING_PARTICLES || _recent_star_near(at, 16.0, 0.16)) {
        return;
    }
    eng::Rng& rng = VfxRandom::get();
    for (int i = 0; i < count && static_cast<int>(_rising.size()) < MAX_RISING_PARTICLES; ++i) {
        Rising star;
        // Even spacing with a small random offset keeps the ring from clumping: seven stars are
        // about 0.9 rad apart, and offsets of 0.25 cannot make neighbours swap places.
        const double direction = i * 2.0 * PI / count + VfxRandom::range(-0.25, 0.25);
        star.position = at;
        star.velocity = eng::Vector2::from_angle(direction) *
                        (at_source ? VfxRandom::range(65.0, 130.0) : VfxRandom::range(45.0, 90.0));
        star.life = at_source ? VfxRandom::range(0.28, 0.4) : VfxRandom::range(0.22, 0.32);
        star.size = VfxRandom::range(8.0, 18.0);
        star.rotation = VfxRandom::range(0.0, 2.0 * PI);
        star.spin = VfxRandom::range(-6.0, 6.0);
        star.phase = VfxRandom::range(0.0, 2.0 * PI);
        star.color = color;
        star.texture =
            VfxTextures::get(rng.randf() < 0.65 ? VfxTextures::SHARP_STAR : VfxTextures::GLOW_STAR);
        _rising.push_back(std::move(star));
    }
}

void OceanStarAuraVfx::_arrive(const FlyingStar& star) {
    if (static_cast<int>(_rising.size()) >= MAX_RISING_PARTICLES ||
        _recent_star_near(star.target, 15.0, 0.15)) {
        return;
    }
    Rising glow;
    glow.glow = true;
    glow.position = star.target;
    glow.size = 30.0;
    glow.life = 0.18;
    glow.color = star.color;
    glow.texture = VfxTextures::get(VfxTextures::ROUND_GLOW);
    // The glow takes a slot first, so if it fills the list to the cap, the burst below adds
    // nothing.
    _rising.push_back(std::move(glow));
    _burst(star.target, 7, star.color, false);
}

void OceanStarAuraVfx::update(double delta) {
    _since_play += delta;
    // Landed stars are copied out because the erase destroys them, and their bursts are made only
    // after _flying has settled.
    std::vector<FlyingStar> arrived;
    std::erase_if(_flying, [&](FlyingStar& star) {
        star.progress += star.speed * delta;
        if (star.progress >= 1.0) {
            arrived.push_back(star);
            return true;
        }
        return false;
    });
    for (const FlyingStar& star : arrived) {
        _arrive(star);
    }
    // Particles born in the loop above are aged and moved in this same update. Removing those at
    // full age also keeps the remaining-life factor in draw above zero.
    std::erase_if(_rising, [delta](Rising& particle) {
        particle.age += delta;
        return particle.age >= particle.life;
    });
    for (Rising& particle : _rising) {
        particle.velocity.x += VfxRandom::range(-30.0, 30.0) * delta;
        particle.position = particle.position + particle.velocity * delta;
        particle.rotation += particle.spin * delta;
    }
    if (_flying.empty() && _rising.empty() && _since_play > MIN_LIFE_SECONDS) {
        // Cleared before finish so that a later draw call shows nothing.
        _playing = false;
        request_redraw();
        finish();
        return;
    }
    request_redraw();
}

void OceanStarAuraVfx::draw(eng::DrawList& list) {
    if (!_playing) {
        return;
    }
    list.set_blend_mode(eng::BlendMode::ADD);
    // Position on the path at progress p, with a sideways wave that is zero at both ends. The
    // factor (1 - p) * p peaks at 0.25, so an amplitude of 120 sways at most 30 px. A target equal
    // to the source has no direction and gets no sway.
    const auto place = [](const FlyingStar& star, double p) {
        const eng::Vector2 along = star.target - star.source;
        const eng::Vector2 side =
            along.length_squared() > 0.0 ? along.normalized().rotated(PI / 2.0) : eng::Vector2();
        return star.source.lerp(star.target, p) +
               side * (std::sin(1.5 * PI * p + star.phase) * star.amplitude * (1.0 - p) * p);
    };
    const auto twinkle = [](const FlyingStar& star, double p) {
        return 0.5 + 0.5 * std::sin(18.0 * p + star.phase);
    };
    for (const FlyingStar& star : _flying) {
        const double p = star.progress;
        const double alpha = (1.0 - 0.4 * p) * twinkle(star, p);
        cross(list, place(star, p), star.size * 0.5 * (1.0 - 0.7 * p), 1.5, light(star.color, alpha));
        for (int j = 0; j < 3; ++j) {
            // The tail is recomputed from earlier progress values, so no past positions are
            // stored. At p = 0.1 only q = 0.04 is drawn; the next would be negative, as would
            // those after it.
            const double q = p - 0.06 * (j + 1);
            if (q <= 0.0) {
                break;
            }
            const double fade = 1.0 - j / 3.0;
            cross(list, place(star, q), star.size * 0.275 * fade * (1.0 - 0.7 * q), 1.0,
                  light(star.color, alpha * 0.45 * fade * twinkle(star, q)));
        }
    }
    for (const Rising& particle : _rising) {
        const double left = 1.0 - particle.age / particle.life;
        if (particle.glow) {
            VfxDraw::quad(list, particle.position, particle.size, 0.0, light(particle.color, 0.5 * left),
                          particle.texture);
            continue;
        }
        const double base =
            particle.size * left * (0.85 + 0.15 * std::cos(24.0 * particle.age + particle.phase));
        const double speed = particle.velocity.length();
        // Faster particles are drawn longer: at 100 px/s the length grows by 35 %. The sprite
        // points along its flight, and its own rotation adds only a slight wobble.
        VfxStretchedSprite::draw(
            list, particle.texture, particle.position, base * (1.0 + 0.0035 * speed), base * 0.72,
            particle.velocity.angle() + 0.12 * particle.rotation,
            light(particle.color, left * (0.55 + 0.45 * std::sin(36.0 * particle.age + particle.phase))));
    }
    list.set_blend_mode(eng::BlendMode::NORMAL);
}

}  // namespace game
