#pragma once

#include <memory>

namespace game {

class RunCatalog;
class AddScoreCommand;
class BallItem;
class GameplayAction;
class StatModifierRegistry;

/// The speed score of a landing: a ball with "speed_score_layers" scores its base score times its
/// speed over SPEED_SCORE_PER_MULTIPLIER for every layer, added after the bucket's own score and
/// outside the bucket's expression. Each layer's share is attributed to the item that granted it
/// (a flat-add modifier on the ball or in the run's registry); layers nobody explains are the
/// ball's own. The resolver asks once per resolved landing and commits what it gets. Stateless.
class SpeedScoreSettlement {
public:
    static constexpr double SPEED_SCORE_PER_MULTIPLIER = 250.0;

    /// The score command of `landing` (a "bucket_land" action whose ball item is `ball_item`),
    /// with one attribution entry per layer source; null when it scores nothing. `stats` and
    /// `catalog` (used to name the sources) may be null.
    static std::shared_ptr<AddScoreCommand> settle(const GameplayAction& landing,
                                                   const std::shared_ptr<BallItem>& ball_item,
                                                   const StatModifierRegistry* stats, RunCatalog* catalog);
};

}  // namespace game
