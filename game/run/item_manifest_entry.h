#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/items/item.h"
#include "game/items/item_type.h"

namespace game {

/// One line of the item manifest: where a definition lives and the few facts the catalogue and
/// the offer pools filter by without loading it. A plain record, copied freely; the catalogue's
/// process-wide lists own the loaded ones.
struct ItemManifestEntry {
    /// Content path of the definition, relative to the content folder.
    std::string path;
    /// An ItemType::Type number; other numbers put the entry in no kind's list.
    int64_t item_type = 0;
    /// Repeated from the definition; not read by the game.
    std::string display_name;
    double shop_cost = 0.0;
    double multiplier_value = 1.0;
    /// An Item::Rarity number.
    int64_t rarity = 0;
    /// Item::Tag numbers.
    std::vector<int64_t> tags;
    std::string catalog_id;
    bool unique = false;

    bool has_tag(Item::Tag tag) const;
    bool is_kind(ItemType::Type type) const { return item_type == static_cast<int64_t>(type); }

    /// Missing fields keep their defaults; fields of the wrong type too.
    static ItemManifestEntry from_dictionary(const eng::Dictionary& data);
    /// Every field, in the order above.
    eng::Dictionary to_dictionary() const;
};

}  // namespace game
