#pragma once

#include <cstdint>
#include <memory>

namespace game {

class BallItem;

/// The pieces a ball splits into: each gets its share of the ball's score, multiplier and
/// damage, no rules or rule state (a piece never splits again) and no chance scale; and the fan
/// of directions the pieces fly off in.
class SplitShare {
public:
    SplitShare() = delete;

    /// Turns `piece` (a fresh clone) into a piece of `ratio` of the given values.
    static void apply(BallItem& piece, double score, double multiplier, double damage, double ratio);
    /// The turn of piece `index` of `count`: spread evenly over `spread` radians around the
    /// flight direction, or one random turn within `single_spread` / 2 either way for one piece
    /// (a draw of the global generator).
    static double fan_angle(int64_t index, int64_t count, double spread, double single_spread);
};

}  // namespace game
