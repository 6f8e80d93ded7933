/*
 * Looks the effects bus up by name and appends it if missing, so repeated calls add no second one.
 */
#include "game/core/audio_bus_setup.h"

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace game {

int AudioBusSetup::ensure_sfx_bus(eng::Mixer& mixer) {
    const int existing = mixer.bus_index(SFX_BUS_NAME);
    if (existing >= 0) {
        return existing;
    }
    // The count before adding is the new last index: with 2 buses, 2.
    const int index = mixer.bus_count();
    mixer.add_bus(index);
    mixer.set_bus_name(index, SFX_BUS_NAME);
    return index;
}

int AudioBusSetup::ensure_sfx_bus() {
    eng::Mixer* mixer = eng::Mixer::shared();
    if (mixer == nullptr) {
        eng::Log::warning("AudioBusSetup", "no mixer, the SFX bus cannot be made");
        return -1;
    }
    return ensure_sfx_bus(*mixer);
}

}  // namespace game
