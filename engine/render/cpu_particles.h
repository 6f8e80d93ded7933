#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/render/curve.h"
#include "engine/render/draw_command.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace eng {

class DrawList;

enum class EmissionShape {
    POINT,
    DISC,  // anywhere inside `emission_radius`
    RING,  // between `emission_ring_inner_radius` and `emission_radius`
    RECT,  // inside +-`emission_rect_extents`
};

/// A CPU particle system: emission shapes, direction and spread, speed, gravity, damping, spin, a
/// colour ramp and a size curve over each particle's life, drawn as textured quads in one
/// command. A value owned by the node that shows it; the node calls `update` every frame and
/// `draw` from its own draw. Particles live in the space of the transform handed to `update`:
/// pass the node's global transform for world-space trails (and draw with the list's transform
/// reset to the layer's), or the identity for particles that move with the node.
class CpuParticles {
public:
    struct Settings {
        int amount = 16;             // particles alive at most; one cycle emits this many
        double lifetime = 1.0;       // seconds
        bool one_shot = false;       // one cycle, then `is_finished`
        double explosiveness = 0.0;  // 0 spreads a cycle's births over the lifetime, 1 births all at once
        EmissionShape shape = EmissionShape::POINT;
        double emission_radius = 0.0;
        double emission_ring_inner_radius = 0.0;
        Vector2 emission_rect_extents;
        Vector2 direction{1.0, 0.0};
        double spread_degrees = 45.0;  // half-angle around `direction`
        double speed_min = 0.0;
        double speed_max = 0.0;
        Vector2 gravity{0.0, 0.0};  // px/s^2
        double damping_min = 0.0;   // px/s lost per second
        double damping_max = 0.0;
        double angular_velocity_min = 0.0;  // degrees per second
        double angular_velocity_max = 0.0;
        double scale_min = 1.0;
        double scale_max = 1.0;
        Curve scale_curve;            // over life; empty is 1
        Gradient color_ramp;          // over life; empty is white
        Color color;                  // times the ramp
        Vector2 quad_size{8.0, 8.0};  // of a scale-1 particle; the texture is stretched over it
        BlendMode blend = BlendMode::NORMAL;
        /// Drawn through this shader material when set (the glow sparks); null draws plain quads.
        /// Shared, never copied: every emitter given the same material batches together.
        MaterialRef material;
    };

    explicit CpuParticles(uint64_t seed = 1);

    Settings& settings() { return _settings; }
    const Settings& settings() const { return _settings; }

    /// Starts a new cycle from empty.
    void restart();
    /// Stops or resumes emission; particles alive keep going.
    void set_emitting(bool emitting);
    bool is_emitting() const { return _emitting; }
    /// A one-shot system that has emitted its cycle and whose particles have all died.
    bool is_finished() const { return _finished; }

    /// Advances `delta` seconds; births spawn at `emitter` applied to the emission shape and fly in
    /// `direction` rotated by the emitter's rotation.
    void update(double delta, const Transform& emitter = Transform());
    /// Records every live particle as one quad of `texture` (null: plain squares), with the
    /// system's blend and material; the list's blend mode and material are restored afterwards.
    void draw(DrawList& list, const TextureRef& texture) const;

    int active_count() const { return static_cast<int>(_particles.size()); }

    struct Particle {
        Vector2 position;
        Vector2 velocity;
        double age = 0.0;
        double life = 1.0;
        double rotation = 0.0;
        double spin = 0.0;  // radians per second
        double damping = 0.0;
        double scale = 1.0;
    };
    const std::vector<Particle>& particles() const { return _particles; }

private:
    void spawn(const Transform& emitter);

    Settings _settings;
    Rng _rng;
    std::vector<Particle> _particles;
    bool _emitting = true;
    bool _finished = false;
    double _cycle_time = 0.0;
    int _emitted_in_cycle = 0;
};

}  // namespace eng
