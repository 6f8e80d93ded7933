/*
 * Builds impact animation settings from loosely typed data, starting from the defaults and
 * replacing only what the data supplies, so null data yields plain defaults.
 */
#include "game/board/actors/peg_impact_animation_config.h"

namespace game {

PegImpactAnimationConfig PegImpactAnimationConfig::from_dictionary(const eng::Dictionary* data) {
    PegImpactAnimationConfig c;
    if (data == nullptr) {
        return c;
    }
    const eng::Variant style = data->get("style");
    // The style may be a number or a name. A name outside the three below keeps the default style.
    if (style.is_number()) {
        const int64_t s = style.as_int();
        // Checked before the cast, so 4 or -1 keeps the default instead of becoming an enum value
        // outside the accepted range.
        if (s >= 0 && s <= 3) {
            c.style = static_cast<Style>(s);
        }
    } else if (style.is_string()) {
        const std::string s = style.as_string();
        if (s == "HARD_KNOCKBACK")
            c.style = Style::HARD_KNOCKBACK;
        else if (s == "SPRING")
            c.style = Style::SPRING;
        else if (s == "NONE")
            c.style = Style::NONE;
    }
    // Leaves the field at its default when the key holds no number, so a string there is ignored.
    auto number = [&](const char* key, double& out) {
        const eng::Variant v = data->get(key);
        if (v.is_number())
            out = v.as_float();
    };
    number("min_distance", c.min_distance);
    number("max_distance", c.max_distance);
    number("recover_speed", c.recover_speed);
    if (data->has("vertical_hit_scale"))
        c.vertical_hit_scale = data->get("vertical_hit_scale").as_vector2();
    if (data->has("horizontal_hit_scale"))
        c.horizontal_hit_scale = data->get("horizontal_hit_scale").as_vector2();
    if (data->has("flash_color"))
        c.flash_color = data->get("flash_color").as_color();
    return c;
}

}  // namespace game
