/*
 * Holds at most one open SDL haptic device, and a null `_device` means that rumble is off. Opening
 * closes the old device first, so it can be repeated to search again.
 */
#include "engine/platform/sdl_haptics.h"

#include <algorithm>

#include <SDL2/SDL.h>
#include <SDL2/SDL_haptic.h>

namespace eng {

SdlHaptics::~SdlHaptics() {
    close();
}

bool SdlHaptics::open() {
    close();
    // The subsystem is started only if nobody has done so yet.
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0 && SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        return false;
    }
    const int count = SDL_NumHaptics();
    for (int i = 0; i < count; ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (device == nullptr) {
            continue;
        }
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
            _device = device;
            return true;
        }
        // A device that cannot rumble is closed before the next is tried, so it does not leak.
        SDL_HapticClose(device);
    }
    return false;
}

void SdlHaptics::close() {
    if (_device != nullptr) {
        SDL_HapticClose(_device);
        _device = nullptr;
    }
}

void SdlHaptics::vibrate(int duration_ms, double strength) {
    if (_device == nullptr || duration_ms <= 0) {
        return;
    }
    SDL_HapticRumblePlay(_device, static_cast<float>(std::clamp(strength, 0.0, 1.0)),
                         static_cast<Uint32>(duration_ms));
}

}  // namespace eng
