#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"

namespace game {

class BallItem;
class GameplayBoard;

/// What the item model needs of the pooled rigid-body ball actor. The board's ball node
/// implements it (and derives from eng::Object, so items and records can link to it by id).
/// A ball carries its item from its drop until it returns to the pool; the pool may later give
/// the same actor to another ball item.
class BallActor {
public:
    virtual ~BallActor() = default;

    /// The ball item it carries now, or null for a ball without item.
    virtual std::shared_ptr<BallItem> item() const = 0;
    /// The same item, not owned: for a caller that only reads it while the ball keeps it, and so
    /// needs no share of it. Valid while the ball carries that item.
    virtual const BallItem* item_ptr() const { return item().get(); }
    /// The board the ball plays on, or null.
    virtual GameplayBoard* board() const = 0;
    /// Accepted peg contacts since the ball was put into play.
    virtual int64_t bumps_this_fire() const = 0;
    /// Global position in board space.
    virtual eng::Vector2 get_global_position() const = 0;
    /// True once the ball has come down in a bucket since it was last put into play. A landing
    /// resolved while this is false is one a rule made up for a ball still falling.
    virtual bool has_landed_in_bucket() const { return true; }
};

}  // namespace game
