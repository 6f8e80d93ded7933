/*
 * Builds the key from the best identity a participant offers: its ball item, else the ball's node,
 * else one constant shared by all it cannot identify.
 */
#include "game/items/rules/per_ball_limit_key_script.h"

#include <memory>

#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/rules/action_target.h"

namespace game {

std::string PerBallLimitKeyScript::for_target(const ActionTarget* participant) {
    if (participant == nullptr) {
        return "ball:none";
    }
    BallActor* node = participant->ball.get();
    std::shared_ptr<BallItem> ball_item = node != nullptr ? node->item() : nullptr;
    if (!ball_item) {
        ball_item = std::dynamic_pointer_cast<BallItem>(participant->item);
    }
    if (ball_item) {
        // Comes before the item's own id: two copies with source "7" both give "split_source:7",
        // whatever their own ids.
        if (!ball_item->split_settlement_source_ball_id.empty()) {
            return "split_source:" + ball_item->split_settlement_source_ball_id;
        }
        return "ball:" + ball_item->id();
    }
    if (node != nullptr) {
        return "node:" + std::to_string(participant->ball.object_id().to_int());
    }
    return "ball:none";
}

}  // namespace game
