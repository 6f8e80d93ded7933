/*
 * Converts a peg hit look between a content dictionary and a typed record, limiting numbers on the
 * way in. Reading starts from a default record and overwrites a field only when its key holds
 * something usable. Writing uses the same keys and applies no limits, so values set out of range
 * by hand are corrected only when read back.
 */
#include "game/fx/world/effects/peg_hits/peg_hit_vfx_config.h"

#include <algorithm>

namespace game {

namespace {

// Turns a negative number into 0, while a missing or non-numeric value gives the fallback as it
// is.
double read_length(const eng::Dictionary& data, const char* key, double fallback) {
    const eng::Variant value = data.get(key);
    return value.is_number() ? std::max(value.as_float(), 0.0) : fallback;
}

}  // namespace

PegHitVfxConfig PegHitVfxConfig::from_dictionary(const eng::Dictionary& data) {
    PegHitVfxConfig config;
    if (const eng::Variant scene = data.get("vfx_scene"); scene.is_string()) {
        config.vfx_scene = scene.as_string();
    }
    if (const eng::Variant texture = data.get("effect_texture"); texture.is_string()) {
        config.effect_texture = texture.as_string();
    }
    if (data.has("primary_color")) {
        config.primary_color = data.get("primary_color").as_color();
    }
    if (data.has("secondary_color")) {
        config.secondary_color = data.get("secondary_color").as_color();
    }
    if (const eng::Variant count = data.get("piece_count"); count.is_number()) {
        // Clamped as a 64-bit value before the cast, so a count of 5000000000 becomes 32 instead
        // of being cut down to an arbitrary int.
        config.piece_count = static_cast<int>(std::clamp<int64_t>(count.as_int(), 1, 32));
    }
    config.spawn_radius = read_length(data, "spawn_radius", config.spawn_radius);
    config.speed_min = read_length(data, "speed_min", config.speed_min);
    // Needs speed_min to be read first, since it raises the upper speed to the lower one. With
    // speed_min 150 and no speed_max, the default 118 becomes 150, which keeps the range in order
    // for random picks.
    config.speed_max = std::max(read_length(data, "speed_max", config.speed_max), config.speed_min);
    config.gravity = read_length(data, "gravity", config.gravity);
    config.lifetime = read_length(data, "lifetime", config.lifetime);
    config.max_radius = read_length(data, "max_radius", config.max_radius);
    config.contract_radius = read_length(data, "contract_radius", config.contract_radius);
    config.ring_width = read_length(data, "ring_width", config.ring_width);
    config.ring_stagger = read_length(data, "ring_stagger", config.ring_stagger);
    config.glow_alpha = std::min(read_length(data, "glow_alpha", config.glow_alpha), 1.0);
    // Does not go through read_length because the sign matters here: a negative speed spins the
    // other way, and read_length would turn it into 0.
    if (const eng::Variant spin = data.get("spin_speed"); spin.is_number()) {
        config.spin_speed = std::clamp(spin.as_float(), -12.0, 12.0);
    }
    // Kept to 0..2, the lower limit coming from read_length.
    config.swirl_strength = std::min(read_length(data, "swirl_strength", config.swirl_strength), 2.0);
    return config;
}

eng::Dictionary PegHitVfxConfig::to_dictionary() const {
    eng::Dictionary data;
    data["vfx_scene"] = vfx_scene;
    data["effect_texture"] = effect_texture;
    data["primary_color"] = primary_color;
    data["secondary_color"] = secondary_color;
    data["piece_count"] = static_cast<int64_t>(piece_count);
    data["spawn_radius"] = spawn_radius;
    data["speed_min"] = speed_min;
    data["speed_max"] = speed_max;
    data["gravity"] = gravity;
    data["lifetime"] = lifetime;
    data["max_radius"] = max_radius;
    data["contract_radius"] = contract_radius;
    data["ring_width"] = ring_width;
    data["ring_stagger"] = ring_stagger;
    data["glow_alpha"] = glow_alpha;
    data["spin_speed"] = spin_speed;
    data["swirl_strength"] = swirl_strength;
    return data;
}

}  // namespace game
