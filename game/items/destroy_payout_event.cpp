/*
 * Turns a finished ball or peg destroy into the single shape that payout rules read, and makes
 * bonus copies of it. Both converters set the target kind and bonus mark first, copy the fields
 * across, and link the source event last. That link is what a bonus copy is later rebuilt from.
 */
#include "game/items/destroy_payout_event.h"

#include "game/items/ball_item.h"
#include "game/items/peg_item.h"

namespace game {

std::shared_ptr<DestroyPayoutEvent> DestroyPayoutEvent::from_ball_destroy(std::shared_ptr<DestroyEvent> event,
                                                                          bool bonus) {
    auto payout = std::make_shared<DestroyPayoutEvent>();
    payout->target_kind = TargetKind::BALL;
    payout->is_bonus_trigger = bonus;
    // A null event still yields a payout: kind PERMANENT, no item, position unset and nothing
    // linked, so callers never receive null.
    if (!event) {
        return payout;
    }
    switch (event->kind) {
        case DestroyEvent::Kind::TEMP:
            payout->kind = Kind::TEMP;
            break;
        case DestroyEvent::Kind::PAID_REMOVE:
            payout->kind = Kind::PAID_REMOVE;
            break;
        default:
            payout->kind = Kind::PERMANENT;
            break;
    }
    payout->actual_removal_blocked = event->actual_removal_blocked;
    payout->blocked_by_imperishable = event->blocked_by_imperishable;
    // Both fields share one object: item serves rules that ignore the target kind, ball_item those
    // that need the ball type.
    payout->item = event->ball_item;
    payout->ball_item = event->ball_item;
    payout->ball = event->ball;
    payout->position = event->position;
    payout->source_item = event->source_item;
    payout->source_ball = event->source_ball;
    payout->source_peg = event->source_peg;
    // Moving empties the local pointer, so this must stay after the last read of event.
    payout->ball_destroy_event = std::move(event);
    return payout;
}

std::shared_ptr<DestroyPayoutEvent> DestroyPayoutEvent::from_peg_destroy(
    std::shared_ptr<PegDestroyEvent> event, bool bonus) {
    auto payout = std::make_shared<DestroyPayoutEvent>();
    payout->target_kind = TargetKind::PEG;
    payout->is_bonus_trigger = bonus;
    if (!event) {
        return payout;
    }
    payout->kind = event->kind == PegDestroyEvent::Kind::TEMP ? Kind::TEMP : Kind::PERMANENT;
    payout->actual_removal_blocked = event->actual_removal_blocked;
    payout->blocked_by_imperishable = event->blocked_by_imperishable;
    payout->item = event->peg_item;
    payout->peg_item = event->peg_item;
    payout->peg = event->peg;
    payout->position = event->position;
    payout->source_item = event->source_item;
    payout->source_ball = event->source_ball;
    payout->source_peg = event->source_peg;
    payout->peg_destroy_event = std::move(event);
    return payout;
}

// Rebuilding reads the linked event as it is now, so edits made to this payout alone do not reach
// the copy. The plain copy below serves payouts with no link, such as one made from a null event,
// and does keep them.
std::shared_ptr<DestroyPayoutEvent> DestroyPayoutEvent::make_bonus_copy() const {
    if (ball_destroy_event) {
        return from_ball_destroy(ball_destroy_event, true);
    }
    if (peg_destroy_event) {
        return from_peg_destroy(peg_destroy_event, true);
    }
    auto copy = std::make_shared<DestroyPayoutEvent>(*this);
    copy->is_bonus_trigger = true;
    return copy;
}

}  // namespace game
