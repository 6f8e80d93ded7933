/*
 * Simulates particles on the CPU and draws them as one batch of quads. Each update first ages and
 * moves the living, then works out how many births the current cycle owes and spawns them, and
 * last decides whether a one-shot system is finished. The emitter's transform is applied only at
 * birth, so particles already in flight do not follow a moving emitter. Drawing changes no
 * particle state.
 */
#include "engine/render/cpu_particles.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"

namespace eng {

CpuParticles::CpuParticles(uint64_t seed) : _rng(seed) {}

void CpuParticles::restart() {
    // Drops the living particles at once, but the random generator runs on, so a restarted effect
    // does not repeat the same pattern.
    _particles.clear();
    _cycle_time = 0.0;
    _emitted_in_cycle = 0;
    _emitting = true;
    _finished = false;
}

void CpuParticles::set_emitting(bool emitting) {
    // Only the change from off to on begins a new cycle; setting true again leaves the running one
    // alone. Living particles are kept either way.
    if (emitting && !_emitting) {
        _cycle_time = 0.0;
        _emitted_in_cycle = 0;
        _finished = false;
    }
    _emitting = emitting;
}

// The random draws happen in a fixed order, so reordering them changes what a given seed produces.
void CpuParticles::spawn(const Transform& emitter) {
    const Settings& s = _settings;
    Vector2 local;
    switch (s.shape) {
        case EmissionShape::POINT:
            break;
        case EmissionShape::DISC: {
            // sqrt keeps the density even over the disc instead of crowding the centre.
            const double r = s.emission_radius * std::sqrt(_rng.randf());
            local = Vector2::from_angle(_rng.randf_range(0.0, TAU)) * r;
            break;
        }
        case EmissionShape::RING: {
            const double inner = std::clamp(s.emission_ring_inner_radius, 0.0, s.emission_radius);
            // Drawing the squared radius evenly gives equal density over the ring: for radii 3 and
            // 5 the middle draw is 17, which gives about 4.12 rather than 4.
            const double r =
                std::sqrt(_rng.randf_range(inner * inner, s.emission_radius * s.emission_radius));
            local = Vector2::from_angle(_rng.randf_range(0.0, TAU)) * r;
            break;
        }
        case EmissionShape::RECT:
            local = Vector2(_rng.randf_range(-s.emission_rect_extents.x, s.emission_rect_extents.x),
                            _rng.randf_range(-s.emission_rect_extents.y, s.emission_rect_extents.y));
            break;
    }
    Particle p;
    p.position = emitter.xform(local);
    const double spread = deg_to_rad(s.spread_degrees);
    const double angle = s.direction.angle() + _rng.randf_range(-spread, spread);
    // Normalised so that the emitter's scale can turn the direction but not change the speed.
    const Vector2 dir = emitter.basis_xform(Vector2::from_angle(angle)).normalized();
    p.velocity = dir * _rng.randf_range(s.speed_min, s.speed_max);
    // The floor keeps `age / life` in `draw` from dividing by zero.
    p.life = std::max(1e-3, s.lifetime);
    p.spin = deg_to_rad(_rng.randf_range(s.angular_velocity_min, s.angular_velocity_max));
    p.damping = _rng.randf_range(s.damping_min, s.damping_max);
    p.scale = _rng.randf_range(s.scale_min, s.scale_max);
    p.rotation = 0.0;
    _particles.push_back(p);
}

void CpuParticles::update(double delta, const Transform& emitter) {
    if (delta < 0.0) {
        return;
    }
    const Settings& s = _settings;
    // Age and move the living; the dead are swapped out in place.
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += delta;
        if (p.age >= p.life) {
            // The last particle takes this place and `i` stays put, so that one is still updated
            // in this pass. The order of particles, and so their drawing order, is not kept.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity += s.gravity * delta;
        if (p.damping > 0.0) {
            const double speed = p.velocity.length();
            // Damping takes off speed, not a fraction: 100 with damping 50 over 0.1 s becomes 95.
            // Stopping at 0 keeps it from reversing the motion.
            const double slowed = std::max(0.0, speed - p.damping * delta);
            p.velocity = speed > 0.0 ? p.velocity * (slowed / speed) : p.velocity;
        }
        // Uses the velocity just changed by gravity and damping, so swapping these steps would
        // alter every path.
        p.position += p.velocity * delta;
        p.rotation += p.spin * delta;
        ++i;
    }
    const int amount = std::max(0, s.amount);
    if (_emitting && amount > 0) {
        _cycle_time += delta;
        const double lifetime = std::max(1e-3, s.lifetime);
        // Births of a cycle are spread over (1 - explosiveness) of the lifetime.
        const double window = lifetime * (1.0 - std::clamp(s.explosiveness, 0.0, 1.0));
        // Total births owed since the cycle began, not just for this step. With lifetime 2,
        // explosiveness 0.5 and amount 8 the window is 1 s, so 2 are due at 0.25 s. Full
        // explosiveness leaves no window and everything is due at once. The tiny addition keeps a
        // product that lands just under a whole number from losing a birth.
        const int due =
            window <= 0.0
                ? amount
                : std::min(amount, static_cast<int>(std::floor(_cycle_time / window * amount + 1e-9)));
        // A birth due while the system is full is skipped, not owed later.
        for (; _emitted_in_cycle < due; ++_emitted_in_cycle) {
            if (static_cast<int>(_particles.size()) < amount) {
                spawn(emitter);
            }
        }
        // A one-shot system stops as soon as its last birth is counted, even if that birth was
        // skipped.
        if (s.one_shot && _emitted_in_cycle >= amount) {
            _emitting = false;
        } else if (_cycle_time >= lifetime) {
            // Subtracting rather than zeroing carries the overshoot into the next cycle, which
            // keeps the rate steady at uneven frame times.
            _cycle_time -= lifetime;
            _emitted_in_cycle = 0;
        }
    }
    // Waits for the last particle to die, so an owner that removes the effect on this flag does
    // not cut it short.
    if (s.one_shot && !_emitting && _particles.empty()) {
        _finished = true;
    }
}

void CpuParticles::draw(DrawList& list, const TextureRef& texture) const {
    if (_particles.empty()) {
        return;
    }
    // The list's blend mode and material are shared with whatever draws next, so both are put back
    // at the end.
    const BlendMode previous = list.blend_mode();
    const MaterialRef previous_material = list.material();
    list.set_blend_mode(_settings.blend);
    if (_settings.material != nullptr) {
        list.set_material(_settings.material);
    }
    const Transform saved = list.transform();
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(_particles.size() * 4);
    indices.reserve(_particles.size() * 6);
    const float textured = texture ? 1.0f : 0.0f;
    for (const Particle& p : _particles) {
        // Runs from birth towards 1, since `update` removes a particle once its age reaches its
        // life.
        const double t = p.age / p.life;
        const double scale = p.scale * _settings.scale_curve.sample(t);
        const Color c = _settings.color * _settings.color_ramp.sample(t);
        const Vector2 half = _settings.quad_size * (0.5 * scale);
        // Half-edge vectors of the rotated quad: unrotated with half size 5, the corners lie 5
        // either side of the position on both axes.
        const Vector2 ax = Vector2::from_angle(p.rotation) * half.x;
        const Vector2 ay = Vector2::from_angle(p.rotation + PI / 2) * half.y;
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        const Vector2 corners[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                    p.position - ax + ay};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            vertices.push_back(DrawVertex{static_cast<float>(corners[k].x),
                                          static_cast<float>(corners[k].y),
                                          uvs[k][0],
                                          uvs[k][1],
                                          c.r,
                                          c.g,
                                          c.b,
                                          c.a,
                                          textured,
                                          {}});
        }
        // Two triangles that share the diagonal from corner 0 to corner 2; `base` shifts them to
        // this particle's four vertices.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    list.draw_triangles(vertices, indices, texture);
    list.set_transform(saved);
    list.set_blend_mode(previous);
    list.set_material(previous_material);
}

}  // namespace eng
