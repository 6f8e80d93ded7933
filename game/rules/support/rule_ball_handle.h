#pragma once

#include <memory>
#include <string_view>

#include "engine/core/variant.h"

namespace game {

class BallActor;
class BallItem;

/// How a rule remembers a ball in its saved state: the ball's item id, its node's object id and
/// the process that wrote them, as plain values. It reads back as the ball only while that very
/// node still carries that item in this process, so a ball that left the board, a pooled node
/// that now carries another ball, and a handle read back from a saved run all count as no ball.
class RuleBallHandle {
public:
    RuleBallHandle() = delete;

    /// The handle of `ball`; null for no ball.
    static eng::Variant make(const BallActor* ball);
    /// The ball the handle names, or null.
    static BallActor* resolve(const eng::Variant& handle);
    /// A number that differs between two starts of the game.
    static int64_t process_token();
};

}  // namespace game
