/*
 * Simulates a burst of polygon shards in the node's own space. play clears the previous burst,
 * rolls each shard's heading, speed and outline, and starts the timer last; _advance then moves
 * the shards and bounces them off whatever a ray along their path meets; draw fades them all
 * together near the end of the lifetime. Positions are relative to the node and become global only
 * for the ray cast.
 */
#include "game/fx/world/effects/items/asteroid_shatter_vfx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/draw_list.h"
#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_params.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_ray_caster.h"

namespace game {

namespace {

constexpr double PI = std::numbers::pi;

}  // namespace

AsteroidShatterVfx::AsteroidShatterVfx() : TimedVfx("AsteroidShatterVfx") {}

// Speeds up to 612 give 0.85 and those from 972 give 1.35; the 260 that play assumes without a
// velocity is thus at the floor.
double AsteroidShatterVfx::impact_weight(double speed) {
    return std::clamp(speed / 720.0, 0.85, 1.35);
}

void AsteroidShatterVfx::play(const eng::Dictionary& params) {
    _shards.clear();
    _bounces = 0;
    const eng::Variant direction = params.get("direction");
    eng::Vector2 base(0.0, -1.0);
    // A missing or near-zero direction keeps the upward default, since it holds no usable heading.
    if (direction.is_vector2() && direction.as_vector2().length_squared() > 0.001) {
        base = direction.as_vector2().normalized();
    }
    const double weight = impact_weight(VfxParams::number(params, "velocity", 260.0));
    const double lifetime = VfxParams::number(params, "lifetime", DEFAULT_LIFETIME);
    if (params.get("primary_color").is_color()) {
        _primary = params.get("primary_color").as_color();
    }
    if (params.get("secondary_color").is_color()) {
        _secondary = params.get("secondary_color").as_color();
    }
    _gravity = VfxParams::number(params, "gravity", DEFAULT_GRAVITY);
    const int count =
        std::max<int>(0, static_cast<int>(VfxParams::number(params, "piece_count", DEFAULT_PIECE_COUNT)));
    const double spawn_radius = VfxParams::number(params, "spawn_radius", DEFAULT_SPAWN_RADIUS);
    const double speed_min = VfxParams::number(params, "speed_min", DEFAULT_SPEED_MIN);
    const double speed_max = VfxParams::number(params, "speed_max", DEFAULT_SPEED_MAX);
    eng::Rng& rng = VfxRandom::get();
    for (int i = 0; i < count; ++i) {
        Shard shard;
        // Spreads the shards evenly from -147.6 to 147.6 degrees around the base; the max avoids
        // dividing by zero for a single shard.
        const double fan = eng::lerp(-0.82 * PI, 0.82 * PI, static_cast<double>(i) / std::max(1, count - 1));
        const eng::Vector2 heading = base.rotated(fan + VfxRandom::range(-0.34, 0.34));
        shard.radius = VfxRandom::range(3.2, 6.8);
        shard.position = heading * VfxRandom::range(0.0, spawn_radius);
        shard.velocity = heading * (VfxRandom::range(speed_min, speed_max) * weight);
        shard.rotation = VfxRandom::range(0.0, 2.0 * PI);
        shard.spin = VfxRandom::range(-18.0, 18.0);
        shard.color = _primary.lerp(_secondary, static_cast<float>(rng.randf()));
        const int corners = static_cast<int>(rng.randi_range(3, 5));
        for (int k = 0; k < corners; ++k) {
            const double angle = 2.0 * PI * k / corners + VfxRandom::range(-0.18, 0.18);
            shard.polygon.push_back(eng::Vector2::from_angle(angle) *
                                    (shard.radius * VfxRandom::range(0.62, 1.08)));
        }
        _shards.push_back(std::move(shard));
    }
    _start(lifetime);
}

void AsteroidShatterVfx::_advance(double delta) {
    const VfxRayCaster* board = VfxRayCaster::find_above(this);
    const eng::Vector2 node_at = get_global_position();
    for (Shard& shard : _shards) {
        shard.velocity.y += _gravity * delta;
        const eng::Vector2 to = shard.position + shard.velocity * delta;
        std::optional<eng::RayHit> hit;
        if (board != nullptr) {
            hit = board->cast_vfx_ray(node_at + shard.position, node_at + to, COLLISION_MASK_WORLD);
        }
        if (hit) {
            // Sets the centre one radius off the surface so the next ray starts clear of the hit
            // point; the rest of this step's travel is dropped.
            shard.position = hit->point - node_at + hit->normal * shard.radius;
            const eng::Vector2 n = hit->normal;
            // Mirrors the velocity about the surface, then damps it: (100, 200) on normal (0, -1)
            // becomes (100, -200), then (72, -144).
            eng::Vector2 bounced = (shard.velocity - n * (2.0 * shard.velocity.dot(n))) * BOUNCE_DAMPING;
            // Slow bounces are raised to 42 so shards keep moving; a zero velocity has no
            // direction to scale and leaves along the normal.
            if (bounced.length() < MIN_BOUNCE_SPEED) {
                bounced = bounced.length_squared() > 0.0 ? bounced.normalized() * MIN_BOUNCE_SPEED
                                                         : n * MIN_BOUNCE_SPEED;
            }
            shard.velocity = bounced;
            ++_bounces;
        } else {
            shard.position = to;
        }
        shard.rotation += shard.spin * delta;
    }
}

void AsteroidShatterVfx::draw(eng::DrawList& list) {
    if (!is_playing() || lifetime() <= 0.0) {
        return;
    }
    // For a 0.9 s lifetime the fade starts at 0.522 s and runs 0.378 s, with alpha 0.5 at 0.711 s.
    const double fade_start = FADE_FROM * lifetime();
    const double span = std::max(0.01, lifetime() - fade_start);
    const double alpha =
        elapsed() < fade_start ? 1.0 : std::clamp(1.0 - (elapsed() - fade_start) / span, 0.0, 1.0);
    // Room for five corners, the most play asks for; a larger polygon would write past the end.
    std::array<eng::Vector2, 5> corners{};
    for (const Shard& shard : _shards) {
        for (size_t k = 0; k < shard.polygon.size(); ++k) {
            corners[k] = shard.position + shard.polygon[k].rotated(shard.rotation);
        }
        const std::array<eng::Color, 1> color = {VfxDraw::faded(shard.color, alpha)};
        list.draw_polygon(std::span<const eng::Vector2>(corners.data(), shard.polygon.size()), color);
    }
}

}  // namespace game
