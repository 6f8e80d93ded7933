#pragma once

#include <memory>

#include "engine/audio/sound.h"

namespace game {

/// One sound variant of a board sound kind: the sound and the range it is played in. Held by
/// value in the variant lists of BrimwoldSfxPlayer; the sound is shared with the mixer's cache.
struct BrimwoldSfxVariant {
    std::shared_ptr<const eng::Sound> stream;
    /// Authors keep it within -30..12 dB.
    double volume_db = -12.0;
    /// Pitch factors, within 0.25..2.
    double pitch_min = 0.95;
    double pitch_max = 1.0;
};

}  // namespace game
