#pragma once

#include "engine/core/rng.h"

namespace game {

/// The board effects' own random numbers. Effects never draw from the global generator: a test
/// seed makes that one replay a scenario, and a spark more or less must not move a ball or a
/// roll. Seeded once from the machine's entropy. Main thread only.
class VfxRandom {
public:
    static eng::Rng& get();
    /// A number uniform in `lo`..`hi` from that generator.
    static double range(double lo, double hi) { return get().randf_range(lo, hi); }
};

}  // namespace game
