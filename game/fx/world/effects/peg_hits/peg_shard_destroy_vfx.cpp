/*
 * Bursts a peg into a ring of shards while a flash circle widens and fades behind them. It keeps
 * its own clock and playing flag: play_destroy builds the shards and sets both, update moves the
 * shards until the lifetime is over, and draw works only while the flag is set. The circle has no
 * state of its own and follows from the clock alone.
 */
#include "game/fx/world/effects/peg_hits/peg_shard_destroy_vfx.h"

#include <cmath>
#include <numbers>

#include "engine/core/rng.h"
#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_random.h"

namespace game {

PegShardDestroyVfx::PegShardDestroyVfx() : PegVfxEffect("PegShardDestroyVfx") {
    set_update_enabled(false);
}

void PegShardDestroyVfx::play_destroy(eng::Vector2 canvas_position, eng::Vector2 target_global_position,
                                      const eng::Dictionary& config) {
    if (config.has("primary_color")) {
        _first = config.get("primary_color").as_color();
    }
    if (config.has("secondary_color")) {
        _second = config.get("secondary_color").as_color();
    }
    // Shards lean toward what destroyed the peg, so the eye follows the cause.
    eng::Vector2 lean;
    // An unset target leaves the lean at zero, for an even burst. A target within 1 px of the peg
    // does the same, as it gives no reliable direction.
    if (!target_global_position.is_unset()) {
        const eng::Vector2 toward = target_global_position - canvas_position;
        lean = toward.length_squared() > 1.0 ? toward.normalized() * 90.0 : eng::Vector2();
    }
    eng::Rng& rng = VfxRandom::get();
    _shards.clear();
    for (int i = 0; i < SHARD_COUNT; ++i) {
        Shard shard;
        // Ten shards stand 0.628 radians apart, and the jitter of 0.25 is less than half of that,
        // so neighbours cannot swap places before the lean is added. Shard 3 aims at 1.885, give
        // or take 0.25.
        const double angle = 2.0 * std::numbers::pi * i / SHARD_COUNT + rng.randf_range(-0.25, 0.25);
        // The lean of 90 px/s can outweigh a slow shard: one thrown at 80 straight away from the
        // target drifts towards it at 10.
        shard.velocity = eng::Vector2::from_angle(angle) * rng.randf_range(80.0, 190.0) + lean;
        // Uses the final velocity, lean included, so each shard starts 6 px out along its real
        // path.
        shard.position = shard.velocity.normalized() * 6.0;
        shard.rotation = rng.randf_range(0.0, 6.28);
        shard.spin = rng.randf_range(-9.0, 9.0);
        shard.size = rng.randf_range(3.0, 6.5);
        _shards.push_back(shard);
    }
    _clock = 0.0;
    _playing = true;
    set_update_enabled(true);
    request_redraw();
}

void PegShardDestroyVfx::update(double delta) {
    _clock += delta;
    if (_clock >= LIFETIME) {
        // Cleared before the redraw is asked for, so that the final draw leaves nothing on screen.
        _playing = false;
        request_redraw();
        finish();
        return;
    }
    for (Shard& shard : _shards) {
        shard.velocity.y += 420.0 * delta;
        shard.position += shard.velocity * delta;
        shard.rotation += shard.spin * delta;
    }
    request_redraw();
}

void PegShardDestroyVfx::draw(eng::DrawList& list) {
    if (!_playing) {
        return;
    }
    const double t = _clock / LIFETIME;
    const double fade = 1.0 - t;
    // The circle grows from 10 to 44 px while it thins and dims. At t = 0.5 it has a radius of 27,
    // an opacity of 0.15 and a width of 2.
    list.draw_arc({}, 10.0 + 34.0 * t, 0.0, 2.0 * std::numbers::pi, 48,
                  VfxDraw::faded(_first, 0.6 * fade * fade), 3.0 * fade + 0.5);
    for (size_t i = 0; i < _shards.size(); ++i) {
        const eng::Color color = i % 2 == 0 ? _first : _second;
        VfxDraw::quad(list, _shards[i].position, _shards[i].size, _shards[i].rotation,
                      VfxDraw::faded(color, fade));
    }
}

}  // namespace game
