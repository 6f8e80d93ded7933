#include "game/items/rules/action_target.h"

#include <utility>

#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"

namespace game {

std::shared_ptr<ActionTarget> ActionTarget::from_peg(std::string role, PegActor* peg) {
    auto target = std::make_shared<ActionTarget>();
    target->role = std::move(role);
    if (peg) {
        target->item = peg->peg_item();
        target->peg = ActorLink<PegActor>(peg);
    }
    return target;
}

std::shared_ptr<ActionTarget> ActionTarget::from_ball(std::string role, BallActor* ball) {
    auto target = std::make_shared<ActionTarget>();
    target->role = std::move(role);
    if (ball) {
        target->item = ball->item();
        target->ball = ActorLink<BallActor>(ball);
    }
    return target;
}

std::shared_ptr<ActionTarget> ActionTarget::from_bucket(std::string role, BucketActor* bucket) {
    auto target = std::make_shared<ActionTarget>();
    target->role = std::move(role);
    if (bucket) {
        target->item = bucket->bucket_item();
        target->bucket = ActorLink<BucketActor>(bucket);
    }
    return target;
}

std::shared_ptr<ActionTarget> ActionTarget::from_item(std::string role, ItemRef item) {
    auto target = std::make_shared<ActionTarget>();
    target->role = std::move(role);
    target->item = std::move(item);
    return target;
}

std::string ActionTarget::catalog_id() const {
    return item ? item->catalog_id : std::string();
}

eng::Dictionary ActionTarget::describe() const {
    eng::Dictionary description{{"role", role}, {"catalog_id", catalog_id()}};
    if (peg) {
        description.set("peg", true);
    }
    if (ball) {
        description.set("ball", true);
    }
    if (bucket) {
        description.set("bucket", true);
    }
    return description;
}

}  // namespace game
