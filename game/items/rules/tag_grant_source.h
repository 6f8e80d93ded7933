#pragma once

#include "game/items/item.h"

namespace game {

class GameplayBoard;

/// A relic rule that makes items count as having a tag they do not carry.
class TagGrantSource {
public:
    virtual ~TagGrantSource() = default;

    /// `board` may be null.
    virtual bool grants_effective_tag(Item::Tag tag, const Item* item, GameplayBoard* board) const = 0;
};

}  // namespace game
