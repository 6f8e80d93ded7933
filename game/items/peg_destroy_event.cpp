/*
 * Fills in the record of a peg's destruction: what was destroyed, whether for a time or for good,
 * and what caused it. The public init methods all go through _init, which overwrites the fields it
 * handles, and return the event itself so that a call can be chained.
 */
#include "game/items/peg_destroy_event.h"

#include "game/items/peg_item.h"

namespace game {

const char* PegDestroyEvent::source_name(Source source) {
    switch (source) {
        case Source::UNKNOWN:
            return "UNKNOWN";
        case Source::SELF:
            return "SELF";
        case Source::PEG:
            return "PEG";
        case Source::BALL:
            return "BALL";
        case Source::RELIC:
            return "RELIC";
        case Source::SHOP:
            return "SHOP";
    }
    // Reached only by a number outside the enumerators. With no default case above, a compiler can
    // warn when a new source is left out.
    return "UNKNOWN";
}

PegDestroyEvent& PegDestroyEvent::_init(Kind new_kind, PegActor* new_peg, Source new_source,
                                        std::shared_ptr<Item> new_source_item, BallActor* new_source_ball,
                                        PegActor* new_source_peg) {
    kind = new_kind;
    source = new_source;
    peg = new_peg;
    // Cleared first so that an event used again without a peg keeps no item or position from its
    // earlier target.
    peg_item = nullptr;
    position = eng::Vector2::unset();
    if (new_peg != nullptr) {
        // Item and position are taken now, so the event still tells what stood there after the
        // slot's item is replaced.
        peg_item = new_peg->peg_item();
        position = new_peg->get_global_position();
    }
    source_item = std::move(new_source_item);
    source_ball = new_source_ball;
    source_peg = new_source_peg;
    return *this;
}

PegDestroyEvent& PegDestroyEvent::init_temp(PegActor* target, Source from, std::shared_ptr<Item> from_item,
                                            BallActor* from_ball, PegActor* from_peg) {
    return _init(Kind::TEMP, target, from, std::move(from_item), from_ball, from_peg);
}

PegDestroyEvent& PegDestroyEvent::init_perm(PegActor* target, Source from, std::shared_ptr<Item> from_item,
                                            BallActor* from_ball, PegActor* from_peg) {
    return _init(Kind::PERMANENT, target, from, std::move(from_item), from_ball, from_peg);
}

PegDestroyEvent& PegDestroyEvent::init_perm_by_item(std::shared_ptr<PegItem> target_item, Source from,
                                                    std::shared_ptr<Item> from_item, BallActor* from_ball,
                                                    PegActor* from_peg) {
    // There is no slot here, so `peg` stays null and a reader has to go by peg_item. A null item
    // leaves the position unset too.
    _init(Kind::PERMANENT, nullptr, from, std::move(from_item), from_ball, from_peg);
    if (target_item) {
        // Read before the move below, which leaves `target_item` empty.
        position = target_item->global_peg_position;
    }
    peg_item = std::move(target_item);
    return *this;
}

}  // namespace game
