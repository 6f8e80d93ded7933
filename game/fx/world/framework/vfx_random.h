#pragma once

#include <cstdint>

#include "engine/core/rng.h"

namespace game {

/// The board effects' own random numbers. Effects never draw from the global generator: a test
/// seed makes that one replay a scenario, and a spark more or less must not move a ball or a
/// roll. Seeded from the machine's entropy, and anew at the start of every seeded run
/// (`seed_for_run`). Main thread only.
class VfxRandom {
public:
    static eng::Rng& get();
    /// A number uniform in `lo`..`hi` from that generator.
    static double range(double lo, double hi) { return get().randf_range(lo, hi); }
    /// Restarts the stream from a run's test seed. An effect's length follows its numbers (shards
    /// that home in, a random lifetime), and the game waits for some effects and draws from the
    /// global generator around others, so a seeded run replays exactly only when its effects do.
    /// The stream stays apart from the global one seeded with the same number.
    static void seed_for_run(uint64_t test_seed);
};

}  // namespace game
