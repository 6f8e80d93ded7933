#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "game/items/ball_item.h"

namespace game {

class RuleContext;

/// The refire step the echo rules share: whether a landing may still refire its ball, and the
/// refire command with the ball's launch snapshots.
class EchoRefire {
public:
    /// False when this action already refires the ball, when the ball is still falling (a landing
    /// a rule made up for it) or when the board already holds a refire of it: a ball in play is
    /// never refired, and one fire never gives two echoes.
    static bool may_refire(const RuleContext& ctx, const BallItem* ball_item);
    /// Commits `RefireBallCommand` for the ball with `text` at `position` and the two snapshots.
    static void commit_refire(RuleContext& ctx, const std::shared_ptr<BallItem>& ball_item,
                              eng::Vector2 position, const std::string& text);
    /// The "source_ball" participant's ball node's item, else the participant's ball item: the
    /// ball that is actually in play, which a split piece settling for another does not change.
    static std::shared_ptr<BallItem> node_ball_item(const RuleContext& ctx);
};

}  // namespace game
