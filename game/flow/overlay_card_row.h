#pragma once

#include <string>

namespace eng {
class Widget;
}

namespace game {

/// The layout the starting-roll and reward overlays share: a backdrop dimming the board, a row of
/// roll cards centred on the 720-wide design space, and under it the deck slot holding the pile
/// the cards are dealt from. Builds nodes only; the overlays add their own buttons and behaviour.
class OverlayCardRow {
public:
    struct Layout {
        int count = 0;
        double card_width = 0.0;
        double card_height = 0.0;
        double gap = 0.0;
        double slots_top = 0.0;
        double deck_top = 0.0;
        /// Cards are named slot_prefix + index, under "Margin/VBox/Slots".
        std::string slot_prefix;
    };

    /// Adds "Backdrop", "Margin/VBox/Slots/<prefix><i>" (disabled `RollSlot`s with their index)
    /// and "Margin/VBox/DeckSlot/CardDeck" under `overlay`; returns the deck slot, owned by the tree.
    static eng::Widget* build(eng::Widget& overlay, const Layout& layout);
};

}  // namespace game
