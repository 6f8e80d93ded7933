#pragma once

#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"

namespace game {

/// The look of one peg hit effect, read from the "hit_vfx_config" record of a peg definition
/// (content under content/fx/). `vfx_scene` names the effect scene and keys the peg effect
/// factory's pool; the other fields are read by the hit effects themselves. A value type.
class PegHitVfxConfig {
public:
    std::string vfx_scene;
    std::string effect_texture;
    eng::Color primary_color{1.0, 1.0, 1.0, 1.0};
    eng::Color secondary_color{1.0, 1.0, 1.0, 1.0};
    int piece_count = 8;
    double spawn_radius = 15.0;
    double speed_min = 52.0;
    double speed_max = 118.0;
    double gravity = 360.0;
    double lifetime = 0.42;
    double max_radius = 54.0;
    double contract_radius = 18.0;
    double ring_width = 2.4;
    double ring_stagger = 0.12;
    double glow_alpha = 0.28;
    double spin_speed = 4.0;
    double swirl_strength = 0.45;

    /// Missing or mistyped fields keep their defaults; `piece_count` is kept to 1..32 and the
    /// lengths, speeds and times to at least 0, so a slip in content cannot make a negative
    /// particle count or a backwards life.
    static PegHitVfxConfig from_dictionary(const eng::Dictionary& data);
    eng::Dictionary to_dictionary() const;
};

}  // namespace game
