#pragma once

#include "engine/core/dictionary.h"
#include "engine/core/math.h"

namespace game {

/// How a peg's picture is knocked by a hit. Read from a peg item's `impact_animation_config`
/// content dictionary (keys as the field names; "style" an int or one of "SOFT_JELLY",
/// "HARD_KNOCKBACK", "SPRING", "NONE"); missing keys keep the soft-jelly defaults. A value.
struct PegImpactAnimationConfig {
    enum class Style { SOFT_JELLY = 0, HARD_KNOCKBACK = 1, SPRING = 2, NONE = 3 };

    Style style = Style::SOFT_JELLY;
    double min_distance = 4.0;
    double max_distance = 8.0;
    eng::Vector2 vertical_hit_scale{1.18, 0.82};
    eng::Vector2 horizontal_hit_scale{0.88, 1.12};
    eng::Color flash_color{1.8f, 1.8f, 1.8f, 1.0f};
    double recover_speed = 18.0;

    static PegImpactAnimationConfig from_dictionary(const eng::Dictionary* data);
};

}  // namespace game
