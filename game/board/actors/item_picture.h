#pragma once

#include "engine/render/texture.h"

namespace game {

class BallItem;
class BucketItem;
class Item;
class PegItem;
class RelicItem;

/// The one place that picks an item's picture: its own art when its definition ships some, else
/// the stand-in made in code from its catalogue id (`BoardTextures`). The board's balls and
/// pegs, the waiting ball, icons, cards, editor rows and the collection all ask here, so an
/// item looks the same wherever it is shown. Stateless.
class ItemPicture {
public:
    /// A flat ball, and the icon of any ball.
    static eng::TextureRef ball_face(const BallItem& ball);
    /// The surface a rolled (3D) ball wraps.
    static eng::TextureRef ball_surface(const BallItem& ball);
    /// A peg's own picture. On the board a rule may show a substitute in its place.
    static eng::TextureRef peg(const PegItem& peg);
    static eng::TextureRef relic(const RelicItem& relic);
    /// A bucket card: its art, else the board's card face (purple for a negative score).
    static eng::TextureRef bucket(const BucketItem& bucket);
    /// The flat picture of any item by its kind; null for none or an unknown kind.
    static eng::TextureRef icon(const Item* item);
};

}  // namespace game
