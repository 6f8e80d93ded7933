#pragma once

namespace eng {
class Mixer;
}

namespace game {

/// Makes sure the mixer has the bus every game sound plays on. Stateless: called by the sound
/// players when they become ready and by the settings panel before it sets the bus's volume.
class AudioBusSetup {
public:
    static constexpr const char* SFX_BUS_NAME = "SFX";

    /// The index of the bus "SFX" in `mixer`, adding it at the end of the bus list (default
    /// settings) when missing. Later calls return the same index.
    static int ensure_sfx_bus(eng::Mixer& mixer);
    /// The same on the process's shared mixer; -1 (and one warning) when there is none.
    static int ensure_sfx_bus();
};

}  // namespace game
