#pragma once

#include <memory>

#include "engine/core/math.h"

namespace game {

class BucketItem;

/// What the action model needs of one landing slot of the field. The board's bucket node
/// implements it (and derives from eng::Object, so participants and payloads can link to it by
/// id and notice when it is gone). Tests use a fake from tests/support.
class BucketActor {
public:
    virtual ~BucketActor() = default;

    /// The bucket card it shows, or null.
    virtual std::shared_ptr<BucketItem> bucket_item() const = 0;
    /// The same card, not owned: for a caller that only compares it with one it already holds.
    /// Valid while the bucket shows that card.
    virtual const BucketItem* bucket_item_ptr() const { return bucket_item().get(); }
    virtual eng::Vector2 get_global_position() const = 0;
    /// False for an empty bucket.
    virtual bool has_reward_item() const = 0;
    /// Where a landing's score text appears: 20 units above the middle of the top edge.
    virtual eng::Vector2 get_score_feedback_position() const = 0;
    /// Where a landing's cash text appears: 26 units below the score feedback position.
    virtual eng::Vector2 get_money_feedback_position() const = 0;
};

}  // namespace game
