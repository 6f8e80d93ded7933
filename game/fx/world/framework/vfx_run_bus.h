#pragma once

namespace game {

class GameEventBus;
class VfxEffect;

/// Where a board effect finds the run's event bus for its screen shakes and sounds: the context
/// its pool injected, else the context of the world effect layer it plays under. Null for a
/// layer without a run (the home screen's prewarm), so a prewarm sample shakes nothing.
class VfxRunBus {
public:
    static GameEventBus* of(const VfxEffect& effect);
    /// Asks the run for a screen shake; nothing without a run.
    static void shake(const VfxEffect& effect, double amplitude, double duration);
};

}  // namespace game
