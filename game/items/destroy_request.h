#pragma once

#include <cstdint>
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

/// A destroy that the rules may still block, call off or hand on to another peg. Decided at once
/// through a destroy-request action ("request" in its payload); the destroy flow then builds the
/// DestroyEvent or PegDestroyEvent from what the rules left in it.
class DestroyRequest {
public:
    enum class TargetKind {
        BALL = 0,
        PEG = 1,
    };

    TargetKind target_kind = TargetKind::BALL;
    DestroyEvent::Kind ball_kind = DestroyEvent::Kind::TEMP;
    PegDestroyEvent::Kind peg_kind = PegDestroyEvent::Kind::TEMP;
    /// A DestroyEvent::Source for a ball request, a PegDestroyEvent::Source for a peg request.
    int64_t source = 0;
    std::shared_ptr<Item> source_item;
    ActorLink<BallActor> source_ball;
    ActorLink<PegActor> source_peg;
    ActorLink<BallActor> ball;
    std::shared_ptr<BallItem> ball_item;
    ActorLink<PegActor> peg;
    std::shared_ptr<PegItem> peg_item;
    /// The target's position when the request was made.
    eng::Vector2 position = eng::Vector2::unset();
    /// Handed on to another target, or itself the handed-on request; never handed on again.
    bool redirected = false;
    /// The request that replaces this one.
    std::shared_ptr<DestroyRequest> redirected_request;
    /// On a handed-on request, where the first target stood.
    eng::Vector2 redirect_origin = eng::Vector2::unset();
    /// Called off: nothing is removed and no destroy event follows.
    bool destroy_path_cancelled = false;
    bool cancelled_by_sturdy = false;
    /// The target stays, but the destroy event still follows.
    bool actual_removal_blocked = false;
    bool blocked_by_imperishable = false;
    int64_t consumed_imperishable_charges = 0;

    /// A BALL request with the ball's item and position.
    static std::shared_ptr<DestroyRequest> make_ball(
        BallActor* ball, DestroyEvent::Kind kind, DestroyEvent::Source source = DestroyEvent::Source::UNKNOWN,
        std::shared_ptr<Item> source_item = nullptr, BallActor* source_ball = nullptr,
        PegActor* source_peg = nullptr);
    /// A PEG request: the given item, else the peg's; the peg's position, else the item's board position.
    static std::shared_ptr<DestroyRequest> make_peg(
        PegActor* peg, std::shared_ptr<PegItem> peg_item, PegDestroyEvent::Kind kind,
        PegDestroyEvent::Source source = PegDestroyEvent::Source::UNKNOWN,
        std::shared_ptr<Item> source_item = nullptr, BallActor* source_ball = nullptr,
        PegActor* source_peg = nullptr);

    /// The ball item for a BALL request, else the peg item.
    std::shared_ptr<Item> get_target_item() const;
    /// The target actor's current position while it exists, else the stored `position`.
    eng::Vector2 get_target_position() const;
};

using DestroyRequestRef = std::shared_ptr<DestroyRequest>;

}  // namespace game
