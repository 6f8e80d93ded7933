#pragma once

#include <vector>

#include "engine/core/rng.h"
#include "game/items/item.h"

namespace game {

class ItemsDatabase;

/// The balls offered at the start of a run: the standard ball, then random common balls up to
/// the run's ball slots. Stateless; the balls are not yet in the run.
class StartBallRoll {
public:
    static constexpr const char* GUARANTEED_START_BALL_CATALOG_ID = "ball.standard";

    StartBallRoll() = delete;

    /// Empty (with an error in the log) when the standard ball is missing. GameState passes the
    /// "start_balls" stream.
    static std::vector<ItemRef> roll(ItemsDatabase& database, eng::Rng* rng);
};

}  // namespace game
