#pragma once

namespace game {

/// The kinds of item. The number is what the save stores.
class ItemType {
public:
    ItemType() = delete;

    enum class Type {
        BALL = 0,
        PEG = 1,
        BUCKET = 2,
        RELIC = 3,
        /// The default of a bare Item; where a query takes a type it means no filter.
        ANY = 4,
    };
};

}  // namespace game
