#pragma once

#include <memory>

#include "engine/core/math.h"
#include "game/items/actor_link.h"
#include "game/items/ball_actor.h"
#include "game/items/peg_actor.h"

namespace game {

class BallItem;
class Item;

/// A ball destroy that took place or was blocked, built by the destroy flow from its decided
/// DestroyRequest and wrapped into a DestroyPayoutEvent for the payout rules.
class DestroyEvent {
public:
    enum class Kind {
        /// Out of play for now.
        TEMP = 0,
        /// Lost from the run.
        PERMANENT = 1,
        /// Removed in the shop for money.
        PAID_REMOVE = 2,
    };
    enum class Source {
        UNKNOWN = 0,
        BALL_SELF = 1,
        PEG = 2,
        RELIC = 3,
        SHOP = 4,
        BUCKET = 5,
    };
    /// The member name ("BALL_SELF"), as test-log events write it; "UNKNOWN" for other values.
    static const char* source_name(Source source);

    Kind kind = Kind::PERMANENT;
    Source source = Source::UNKNOWN;
    /// The ball stayed: the destroy was blocked.
    bool actual_removal_blocked = false;
    /// The block spent an imperishable charge.
    bool blocked_by_imperishable = false;
    std::shared_ptr<BallItem> ball_item;
    ActorLink<BallActor> ball;
    eng::Vector2 position = eng::Vector2::unset();
    std::shared_ptr<Item> source_item;
    ActorLink<BallActor> source_ball;
    ActorLink<PegActor> source_peg;

    /// A TEMP destroy of a ball in play: item and position from the ball (none without one).
    static std::shared_ptr<DestroyEvent> make_temp(BallActor* ball, Source source = Source::UNKNOWN,
                                                   std::shared_ptr<Item> source_item = nullptr,
                                                   BallActor* source_ball = nullptr,
                                                   PegActor* source_peg = nullptr);
    /// A PERMANENT destroy of a ball in play.
    static std::shared_ptr<DestroyEvent> make_perm(BallActor* ball, Source source = Source::UNKNOWN,
                                                   std::shared_ptr<Item> source_item = nullptr,
                                                   BallActor* source_ball = nullptr,
                                                   PegActor* source_peg = nullptr);
    /// A PERMANENT destroy of a ball that is not in play: no actor, no position.
    static std::shared_ptr<DestroyEvent> make_perm_by_item(std::shared_ptr<BallItem> ball_item,
                                                           Source source = Source::UNKNOWN,
                                                           std::shared_ptr<Item> source_item = nullptr,
                                                           BallActor* source_ball = nullptr,
                                                           PegActor* source_peg = nullptr);
    /// A PAID_REMOVE with source SHOP.
    static std::shared_ptr<DestroyEvent> make_paid_remove(std::shared_ptr<BallItem> ball_item);

private:
    static std::shared_ptr<DestroyEvent> _make(Kind kind, BallActor* ball, Source source,
                                               std::shared_ptr<Item> source_item, BallActor* source_ball,
                                               PegActor* source_peg);
};

using DestroyEventRef = std::shared_ptr<DestroyEvent>;

}  // namespace game
