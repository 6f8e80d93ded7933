#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace game {

/// One jagged electric bolt of the legacy lightning effects: a main path from origin to target
/// whose jitter is largest at the middle, short branches off its interior points, and sparks
/// thrown from both ends. The path and branches are rebuilt from fresh random numbers at every
/// flicker; the sparks are made once and fly at constant velocity. Drawn as three passes of the
/// path (glow, middle, core) over its branches, with the sparks as streaks. A value owned by its
/// effect; random numbers come from the global generator.
class LightningBolt {
public:
    /// The colours of one kind of bolt (blue coil, golden relay).
    struct Palette {
        eng::Color glow;
        eng::Color middle;
        eng::Color core;
        eng::Color branch;
        /// Origin sparks: `origin_spark` with chance 0.7, else `origin_spark_alt`.
        eng::Color origin_spark;
        eng::Color origin_spark_alt;
        /// Target sparks: half each.
        eng::Color target_spark;
        eng::Color target_spark_alt;
    };
    struct Spark {
        eng::Vector2 position;
        eng::Vector2 velocity;
        eng::Color color;
        double size = 2.0;
        double age = 0.0;
        double life = 0.2;
    };
    static constexpr int ORIGIN_SPARKS = 12;
    static constexpr int TARGET_SPARKS = 8;
    static constexpr double FLICKER_INTERVAL = 0.04;

    eng::Vector2 origin;
    eng::Vector2 target;
    std::vector<eng::Vector2> path;
    std::vector<std::vector<eng::Vector2>> branches;
    std::vector<Spark> sparks;

    /// max(4, floor(distance / 10)).
    static int segment_count(double distance);

    /// A new bolt between the two points with its sparks; `origin_life` and `target_life` give
    /// each kind of spark's life range in seconds. With `collapse_short`, a bolt of 0.01 px or
    /// less is just its two ends.
    void start(eng::Vector2 from, eng::Vector2 to, const Palette& palette, double origin_life_min,
               double origin_life_max, double target_life_min, double target_life_max, bool collapse_short);
    /// New path and branches between the same ends (the flicker).
    void rebuild_path(bool collapse_short);
    /// Moves the sparks by `delta` and drops those whose life is over.
    void advance_sparks(double delta);
    /// Branches, then the path, then the sparks, all faded by `fade` (0..1).
    void draw(eng::DrawList& list, const Palette& palette, double fade) const;
};

}  // namespace game
