#pragma once

namespace game {

class Item;

/// A rule that keeps stats derived from its item's level: it re-derives them after every level
/// change.
class LevelStatsSyncSource {
public:
    virtual ~LevelStatsSyncSource() = default;

    /// `refill` also tops up what the level grants (a freshly made mineral).
    virtual void sync_level_stats(Item& item, bool refill) = 0;
};

}  // namespace game
