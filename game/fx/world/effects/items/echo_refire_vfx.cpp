/*
 * Computes every star on the CPU as a function of its play's progress. Claiming a slot rolls the
 * random traits of its particles; after each frame `_rebuild` turns them into positions, sizes and
 * colours, packs the visible stars at the front of two batches and sets how many to show. The data
 * goes up as one float buffer per batch, or instance by instance when the buffer sizes differ or
 * an upload is refused. Drawing then only submits the batches, over glow quads placed at the
 * targets.
 */
#include "game/fx/world/effects/items/echo_refire_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/draw_list.h"
#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

namespace {

constexpr double PI = std::numbers::pi;

// Eases from 0 at `edge0` to 1 at `edge1` with a flat slope at both ends; the edges must differ,
// as their distance is the divisor. With edges 0.94 and 1.0, 0.97 gives t = 0.5 and a result of
// 0.5.
double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

}  // namespace

EchoRefireVfx::EchoRefireVfx()
    : EchoRefireEffect("EchoRefireVfx", "legacy", 0.4), _sharp(true, false), _glow(true, false) {
    // A play needs up to 24 * 5 + 16 = 136 stars. Both batches get room for all of them, because a
    // random roll sends each particle to one or the other and a single batch may receive the lot.
    const int count = _capacity * STARS_PER_PLAY;
    for (eng::InstanceBatch* batch : {&_sharp, &_glow}) {
        batch->set_instance_count(count);
        batch->set_visible_count(0);
        batch->set_quad_size(eng::Vector2(1.0, 1.0));
    }
    _sharp_buffer.assign(static_cast<size_t>(count) * STRIDE, 0.0f);
    _glow_buffer.assign(static_cast<size_t>(count) * STRIDE, 0.0f);
    _free.fill(_capacity, VfxSlotStack::Order::LOWEST_FIRST);
    _particles.resize(static_cast<size_t>(_capacity));
}

// Bulk upload relies on a batch holding exactly `STRIDE` floats per instance; a different total
// means another layout, and `_push` must then use the setters.
bool EchoRefireVfx::_sizes_match() const {
    return _sharp.buffer().size() == _sharp_buffer.size() && _glow.buffer().size() == _glow_buffer.size();
}

void EchoRefireVfx::on_ready() {
    _sharp_texture = VfxTextures::get(VfxTextures::SHARP_STAR);
    _glow_texture = VfxTextures::get(VfxTextures::GLOW_STAR);
    _light_texture = VfxTextures::get(VfxTextures::ROUND_GLOW);
    for (eng::InstanceBatch* batch : {&_sharp, &_glow}) {
        batch->set_instance_transform(0, eng::Transform());
        batch->set_instance_color(0, eng::Color(0, 0, 0, 0));
    }
    _bulk = _sizes_match();
    _bulk_checked_after_frame = false;
}

// Rerolls all the traits of the slot's particles, so nothing carries over from the play that held
// it before.
bool EchoRefireVfx::_claim(Play& play) {
    play.slot = _free.pop();
    play.drawn = play.slot >= 0;
    if (!play.drawn) {
        return false;
    }
    eng::Rng& rng = VfxRandom::get();
    auto& particles = _particles[static_cast<size_t>(play.slot)];
    for (int i = 0; i < PARTICLE_COUNT; ++i) {
        Particle& p = particles[static_cast<size_t>(i)];
        p.velocity = eng::Vector2::from_angle(rng.randf_range(0.0, 2.0 * PI)) * rng.randf_range(250.0, 520.0);
        // Gives gold to 30% of the particles, pale blue to 35% and deep blue to 35%.
        const double roll = rng.randf();
        p.color = roll > 0.7 ? eng::Color(1.0f, 0.82f, 0.36f, 1.0f)
                             : (roll > 0.35 ? eng::Color(0.6f, 0.92f, 1.0f, 1.0f)
                                            : eng::Color(0.18f, 0.42f, 1.0f, 1.0f));
        p.size = rng.randf_range(14.0, 22.0);
        p.rotation = rng.randf_range(0.0, 2.0 * PI);
        p.spin = rng.randf_range(-8.0, 8.0);
        p.sharp = rng.randf() < 0.65;
        p.delay = rng.randf_range(0.0, 0.14);
        // Alternating signs send half of the stars round the target one way and half the other.
        p.spiral_direction = i % 2 == 0 ? -1.0 : 1.0;
        p.spiral_turns = rng.randf_range(1.2, 1.8);
        p.wiggle_phase = rng.randf_range(0.0, 2.0 * PI);
        p.wiggle_amplitude = rng.randf_range(15.0, 35.0);
    }
    return true;
}

