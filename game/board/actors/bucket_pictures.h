#pragma once

#include "engine/render/texture.h"

namespace game {

class BucketItem;

/// The icons of bucket cards, drawn in code. A plain value bucket shows the board's card in its
/// score grade (the board prints its numbers on it, so cards of one grade are variants of one
/// picture); every bucket with a rule or a role of its own (the empty slot, the vault, the
/// jackpot, each demon card) has a card of its own. Stateless; `ItemPicture` caches.
class BucketPictures {
public:
    BucketPictures() = delete;

    enum class Card {
        PLAIN,
        JACKPOT_GRADE,
        NEGATIVE,
        DEEP_NEGATIVE,
        EMPTY,
        VAULT,
        GRAND_JACKPOT,
        DEMON_BOON_SMALL,
        DEMON_BOON_GREAT,
        DEMON_DEBT_SMALL,
        DEMON_DEBT_GREAT,
        DEMON_GREED,
    };

    /// The card `bucket` shows: its own for the kinds that have one, else its score's grade.
    static Card card_for(const BucketItem& bucket);
    /// A stable name for caches and test messages.
    static const char* card_name(Card card);
    static eng::TextureRef draw(Card card, int pixels);
};

}  // namespace game
