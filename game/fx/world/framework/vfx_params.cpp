/*
 * Reads typed values out of an effect's params by checking the type of the entry before converting
 * it, so a wrong type gives the caller's fallback instead of a conversion.
 */
#include "game/fx/world/framework/vfx_params.h"

namespace game {

eng::Vector2 VfxParams::point(const eng::Dictionary& params, const char* key, eng::Vector2 fallback) {
    const eng::Variant value = params.get(key);
    return value.is_vector2() ? value.as_vector2() : fallback;
}

double VfxParams::number(const eng::Dictionary& params, const char* key, double fallback) {
    const eng::Variant value = params.get(key);
    return value.is_number() ? value.as_float() : fallback;
}

}  // namespace game
