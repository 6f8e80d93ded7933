#pragma once

#include <memory>

#include "engine/core/math.h"
#include "game/items/actor_link.h"
#include "game/items/ball_actor.h"
#include "game/items/destroy_event.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_destroy_event.h"

namespace game {

class BallItem;
class Item;
class PegItem;

/// One ball or peg destroy as the payout rules see it, carried by a "destroy_payout" action.
/// Made from the destroy it links (`from_ball_destroy`, `from_peg_destroy`); retrigger rules add
/// bonus copies.
class DestroyPayoutEvent {
public:
    enum class TargetKind {
        BALL = 0,
        PEG = 1,
    };
    enum class Kind {
        TEMP = 0,
        PERMANENT = 1,
        PAID_REMOVE = 2,
    };

    TargetKind target_kind = TargetKind::BALL;
    Kind kind = Kind::PERMANENT;
    bool actual_removal_blocked = false;
    bool blocked_by_imperishable = false;
    /// An extra payout granted by a retrigger rule.
    bool is_bonus_trigger = false;
    /// The destroyed item (the ball item or the peg item).
    std::shared_ptr<Item> item;
    std::shared_ptr<BallItem> ball_item;
    std::shared_ptr<PegItem> peg_item;
    ActorLink<BallActor> ball;
    ActorLink<PegActor> peg;
    eng::Vector2 position = eng::Vector2::unset();
    std::shared_ptr<Item> source_item;
    ActorLink<BallActor> source_ball;
    ActorLink<PegActor> source_peg;
    std::shared_ptr<DestroyEvent> ball_destroy_event;
    std::shared_ptr<PegDestroyEvent> peg_destroy_event;

    /// Copies the destroy's flags, item, actors, position and sources and links it. Kinds map by
    /// name; anything unknown counts as PERMANENT. A missing event gives an empty BALL payout.
    static std::shared_ptr<DestroyPayoutEvent> from_ball_destroy(std::shared_ptr<DestroyEvent> event,
                                                                 bool bonus = false);
    /// As above; TEMP stays TEMP and every other kind becomes PERMANENT.
    static std::shared_ptr<DestroyPayoutEvent> from_peg_destroy(std::shared_ptr<PegDestroyEvent> event,
                                                                bool bonus = false);

    bool is_ball_destroy() const { return target_kind == TargetKind::BALL; }
    bool is_peg_destroy() const { return target_kind == TargetKind::PEG; }
    bool is_temp_destroy() const { return kind == Kind::TEMP; }

    /// A new payout marked as a bonus trigger, rebuilt from the linked ball destroy, else the
    /// linked peg destroy, else copied field by field.
    std::shared_ptr<DestroyPayoutEvent> make_bonus_copy() const;
};

using DestroyPayoutEventRef = std::shared_ptr<DestroyPayoutEvent>;

}  // namespace game
