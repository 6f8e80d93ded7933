#pragma once

#include <memory>

namespace game {

class PegItem;

/// One peg's share of a ball's base hit score (see BallBaseScoreShareSource), credited to it.
struct HitScoreShare {
    std::shared_ptr<PegItem> item;
    double value = 0.0;
};

}  // namespace game
