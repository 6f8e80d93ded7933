#pragma once

#include "engine/platform/haptics.h"

struct _SDL_Haptic;

namespace eng {

/// Rumble through SDL's haptic subsystem on the first device that supports it; a no-op when
/// there is none. Owned by the App; opened after SDL_Init, closed before SDL_Quit.
class SdlHaptics : public Haptics {
public:
    SdlHaptics() = default;
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    /// Looks for a rumble device; false (and a no-op backend) when none is found.
    bool open();
    void close();

    void vibrate(int duration_ms, double strength = 1.0) override;
    bool is_available() const override { return _device != nullptr; }

private:
    _SDL_Haptic* _device = nullptr;
};

}  // namespace eng
