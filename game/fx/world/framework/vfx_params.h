#pragma once

#include "engine/core/dictionary.h"
#include "engine/core/math.h"

namespace game {

/// How the board effects read their request params: a missing or mistyped entry is the effect's
/// own fallback, never an error. Stateless.
class VfxParams {
public:
    /// The 2D point under `key`, else `fallback`.
    static eng::Vector2 point(const eng::Dictionary& params, const char* key, eng::Vector2 fallback = {});
    /// The number (integer or float) under `key`, else `fallback`.
    static double number(const eng::Dictionary& params, const char* key, double fallback);
};

}  // namespace game
