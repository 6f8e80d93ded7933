#pragma once

#include "engine/platform/haptics.h"

namespace eng {

/// Haptics that do nothing: headless runs and devices without rumble.
class NullHaptics : public Haptics {
public:
    void vibrate(int duration_ms, double strength = 1.0) override {}
    bool is_available() const override { return false; }
};

}  // namespace eng
