/*
 * Makes participants and refills existing ones in place. A factory allocates a record, moves the
 * role text into it and hands over to the matching reset method, so a new record and a recycled
 * one are filled by the same code. The actor resets all go through reset_to_item first, which sets
 * role and item and clears the three links, and only then set their own link. After a reset at
 * most one link is therefore set.
 */
#include "game/items/rules/action_target.h"

#include <utility>

#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"

namespace game {

std::shared_ptr<ActionTarget> ActionTarget::from_peg(std::string role, PegActor* peg) {
    auto target = std::make_shared<ActionTarget>();
    target->role = std::move(role);
    target->reset_to_peg(target->role, peg);
    return target;
}

std::shared_ptr<ActionTarget> ActionTarget::from_ball(std::string role, BallActor* ball) {
    auto target = std::make_shared<ActionTarget>();
    target->role = std::move(role);
    target->reset_to_ball(target->role, ball);
    return target;
}

std::shared_ptr<ActionTarget> ActionTarget::from_bucket(std::string role, BucketActor* bucket) {
    auto target = std::make_shared<ActionTarget>();
    target->role = std::move(role);
    target->reset_to_bucket(target->role, bucket);
    return target;
}

std::shared_ptr<ActionTarget> ActionTarget::from_item(std::string role, ItemRef item) {
    auto target = std::make_shared<ActionTarget>();
    target->role = std::move(role);
    target->reset_to_item(target->role, std::move(item));
    return target;
}

void ActionTarget::reset_to_item(std::string_view new_role, ItemRef new_item) {
    // Moving a text onto itself is not assignment's business: the factories pass `role` itself.
    // A recycled participant mostly had the same role: comparing is cheaper than assigning.
    if (new_role.data() != role.data() && new_role != std::string_view(role)) {
        role.assign(new_role);
    }
    item = std::move(new_item);
    // Without this, a record last used for a ball and now reset to a peg would carry both links,
    // and describe() would report both.
    peg.reset();
    ball.reset();
    bucket.reset();
}

void ActionTarget::reset_to_peg(std::string_view new_role, PegActor* actor) {
    // A null actor still sets the role, but leaves no item and no link, so catalog_id() gives "".
    reset_to_item(new_role, actor ? ItemRef(actor->peg_item()) : nullptr);
    if (actor) {
        peg = ActorLink<PegActor>(actor);
    }
}

// The item is stored as given, not compared with the actor's; with a null actor it is kept while
// the peg link stays empty.
void ActionTarget::reset_to_peg(std::string_view new_role, PegActor* actor, ItemRef peg_item) {
    reset_to_item(new_role, std::move(peg_item));
    if (actor) {
        peg = ActorLink<PegActor>(actor);
    }
}

void ActionTarget::reset_to_ball(std::string_view new_role, BallActor* actor) {
    reset_to_item(new_role, actor ? ItemRef(actor->item()) : nullptr);
    if (actor) {
        ball = ActorLink<BallActor>(actor);
    }
}

void ActionTarget::reset_to_bucket(std::string_view new_role, BucketActor* actor) {
    reset_to_item(new_role, actor ? ItemRef(actor->bucket_item()) : nullptr);
    if (actor) {
        bucket = ActorLink<BucketActor>(actor);
    }
}

std::string ActionTarget::catalog_id() const {
    return item ? item->catalog_id : std::string();
}

eng::Dictionary ActionTarget::describe() const {
    eng::Dictionary description{{"role", role}, {"catalog_id", catalog_id()}};
    // A missing key, not a false one, means no actor. The item is held by share, so catalog_id can
    // still be filled after the actor is freed.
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
