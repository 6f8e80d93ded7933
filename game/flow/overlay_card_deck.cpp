#include "game/flow/overlay_card_deck.h"

#include <algorithm>

#include "game/screens/widgets/roll_slot_card_face.h"

namespace game {

OverlayCardDeck::OverlayCardDeck(std::string name) : eng::Widget(std::move(name)) {
    set_pointer_filter(eng::PointerFilter::IGNORE);
    for (int i = 0; i < CARD_COUNT; ++i) {
        make_child<RollSlotCardFace>()->set_name("Back" + std::to_string(i));
    }
}

void OverlayCardDeck::on_resized() {
    // The lowest card sits furthest down and right, so the pile reads as a stack from above.
    const eng::Vector2 size = get_size();
    const double spread = CARD_OFFSET * (CARD_COUNT - 1);
    const eng::Vector2 card(std::max(0.0, size.x - spread), std::max(0.0, size.y - spread));
    for (int i = 0; i < CARD_COUNT; ++i) {
        if (auto* back = dynamic_cast<eng::Widget*>(get_child(i))) {
            const double shift = CARD_OFFSET * (CARD_COUNT - 1 - i);
            back->set_rect(eng::Rect(shift, shift, card.x, card.y));
        }
    }
}

}  // namespace game
