/*
 * Scatters square chips to both sides of the hit direction, then lets them fall and fade. The look
 * supplies the count, speeds, colours and start distance, and play_hit turns these into chips with
 * their own motion. Only lifetime and gravity are kept from the look for later frames, where
 * stepping moves the chips and drawing fades them all together by the clock.
 */
#include "game/fx/world/effects/peg_hits/peg_mineral_chip_burst.h"

#include <algorithm>
#include <numbers>

#include "engine/core/rng.h"
#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_random.h"

namespace game {

PegMineralChipBurst::PegMineralChipBurst() : PegHitVfxBase("PegMineralChipBurst", DEFAULT_CONFIG) {}

double PegMineralChipBurst::impact_weight(double velocity) {
    // Full effect at the limits comes at 525 and 875; a speed of 700 leaves the config's speeds
    // unchanged.
    return std::clamp(velocity / 700.0, 0.75, 1.25);
}

void PegMineralChipBurst::play_hit(eng::Vector2 direction, double velocity, const eng::Dictionary& config) {
    const std::optional<PegHitVfxConfig> look = _pick_config(config);
    if (!look) {
        return;
    }
    // Without a usable direction the chips go up, as y grows downwards.
    const eng::Vector2 hit =
        direction.length_squared() > 0.001 ? direction.normalized() : eng::Vector2(0.0, -1.0);
    const double weight = impact_weight(velocity);
    eng::Rng& rng = VfxRandom::get();
    _chips.clear();
    for (int i = 0; i < look->piece_count; ++i) {
        // Even chips turn one way and odd ones the other, by 0.18 to 0.92 radians (about 10 to 53
        // degrees). This leaves a gap along the hit direction itself, and the two sides never
        // differ by more than one chip.
        const double side = i % 2 == 0 ? -1.0 : 1.0;
        const eng::Vector2 dir = hit.rotated(rng.randf_range(0.18, 0.92) * side);
        const double speed = rng.randf_range(look->speed_min, look->speed_max) * weight;
        Chip chip;
        chip.color = look->primary_color.lerp(look->secondary_color, static_cast<float>(rng.randf()));
        // All chips leave from one point, spawn_radius px from the centre along the hit, and
        // separate only by their velocities.
        chip.position = hit * look->spawn_radius;
        chip.velocity = dir * speed + eng::Vector2(0.0, rng.randf_range(-28.0, 12.0));
        chip.rotation = rng.randf_range(0.0, 2.0 * std::numbers::pi);
        chip.spin = rng.randf_range(-10.0, 10.0);
        chip.side = rng.randf_range(2.2, 4.8);
        _chips.push_back(chip);
    }
    _lifetime = look->lifetime;
    _gravity = look->gravity;
    _start(std::max(_lifetime, 0.0));
}

void PegMineralChipBurst::_step(double delta) {
    for (Chip& chip : _chips) {
        chip.velocity.y += _gravity * delta;
        chip.position += chip.velocity * delta;
        chip.rotation += chip.spin * delta;
    }
}

void PegMineralChipBurst::draw(eng::DrawList& list) {
    // A lifetime of 0 (or less) is a config that asks for no chips at all, not a division.
    if (_lifetime <= 0.0 || _clock >= _end_time) {
        return;
    }
    // Falls in a straight line: 0.21 s into a lifetime of 0.42 s gives 0.5.
    const double alpha = std::clamp(1.0 - _clock / _lifetime, 0.0, 1.0);
    for (const Chip& chip : _chips) {
        VfxDraw::quad(list, chip.position, chip.side, chip.rotation, VfxDraw::faded(chip.color, alpha));
    }
}

}  // namespace game
