#pragma once

namespace game {

class Item;

/// Level bookkeeping shared by everything that changes a mineral's or gem's level: the board's
/// level setter and the rules that make minerals. Stateless.
class MineralLevelHelpers {
public:
    /// Calls `sync_level_stats(item, refill)` of every rule of `item` that offers it, in rule
    /// order. Nothing for a null item. Call after every change of `Item::level`.
    static void sync_level_stats(Item* item, bool refill);
};

}  // namespace game
