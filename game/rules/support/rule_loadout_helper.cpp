/*
 * The context forms fetch the equipped balls through the board's catalogue and pass them to the
 * same scan the list forms use, so one list gives one answer either way. A missing context,
 * catalogue or database ends in null, which the yes/no forms read as false.
 */
#include "game/rules/support/rule_loadout_helper.h"

#include "game/actions/board/run_catalog.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_item.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

std::shared_ptr<BallItem> RuleLoadoutHelper::single_non_bomb_ball_in(
    const std::vector<std::shared_ptr<BallItem>>& balls) {
    std::shared_ptr<BallItem> found;
    for (const std::shared_ptr<BallItem>& ball : balls) {
        if (!ball || ball->has_tag(Item::Tag::BOMB)) {
            continue;
        }
        // A second match settles the answer, so the scan stops: A, bomb, B gives null at B, while
        // A, bomb gives A.
        if (found) {
            return nullptr;
        }
        found = ball;
    }
    return found;
}

std::shared_ptr<BallItem> RuleLoadoutHelper::single_non_bomb_ball(const RuleContext* context) {
    if (context == nullptr) {
        return nullptr;
    }
    RunCatalog* runtime = RuleHelpers::catalog(context->board);
    if (runtime == nullptr || !runtime->has_database()) {
        return nullptr;
    }
    return single_non_bomb_ball_in(runtime->equipped_balls());
}

bool RuleLoadoutHelper::is_isolated(const RuleContext* context) {
    return single_non_bomb_ball(context) != nullptr;
}

bool RuleLoadoutHelper::is_item_isolated(const RuleContext* context, const Item* item) {
    if (item == nullptr) {
        return false;
    }
    std::shared_ptr<BallItem> single = single_non_bomb_ball(context);
    // Compared by id, not by address, so another object with the same id also passes.
    return single && single->id() == item->id();
}

bool RuleLoadoutHelper::is_item_isolated_in(const std::vector<std::shared_ptr<BallItem>>& balls,
                                            const Item* item) {
    if (item == nullptr) {
        return false;
    }
    std::shared_ptr<BallItem> single = single_non_bomb_ball_in(balls);
    return single && single->id() == item->id();
}

}  // namespace game
