#pragma once

#include <memory>

namespace game {
class Item;
using ItemRef = std::shared_ptr<Item>;
}  // namespace game

namespace game {

/// What the bucket field answers about its one marked bucket: whether the asked bucket carries
/// the mark, the multiplier and the item that set it (held, so a scoring rule can credit it even
/// when the mark is consumed in the same landing).
struct MarkedBucketMultiplier {
    bool marked = false;
    double multiplier = 1.0;
    ItemRef source_item;

    /// True when the asked bucket carries no mark.
    bool empty() const { return !marked; }
};

}  // namespace game
