#pragma once

namespace game {

/// The offer pools an item can belong to. The number is what the pool configuration stores.
class OfferPool {
public:
    OfferPool() = delete;

    enum class Type {
        SHOP = 0,
        REWARD = 1,
        /// Membership that no roll uses.
        DERIVED = 2,
    };
};

}  // namespace game
