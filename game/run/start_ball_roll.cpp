/*
 * Builds a run's opening balls: a clone of one fixed template comes first, then random common
 * balls until the run's slot count is reached. A missing template gives an empty list, while an
 * empty common pool ends the filling early and keeps what is already there.
 */
#include "game/run/start_ball_roll.h"

#include "engine/core/log.h"
#include "game/items/ball_item.h"
#include "game/items/run_state.h"
#include "game/run/items_database.h"

namespace game {

std::vector<ItemRef> StartBallRoll::roll(ItemsDatabase& database, eng::Rng* rng) {
    std::vector<ItemRef> balls;
    const std::shared_ptr<BallItem> guaranteed =
        database.get_ball_template_by_catalog_id(GUARANTEED_START_BALL_CATALOG_ID);
    if (!guaranteed) {
        eng::Log::error("StartBallRoll",
                        std::string("StartBallRoll.roll: guaranteed start ball template not found: ") +
                            GUARANTEED_START_BALL_CATALOG_ID);
        return balls;
    }
    balls.push_back(guaranteed->clone_item());
    // Without a run state this is 0, so the loop is skipped and just the guaranteed ball returns;
    // with 3 slots two more are drawn.
    const int64_t slots = database.run_state != nullptr ? database.run_state->balls_per_run() : 0;
    while (static_cast<int64_t>(balls.size()) < slots) {
        ItemRef ball = database.get_random_ball({Item::Rarity::COMMON}, rng);
        if (!ball) {
            eng::Log::error(
                "StartBallRoll",
                "StartBallRoll.roll: common ball pool is empty \xe2\x80\x94 items manifest may be corrupted. "
                "Rebuild the manifest via the Items plugin.");
            break;
        }
        balls.push_back(std::move(ball));
    }
    return balls;
}

}  // namespace game