void EchoRefireVfx::_release(Play& play) {
    _free.push(play.slot);
    play.slot = -1;
}

// Keeps no state between calls, so a trail sample is just the same path evaluated at an earlier
// `q`, whatever the frame rate.
eng::Vector2 EchoRefireVfx::flight_position(const Particle& particle, eng::Vector2 origin,
                                            eng::Vector2 target, double q) {
    q = std::clamp(q, 0.0, 1.0);
    auto ballistic = [&](double s) {
        return origin + particle.velocity * s + eng::Vector2(0.0, DEFAULT_GRAVITY) * (s * s * 0.5);
    };
    if (q <= EXPLOSION_PHASE) {
        // Maps the first fifth of the progress onto 0.18 s of ballistic flight, however long the
        // play lasts: q = 0.1 gives 0.09 s.
        return ballistic(EXPLOSION_SECONDS * q / EXPLOSION_PHASE);
    }
    const eng::Vector2 start = ballistic(EXPLOSION_SECONDS);
    const eng::Vector2 delta = start - target;
    double m = (q - EXPLOSION_PHASE) / (1.0 - EXPLOSION_PHASE);
    // The delay holds a particle back and then squeezes its remaining flight, so all arrive
    // together at m = 1. With a delay of 0.14, m = 0.57 becomes 0.43 / 0.86 = 0.5.
    m = std::clamp((m - particle.delay) / std::max(0.01, 1.0 - particle.delay), 0.0, 1.0);
    const double radius = delta.length() * (1.0 - smoothstep(0.0, 1.0, m));
    // A start exactly on the target has no direction to normalize, so a fixed one stands in; the
    // weave below still needs it for its sideways axis.
    eng::Vector2 dir = delta.length_squared() > 0.0 ? delta.normalized() : eng::Vector2(0.0, -1.0);
    // The turn eases up from zero at `SPIRAL_PHASE`, so the direction does not jump when the
    // spiral sets in.
    if (m > SPIRAL_PHASE) {
        dir = dir.rotated(particle.spiral_direction * particle.spiral_turns * 2.0 * PI *
                          smoothstep(0.0, 1.0, (m - SPIRAL_PHASE) / (1.0 - SPIRAL_PHASE)));
    }
    eng::Vector2 at = target + dir * radius;
    if (m <= SPIRAL_PHASE) {
        const double w = m / SPIRAL_PHASE;
        const eng::Vector2 side(-dir.y, dir.x);
        // The weave shrinks to nothing as `w` reaches 1, which is where the spiral takes over.
        at += side * (std::sin(2.0 * PI * w + particle.wiggle_phase) * particle.wiggle_amplitude * (1.0 - w));
    }
    return at;
}

// The count rises only for a star that is really written, so the visible ones sit without gaps
// from index 0, as the visible count requires. Stars without size or alpha and stars beyond the
// batch's room are dropped.
void EchoRefireVfx::_push(const Star& star, bool sharp, int& sharp_count, int& glow_count) {
    int& count = sharp ? sharp_count : glow_count;
    eng::InstanceBatch& batch = sharp ? _sharp : _glow;
    if (count >= batch.instance_count() || star.size <= 0.0 || star.color.a <= 0.0f) {
        return;
    }
    if (_bulk) {
        float* out = (sharp ? _sharp_buffer : _glow_buffer).data() + static_cast<size_t>(count) * STRIDE;
        // Two rows of four floats hold the scaled rotation and the position, followed by the
        // colour. A star of size 20 with no rotation gives 20, 0, 0, x and 0, 20, 0, y.
        const double c = std::cos(star.rotation) * star.size;
        const double s = std::sin(star.rotation) * star.size;
        const float values[STRIDE] = {
            static_cast<float>(c), static_cast<float>(-s), 0.0f,         static_cast<float>(star.position.x),
            static_cast<float>(s), static_cast<float>(c),  0.0f,         static_cast<float>(star.position.y),
            star.color.r,          star.color.g,           star.color.b, star.color.a};
        std::copy(values, values + STRIDE, out);
    } else {
        batch.set_instance_transform(count, eng::Transform::from_parts(star.position, star.rotation,
                                                                       eng::Vector2(star.size, star.size)));
        batch.set_instance_color(count, star.color);
    }
    ++count;
}

