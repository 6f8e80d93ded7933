/*
 * Builds the still undecided request for a ball or peg destroy and answers who and where its
 * target is. Each builder records the target actor, its item and a starting position, which the
 * two getters read back according to the target kind.
 */
#include "game/items/destroy_request.h"

#include "game/items/ball_item.h"
#include "game/items/peg_item.h"

namespace game {

std::shared_ptr<DestroyRequest> DestroyRequest::make_ball(BallActor* target, DestroyEvent::Kind kind,
                                                          DestroyEvent::Source from,
                                                          std::shared_ptr<Item> from_item,
                                                          BallActor* from_ball, PegActor* from_peg) {
    auto request = std::make_shared<DestroyRequest>();
    request->target_kind = TargetKind::BALL;
    request->ball_kind = kind;
    // Ball and peg sources are different enums sharing this one integer, so it can be read back
    // only together with target_kind.
    request->source = static_cast<int64_t>(from);
    request->source_item = std::move(from_item);
    request->source_ball = from_ball;
    request->source_peg = from_peg;
    request->ball = target;
    if (target != nullptr) {
        request->ball_item = target->item();
        request->position = target->get_global_position();
    }
    return request;
}

std::shared_ptr<DestroyRequest> DestroyRequest::make_peg(
    PegActor* target, std::shared_ptr<PegItem> target_item, PegDestroyEvent::Kind kind,
    PegDestroyEvent::Source from, std::shared_ptr<Item> from_item, BallActor* from_ball, PegActor* from_peg) {
    auto request = std::make_shared<DestroyRequest>();
    request->target_kind = TargetKind::PEG;
    request->peg_kind = kind;
    request->source = static_cast<int64_t>(from);
    request->source_item = std::move(from_item);
    request->source_ball = from_ball;
    request->source_peg = from_peg;
    request->peg = target;
    // A given item wins even if the peg holds another one. With neither an item nor a peg the
    // result is null, and the position below then stays unset.
    request->peg_item =
        target_item ? std::move(target_item) : (target != nullptr ? target->peg_item() : nullptr);
    if (target != nullptr) {
        request->position = target->get_global_position();
    } else if (request->peg_item) {
        request->position = request->peg_item->global_peg_position;
    }
    return request;
}

std::shared_ptr<Item> DestroyRequest::get_target_item() const {
    if (target_kind == TargetKind::BALL) {
        return ball_item;
    }
    return peg_item;
}

// Asks the live actor first because it may have moved since the request was made. Once the link
// reads as null, the position stored by the builder is the answer; this call never updates that
// stored value.
eng::Vector2 DestroyRequest::get_target_position() const {
    if (target_kind == TargetKind::BALL) {
        if (BallActor* actor = ball.get()) {
            return actor->get_global_position();
        }
    } else if (PegActor* actor = peg.get()) {
        return actor->get_global_position();
    }
    return position;
}

}  // namespace game
