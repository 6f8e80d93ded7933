/*
 * Builds the record of one ball destroy and gives each source its log name. The four public
 * factories all go through one private builder, so the record is filled the same way for each. The
 * two in-play factories pass an actor, from which the builder reads the item and position; the
 * other two pass none and attach the item afterwards. No factory touches the two blocked flags, so
 * they stay false until set on the finished event.
 */
#include "game/items/destroy_event.h"

#include "game/items/ball_item.h"

namespace game {

const char* DestroyEvent::source_name(Source source) {
    switch (source) {
        case Source::UNKNOWN:
            return "UNKNOWN";
        case Source::BALL_SELF:
            return "BALL_SELF";
        case Source::PEG:
            return "PEG";
        case Source::RELIC:
            return "RELIC";
        case Source::SHOP:
            return "SHOP";
        case Source::BUCKET:
            return "BUCKET";
    }
    // Reached only by a number cast to Source that matches no member, such as 9, since each member
    // returns above.
    return "UNKNOWN";
}

std::shared_ptr<DestroyEvent> DestroyEvent::_make(Kind kind, BallActor* ball, Source source,
                                                  std::shared_ptr<Item> source_item, BallActor* source_ball,
                                                  PegActor* source_peg) {
    auto event = std::make_shared<DestroyEvent>();
    event->kind = kind;
    event->source = source;
    event->ball = ball;
    // Without an actor the item stays null and the position unset; the source fields below are
    // filled either way.
    if (ball != nullptr) {
        event->ball_item = ball->item();
        event->position = ball->get_global_position();
    }
    event->source_item = std::move(source_item);
    event->source_ball = source_ball;
    event->source_peg = source_peg;
    return event;
}

std::shared_ptr<DestroyEvent> DestroyEvent::make_temp(BallActor* ball, Source source,
                                                      std::shared_ptr<Item> source_item,
                                                      BallActor* source_ball, PegActor* source_peg) {
    return _make(Kind::TEMP, ball, source, std::move(source_item), source_ball, source_peg);
}

std::shared_ptr<DestroyEvent> DestroyEvent::make_perm(BallActor* ball, Source source,
                                                      std::shared_ptr<Item> source_item,
                                                      BallActor* source_ball, PegActor* source_peg) {
    return _make(Kind::PERMANENT, ball, source, std::move(source_item), source_ball, source_peg);
}

std::shared_ptr<DestroyEvent> DestroyEvent::make_perm_by_item(std::shared_ptr<BallItem> ball_item,
                                                              Source source,
                                                              std::shared_ptr<Item> source_item,
                                                              BallActor* source_ball, PegActor* source_peg) {
    // The builder takes an item only from an actor, so with a null ball the item has to be set
    // after the call.
    auto event = _make(Kind::PERMANENT, nullptr, source, std::move(source_item), source_ball, source_peg);
    event->ball_item = std::move(ball_item);
    return event;
}

std::shared_ptr<DestroyEvent> DestroyEvent::make_paid_remove(std::shared_ptr<BallItem> ball_item) {
    auto event = _make(Kind::PAID_REMOVE, nullptr, Source::SHOP, nullptr, nullptr, nullptr);
    event->ball_item = std::move(ball_item);
    return event;
}

}  // namespace game
