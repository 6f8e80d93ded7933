#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "game/actions/action_source.h"
#include "game/items/item.h"

namespace game {

/// The pending charges of one keyword for one item within one action (ActionFrame keeps them).
/// `amount` is the running sum of every delta added and may be negative or 0; only entries above
/// 0 are granted at the commit step.
struct KeywordDeltaEntry {
    int64_t amount = 0;
    ItemRef target_item;
    std::string keyword_id;
    ActionSourceRef source;
    eng::Vector2 feedback_position = eng::Vector2::unset();
    std::string feedback_text;
};

}  // namespace game
