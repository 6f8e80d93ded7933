#pragma once

namespace game {

/// How a floating text's scale moves over its life (FloatingTextLayer).
enum class FloatingTextAnimationStyle {
    POP_RISE,
    PULSE_RISE,
    WAVE_RISE,
    IMPACT,
};

}  // namespace game
