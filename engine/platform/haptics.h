#pragma once

namespace eng {

/// Vibration of the device. The App owns one (SDL rumble when a device has it, otherwise the
/// null one) and hands it to whoever asks for pulses; tests use RecordingHaptics.
class Haptics {
public:
    virtual ~Haptics() = default;
    /// One pulse of `duration_ms` milliseconds at `strength` 0..1. Never fails loudly.
    virtual void vibrate(int duration_ms, double strength = 1.0) = 0;
    /// Whether pulses reach a real device.
    virtual bool is_available() const = 0;
};

}  // namespace eng
