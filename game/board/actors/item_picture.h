#pragma once

#include "engine/render/texture.h"

namespace game {

class BallItem;
class BucketItem;
class Item;
class PegItem;
class RelicItem;

/// The one place that picks an item's picture: its own art when its definition ships some, else
/// the drawing of its kind (`PegPictures`, `BallPictures`, `RelicPictures`, `BucketPictures`),
/// painted once per kind and size and kept for the process. The board's balls and pegs, the
/// waiting ball, icons, cards, editor rows and the collection all ask here, so an item looks the
/// same wherever it is shown: the board gets the drawing at the size it draws it, cards a
/// sharper copy of the same drawing. Stateless apart from that cache.
class ItemPicture {
public:
    /// Pixels of a board picture (peg and flat ball): the pegs' reference sprite size.
    static constexpr int BOARD_PIXELS = 64;
    /// Pixels of an icon: cards show them up to 168 px across.
    static constexpr int CARD_PIXELS = 128;
    /// Widths of a rolled ball's wrap (twice as wide as tall): the front half shows half its
    /// width, so twice the flat picture's.
    static constexpr int BOARD_SURFACE_PIXELS = 128;
    static constexpr int CARD_SURFACE_PIXELS = 256;

    /// A flat ball, and the icon of any ball.
    static eng::TextureRef ball_face(const BallItem& ball, int pixels = BOARD_PIXELS);
    /// The surface a rolled (3D) ball wraps, longitude across and latitude down, `pixels` wide.
    static eng::TextureRef ball_surface(const BallItem& ball, int pixels = BOARD_SURFACE_PIXELS);
    /// A peg's own picture. On the board a rule may show a substitute in its place.
    static eng::TextureRef peg(const PegItem& peg, int pixels = BOARD_PIXELS);
    static eng::TextureRef relic(const RelicItem& relic, int pixels = CARD_PIXELS);
    /// A bucket card's icon: its art, else the card of its kind.
    static eng::TextureRef bucket(const BucketItem& bucket, int pixels = CARD_PIXELS);
    /// The flat picture of any item by its kind at card size; null for none or an unknown kind.
    static eng::TextureRef icon(const Item* item);
};

}  // namespace game