void EchoRefireVfx::_rebuild() {
    int sharp_count = 0;
    int glow_count = 0;
    for (const Play& play : _plays) {
        if (!play.drawn || play.slot < 0) {
            continue;
        }
        const auto& particles = _particles[static_cast<size_t>(play.slot)];
        const double p = std::clamp(play.elapsed / play.duration, 0.0, 1.0);
        for (const Particle& particle : particles) {
            for (int k = TRAIL_SAMPLE_COUNT; k >= 0; --k) {
                // Each trail sample lags 0.022 of the progress behind the one before it; early in
                // a play the clamp stacks the samples at the origin.
                const double at = std::max(0.0, p - 0.022 * k);
                // The head has full strength, while sample 4 has (1 - 0.72) * 0.32 = 0.09. The
                // fade at the end goes by the sample's own progress, so the trail dims later than
                // the head.
                const double alpha =
                    (k == 0 ? 1.0 : (1.0 - 0.18 * k) * 0.32) * (1.0 - smoothstep(0.94, 1.0, at));
                Star star{flight_position(particle, play.origin, play.target, at),
                          particle.size * (k == 0 ? 1.0 : 0.62),
                          particle.rotation + particle.spin * at * _animation_seconds,
                          VfxDraw::faded(particle.color, alpha)};
                _push(star, particle.sharp, sharp_count, glow_count);
            }
        }
        // The burst reuses the first 16 particles for size, colour and batch. At p = 0.91, b is
        // 0.5, so star 4 is 0.5 * (45 + 32) = 38.5 from the target at half its size.
        if (p >= BURST_PHASE) {
            const double b = (p - BURST_PHASE) / (1.0 - BURST_PHASE);
            for (int i = 0; i < BURST_PARTICLE_COUNT; ++i) {
                const Particle& particle = particles[static_cast<size_t>(i)];
                const double angle = particle.rotation + 0.7 * i;
                Star star{play.target + eng::Vector2::from_angle(angle) * (b * (45.0 + 8.0 * (i % 5))),
                          particle.size * (1.0 - b), angle + 4.0 * b,
                          VfxDraw::faded(particle.color, 1.0 - b)};
                _push(star, particle.sharp, sharp_count, glow_count);
            }
        }
    }
    // The whole buffers go up, including old floats behind the counts, which the visible counts
    // below keep hidden. After a refusal the stars are written again through the setters; that
    // second pass skips this branch, so the recursion ends there.
    if (_bulk && (!_sharp.set_buffer(_sharp_buffer.data(), _sharp_buffer.size()) ||
                  !_glow.set_buffer(_glow_buffer.data(), _glow_buffer.size()))) {
        _bulk = false;
        _rebuild();
        return;
    }
    _sharp.set_visible_count(sharp_count);
    _glow.set_visible_count(glow_count);
}

void EchoRefireVfx::_after_frame(double) {
    // The sizes are compared once more on the first such frame in the stage, which may switch the
    // bulk path either way.
    if (!_bulk_checked_after_frame && is_in_stage()) {
        _bulk_checked_after_frame = true;
        _bulk = _sizes_match();
    }
    _rebuild();
}

// No rebuild runs on the frame the last play ends, so without this the batches would keep the
// counts of the frame before.
void EchoRefireVfx::_clear_visuals() {
    _sharp.set_visible_count(0);
    _glow.set_visible_count(0);
}

void EchoRefireVfx::draw(eng::DrawList& list) {
    if (_plays.empty()) {
        return;
    }
    // The caller's blend mode is put back at the end, so the additive mode does not leak into what
    // is drawn next.
    const eng::BlendMode blend = list.blend_mode();
    list.set_blend_mode(eng::BlendMode::ADD);
    for (const Play& play : _plays) {
        if (!play.drawn) {
            continue;
        }
        const double p = std::clamp(play.elapsed / play.duration, 0.0, 1.0);
        if (p > 0.52) {
            // The glow swells from p = 0.52 and is full at 0.82, just as the burst glow joins it.
            // At p = 0.67, g is 0.5, which gives size 53 and strength 0.21.
            const double g = std::clamp((p - 0.52) / 0.3, 0.0, 1.0);
            VfxDraw::quad(list, play.target, 32.0 + 42.0 * g, 0.0, VfxDraw::faded(play.color, 0.42 * g),
                          _light_texture);
        }
        if (p >= BURST_PHASE) {
            const double b = (p - BURST_PHASE) / (1.0 - BURST_PHASE);
            VfxDraw::quad(list, play.target, 70.0 + 80.0 * b, 0.0,
                          VfxDraw::faded(play.color, 0.6 * (1.0 - b)), _light_texture);
        }
    }
    if (_sharp.visible_count() > 0) {
        list.draw_instances(_sharp, _sharp_texture);
    }
    if (_glow.visible_count() > 0) {
        list.draw_instances(_glow, _glow_texture);
    }
    list.set_blend_mode(blend);
}

void EchoRefireVfx::_add_debug_metrics(eng::Dictionary& metrics) const {
    // Tells which path is in use now; it turns false after a refused upload.
    metrics.set("bulk_buffer_supported", _bulk);
}

}  // namespace game
