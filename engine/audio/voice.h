#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/sound.h"

namespace eng {

/// What the audio thread needs to play one AudioPlayer: the Mixer keeps one per player slot and
/// changes it only under its lock. Internal to the mixer and its players.
struct Voice {
    std::shared_ptr<const Sound> sound;
    std::string bus_name;
    int bus_index = 0;  // resolved from bus_name on the main thread; 0 (master) when missing
    float gain = 1.0f;  // linear, from the player's volume in dB
    double pitch = 1.0;
    double position = 0.0;  // in source frames
    uint64_t serial = 0;    // bumped at every play(), so a stale "finished" is recognised
    bool playing = false;
    bool in_use = false;  // the slot belongs to a live player
};

}  // namespace eng
