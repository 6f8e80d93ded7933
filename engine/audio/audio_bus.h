#pragma once

#include <string>

namespace eng {

/// One mixer bus: every player routed to it is scaled by its volume, then by the master bus
/// (index 0). A record held by the Mixer; read and changed through the Mixer's bus functions.
struct AudioBus {
    std::string name;
    double volume_db = 0.0;
    bool mute = false;
};

}  // namespace eng
