/*
 * Runs one of two timed animations, suck-in or spit-out, on a node that can be played again.
 * Starting a play resets all state and rolls the debris; each update then moves the clock, drives
 * the rift sprite's opening, and steps debris and beam particles. Most visual values are pure
 * functions of time, so drawing can work them out without changing state. Drawing uses the time of
 * the last redrawn update, not the running clock, and stops once the play has ended.
 */
#include "game/fx/world/effects/items/teleport_rift_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_shaders.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

namespace {

constexpr double PI = std::numbers::pi;
const eng::Color VIOLET(0.62f, 0.32f, 1.0f, 1.0f);
const eng::Color CYAN(0.35f, 0.9f, 1.0f, 1.0f);
const eng::Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const eng::Color BLUISH_WHITE(0.85f, 0.93f, 1.0f, 1.0f);
const eng::Color BLUE(0.3f, 0.55f, 1.0f, 1.0f);

double u(double lo, double hi) {
    return VfxRandom::get().randf_range(lo, hi);
}
double ease_out(double t) {
    return 1.0 - (1.0 - t) * (1.0 - t);
}
double ease_in(double t) {
    return t * t;
}
double unit(double value) {
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace

TeleportRiftVfx::TeleportRiftVfx() : VfxEffect("TeleportRiftVfx") {
    set_update_enabled(false);
    _rift = make_child<TeleportRiftSprite>(RIFT_SPRITE_NAME);
}

// Fills in a texture and a material just where the sprite has none, so ones assigned earlier are
// kept.
void TeleportRiftVfx::on_ready() {
    if (!_rift->texture) {
        _rift->texture = TeleportRiftSprite::placeholder_texture();
    }
    if (!_rift->material) {
        _rift->material = VfxShaders::make_material(SHADER_PATH);
    }
    _rift->hide();
}

void TeleportRiftVfx::play(const eng::Dictionary& params) {
    // A missing mode means suck-in; any other value than "suck_in" plays the spit-out.
    _suck_in = params.get("mode", "suck_in").as_string() == "suck_in";
    _elapsed = 0.0;
    _drawn_at = 0.0;
    _ended = false;
    ++_token;
    _debris.clear();
    _beam.clear();
    _has_target = false;
    _target = eng::Vector2();
    _rift->set_opening(0.0);
    set_visible(true);
    if (_suck_in) {
        const eng::Variant target = params.get("target_pos");
        if (target.is_vector2()) {
            // Stored relative to the node because drawing is in local coordinates. A target on top
            // of the node has no direction to aim along, so it counts as no target: the debris
            // still plays, but no laser or beam particles appear.
            _target = target.as_vector2() - get_global_position();
            _has_target = _target.length() > 1e-6;
        }
        const int64_t pieces = VfxRandom::get().randi_range(16, 24);
        for (int64_t i = 0; i < pieces; ++i) {
            VfxSparkList::Spark piece;
            piece.velocity = eng::Vector2::from_angle(u(0.0, 2.0 * PI)) * u(100.0, 240.0);
            piece.life = u(0.35, 0.5);
            piece.size = u(12.0, 26.0);
            piece.rotation = u(0.0, 2.0 * PI);
            piece.spin = u(-5.0, 5.0);
            piece.drag = 0.93;
            piece.texture = VfxTextures::get(VfxTextures::SHARP_STAR);
            piece.color = VfxRandom::get().randf() < 0.6 ? CYAN : VIOLET;
            _debris.add(std::move(piece));
        }
    }
    set_update_enabled(true);
    request_redraw();
}

double TeleportRiftVfx::end_time() const {
    // The animation's last step and the timer past the mode's length both end the play; the
    // token-free clock restarts with every play, so a leftover timer never ends a later one.
    const double length = _suck_in ? SUCK_IN_LENGTH : SPIT_OUT_LENGTH;
    return std::min(_suck_in ? SUCK_IN_END : SPIT_OUT_END, length + TIMER_MARGIN);
}

// Rises from 0 at 0.12 s to 1 at 0.27 s, then falls to 0 at 0.52 s. Both halves pass 0.75 at their
// midpoints, 0.195 s and 0.395 s, because the rise is quick at first and the fall slow at first.
double TeleportRiftVfx::laser_alpha(double e) const {
    if (!_suck_in || e < 0.12) {
        return 0.0;
    }
    if (e < 0.27) {
        return ease_out(unit((e - 0.12) / 0.15));
    }
    return 1.0 - ease_in(unit((e - 0.27) / 0.25));
}

double TeleportRiftVfx::rift_opening(double e) const {
    if (_suck_in) {
        return unit(e / RIFT_OPEN_SECONDS);
    }
    // Closed by the play until the close starts from fully open.
    return e < RIFT_CLOSE_DELAY ? 0.0 : 1.0 - unit((e - RIFT_CLOSE_DELAY) / RIFT_CLOSE_SECONDS);
}

double TeleportRiftVfx::halo_scale(double e) const {
    return _suck_in ? 0.0 : ease_out(unit(e / 0.25));
}

// Full opacity comes after 0.05 s, well before the halo reaches full size at 0.25 s. From there it
// fades to 0 at 0.45 s, passing 0.75 at 0.35 s.
double TeleportRiftVfx::halo_alpha(double e) const {
    if (_suck_in) {
        return 0.0;
    }
    if (e < 0.25) {
        return ease_out(unit(e / 0.05));
    }
    return 1.0 - ease_in(unit((e - 0.25) / 0.2));
}

void TeleportRiftVfx::_end() {
    if (_ended) {
        return;
    }
    // Set before finish() so that a nested call returns at once, and so that a play started from
    // inside finish() would not have its cleared flag overwritten afterwards.
    _ended = true;
    finish();
}

void TeleportRiftVfx::update(double delta) {
    _elapsed += delta;
    const double length = _suck_in ? SUCK_IN_LENGTH : SPIT_OUT_LENGTH;
    if (_elapsed >= end_time()) {
        _end();
        return;
    }
    // The rift's parameters follow the animation, which runs on after redrawing stops.
    _rift->set_opening(rift_opening(_elapsed));
    // Past the mode's length the particles stop and _drawn_at keeps its last value, so any later
    // draw shows the same moment until the end time is reached.
    if (_elapsed >= length) {
        return;
    }
    if (_suck_in) {
        _debris.advance(delta);
        // One draw of chance per update, so the number of particles follows the frame rate: at 60
        // updates a second, the 0.3 s window gives about 9.
        if (_has_target && _elapsed >= 0.15 && _elapsed <= 0.45 && VfxRandom::get().randf() < 0.5) {
            BeamParticle particle;
            particle.speed = u(2.8, 4.2);
            particle.size = u(12.0, 22.0);
            particle.offset = u(-8.0, 8.0);
            particle.color = VfxRandom::get().randf() < 0.55 ? CYAN : WHITE;
            _beam.push_back(particle);
        }
        // Progress is a fraction of the way to the target. At 2.8 to 4.2 a second a particle
        // crosses in about 0.24 to 0.36 s, whatever the distance, and is dropped on arrival. One
        // added above takes its first step in the same update.
        std::erase_if(_beam, [delta](BeamParticle& particle) {
            particle.progress += particle.speed * delta;
            return particle.progress >= 1.0;
        });
    }
    _drawn_at = _elapsed;
    request_redraw();
}

void TeleportRiftVfx::draw(eng::DrawList& list) {
    if (_ended) {
        return;
    }
    list.set_blend_mode(eng::BlendMode::ADD);
    if (_suck_in) {
        _draw_suck_in(list);
    } else {
        _draw_spit_out(list);
    }
    list.set_blend_mode(eng::BlendMode::NORMAL);
}

void TeleportRiftVfx::_draw_suck_in(eng::DrawList& list) const {
    const double e = _drawn_at;
    // Comes before the target check so that a play without a target still shows its debris.
    _debris.draw(list);
    const double a = laser_alpha(e);
    if (!_has_target || a <= 0.0) {
        return;
    }
    const eng::Vector2 normal = _target.normalized().rotated(PI / 2.0);
    // A sideways ripple of at most 8 px that travels with time. The sin(PI * q) factor pins it to
    // 0 at both ends, so the stroke meets the flares, which sit on the straight line to the
    // target.
    const auto wave = [&](double q, double amount) {
        return normal * (std::sin(12.0 * q - 45.0 * e) * 8.0 * std::sin(PI * q) * amount);
    };
    // The visible laser is the stretch between tail and head. The head travels from 0.15 to 0.40 s
    // and the tail from 0.27 to 0.52 s, so at 0.30 s it covers 0.12 to 0.6 of the way: it shoots
    // out, then is drawn in after its head.
    const double head = unit((e - 0.15) / 0.25);
    const double tail = unit((e - 0.27) / 0.25);
    if (head > tail) {
        std::array<eng::Vector2, 25> points{};
        for (int j = 0; j < 25; ++j) {
            // Dividing by 24 makes the 25 points include both ends of the stretch.
            const double q = j / 24.0;
            points[static_cast<size_t>(j)] = _target * (tail + (head - tail) * q) + wave(q, a);
        }
        // Three strokes along the same points. The white one is held at 1.5 px or more while the
        // others thin out with the opacity: at a = 0.5 it computes 1.28 and is drawn at 1.5.
        const std::array<std::pair<eng::Color, double>, 3> strokes = {
            std::pair{VfxDraw::faded(VIOLET, 0.5 * a), LASER_WIDTH * a},
            std::pair{VfxDraw::faded(CYAN, 0.75 * a), 7.2 * a},
            std::pair{VfxDraw::faded(WHITE, 0.95 * a), std::clamp(2.56 * a, 1.5, 5.0)}};
        for (const auto& [color, width] : strokes) {
            eng::LineStyle style;
            style.color = color;
            style.width = width;
            list.draw_polyline(points, style);
        }
        const eng::TextureRef glow = VfxTextures::get(VfxTextures::ROUND_GLOW);
        const eng::TextureRef flare = VfxTextures::get(VfxTextures::GLOW_STAR);
        if (tail < 0.95) {
            const eng::Vector2 at = _target * tail;
            VfxDraw::quad(list, at, 110.0 * a, 0.0, VfxDraw::faded(VIOLET, 0.4 * a), glow);
            VfxDraw::quad(list, at, 80.0 * a, 4.0 * e, VfxDraw::faded(BLUISH_WHITE, 0.7 * a), flare);
        }
        // The head's flare waits until the head has left the node and goes out on arrival, while
        // the tail's flare above stays until the tail is nearly there.
        if (head > 0.05 && head < 1.0) {
            const eng::Vector2 at = _target * head;
            VfxDraw::quad(list, at, 110.0 * a, 0.0, VfxDraw::faded(BLUE, 0.4 * a), glow);
            VfxDraw::quad(list, at, 80.0 * a, -4.0 * e, VfxDraw::faded(BLUISH_WHITE, 0.7 * a), flare);
        }
    }
    const eng::TextureRef spark = VfxTextures::get(VfxTextures::SHARP_STAR);
    for (const BeamParticle& particle : _beam) {
        const double p = particle.progress;
        // The sine makes particles grow from nothing and shrink away again at the target; those of
        // 1 px or less are skipped. They ride the ripple over the full distance, not the laser's
        // visible stretch.
        const double size = particle.size * a * std::sin(PI * p);
        if (size > 1.0) {
            const eng::Vector2 at = _target * p + wave(p, 1.0) + normal * particle.offset;
            VfxDraw::quad(list, at, size, 8.0 * e, VfxDraw::faded(particle.color, a), spark);
        }
    }
}

void TeleportRiftVfx::_draw_spit_out(eng::DrawList& list) const {
    const double e = _drawn_at;
    const double opacity = halo_alpha(e);
    if (opacity <= 0.0) {
        return;
    }
    // Grows to 96 px, with the cyan flare at 0.7 of that, about 67 px, turning the other way.
    const double size = 96.0 * halo_scale(e);
    const eng::TextureRef flare = VfxTextures::get(VfxTextures::GLOW_STAR);
    VfxDraw::quad(list, eng::Vector2(), size, 3.0 * e, VfxDraw::faded(VIOLET, 0.5 * opacity), flare);
    VfxDraw::quad(list, eng::Vector2(), size * 0.7, -2.0 * e, VfxDraw::faded(CYAN, 0.8 * opacity), flare);
}

}  // namespace game
