/*
 * Stores each vibrate call as given, without clamping strength or dropping zero durations, so
 * tests see exactly what the game asked for.
 */
#pragma once

#include <vector>

#include "engine/platform/haptics.h"

namespace eng {

/// Haptics that remember every pulse, for tests.
class RecordingHaptics : public Haptics {
public:
    struct Pulse {
        int duration_ms = 0;
        double strength = 0.0;
        // Memberwise, so strengths must match exactly, with no tolerance.
        bool operator==(const Pulse&) const = default;
    };

    void vibrate(int duration_ms, double strength = 1.0) override {
        pulses.push_back({duration_ms, strength});
    }
    bool is_available() const override { return true; }

    std::vector<Pulse> pulses;
};

}  // namespace eng
