#pragma once

#include <cstdint>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"

namespace game {

class GameplayBoard;
class Item;

/// A ball rule that decides something the player sees before a launch. The ball asks its rules in
/// order and keeps the first answer whose "has_feedback" is true; that answer then carries
/// "multiplier" and "canvas_position".
class PreDropFeedbackSource {
public:
    virtual ~PreDropFeedbackSource() = default;

    /// `rule_index` is this rule's place in `owner`'s rules; `board` may be null.
    virtual eng::Dictionary prepare_pre_drop_feedback(Item& owner, int64_t rule_index, GameplayBoard* board,
                                                      eng::Vector2 canvas_position) = 0;
};

}  // namespace game
