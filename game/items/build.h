#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

class Item;

/// A named item set authored as content (a suggested loadout). Nothing in play reads it; it is
/// kept so content that carries builds loads without loss.
struct Build {
    std::string build_name;
    std::string description;
    std::string gap;
    int64_t stars = 3;
    eng::Color color;
    std::vector<std::shared_ptr<Item>> items;
};

}  // namespace game
