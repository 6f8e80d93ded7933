#pragma once

#include <memory>

#include "engine/core/math.h"
#include "game/items/actor_link.h"
#include "game/items/ball_actor.h"
#include "game/items/peg_actor.h"

namespace game {

class Item;
class PegItem;

/// A peg destroy that took place or was blocked. Made empty and filled by one of the `init_*`
/// operations; the peg item's `on_destroy_event` receives every one.
class PegDestroyEvent {
public:
    /// PERMANENT first, unlike DestroyEvent::Kind.
    enum class Kind {
        PERMANENT = 0,
        TEMP = 1,
    };
    enum class Source {
        UNKNOWN = 0,
        SELF = 1,
        PEG = 2,
        BALL = 3,
        RELIC = 4,
        SHOP = 5,
    };
    /// The member name ("SELF"), as test-log events write it.
    static const char* source_name(Source source);

    Kind kind = Kind::PERMANENT;
    Source source = Source::UNKNOWN;
    bool actual_removal_blocked = false;
    bool blocked_by_imperishable = false;
    std::shared_ptr<PegItem> peg_item;
    ActorLink<PegActor> peg;
    eng::Vector2 position = eng::Vector2::unset();
    std::shared_ptr<Item> source_item;
    ActorLink<BallActor> source_ball;
    ActorLink<PegActor> source_peg;

    /// TEMP; item and position from the peg. Returns this record.
    PegDestroyEvent& init_temp(PegActor* peg, Source source = Source::UNKNOWN,
                               std::shared_ptr<Item> source_item = nullptr, BallActor* source_ball = nullptr,
                               PegActor* source_peg = nullptr);
    /// PERMANENT; item and position from the peg. Returns this record.
    PegDestroyEvent& init_perm(PegActor* peg, Source source = Source::UNKNOWN,
                               std::shared_ptr<Item> source_item = nullptr, BallActor* source_ball = nullptr,
                               PegActor* source_peg = nullptr);
    /// PERMANENT of a peg known only by its item; position from the item's board position.
    PegDestroyEvent& init_perm_by_item(std::shared_ptr<PegItem> peg_item, Source source = Source::UNKNOWN,
                                       std::shared_ptr<Item> source_item = nullptr,
                                       BallActor* source_ball = nullptr, PegActor* source_peg = nullptr);

private:
    PegDestroyEvent& _init(Kind kind, PegActor* peg, Source source, std::shared_ptr<Item> source_item,
                           BallActor* source_ball, PegActor* source_peg);
};

using PegDestroyEventRef = std::shared_ptr<PegDestroyEvent>;

}  // namespace game
