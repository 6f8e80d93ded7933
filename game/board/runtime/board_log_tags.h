#pragma once

#include <string>

#include "engine/core/object_id.h"
#include "game/core/test_logger.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"

namespace game {

/// How the test log names a ball and a peg of the board, so every board event names them alike.
inline std::string ball_log_tag(BallActor* ball) {
    if (ball == nullptr) {
        return TestLogger::ball_tag(false, "", 0);
    }
    const auto item = ball->item();
    const auto* object = dynamic_cast<const eng::Object*>(ball);
    return TestLogger::ball_tag(true, item ? item->display_name : "", object ? object->id().to_int() : 0);
}

inline std::string peg_log_tag(PegActor* peg) {
    if (peg == nullptr) {
        return TestLogger::peg_tag(false, "", 0);
    }
    const auto item = peg->peg_item();
    return TestLogger::peg_tag(true, item ? item->display_name : "", peg->slot_index());
}

}  // namespace game
