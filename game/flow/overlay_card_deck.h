#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace game {

/// The face-down pile the run overlays deal their cards from: three card backs stacked with a
/// small offset. Only a picture; the overlay reads its screen rectangle for the deal's start.
/// Owned by its overlay's deck row.
class OverlayCardDeck : public eng::Widget {
public:
    static constexpr int CARD_COUNT = 3;
    static constexpr double CARD_OFFSET = 5.0;

    explicit OverlayCardDeck(std::string name = "CardDeck");

protected:
    void on_resized() override;
};

}  // namespace game
