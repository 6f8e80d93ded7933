/*
 * Reads and writes one manifest record field by field; both directions use the same key names, so
 * a key renamed in one must be renamed in the other or the field falls back to its default on the
 * next read.
 */
#include "game/run/item_manifest_entry.h"

#include <algorithm>

namespace game {

bool ItemManifestEntry::has_tag(Item::Tag tag) const {
    // Tags are kept as plain numbers, so the enumerator is cast before the search.
    return std::find(tags.begin(), tags.end(), static_cast<int64_t>(tag)) != tags.end();
}

ItemManifestEntry ItemManifestEntry::from_dictionary(const eng::Dictionary& data) {
    ItemManifestEntry entry;
    const eng::Variant path = data.get("path");
    // The type is tested before the value is taken, here and for the fields below: a shop_cost
    // written as the text "5" leaves 0.0, and a unique written as 1 leaves false.
    if (path.is_string()) {
        entry.path = path.str();
    }
    const eng::Variant item_type = data.get("item_type");
    if (item_type.is_number()) {
        entry.item_type = item_type.as_int();
    }
    const eng::Variant display_name = data.get("display_name");
    if (display_name.is_string()) {
        entry.display_name = display_name.str();
    }
    const eng::Variant shop_cost = data.get("shop_cost");
    if (shop_cost.is_number()) {
        entry.shop_cost = shop_cost.as_float();
    }
    const eng::Variant multiplier_value = data.get("multiplier_value");
    if (multiplier_value.is_number()) {
        entry.multiplier_value = multiplier_value.as_float();
    }
    const eng::Variant rarity = data.get("rarity");
    if (rarity.is_number()) {
        entry.rarity = rarity.as_int();
    }
    const eng::Variant tag_list = data.get("tags");
    for (const eng::Variant& tag : tag_list.as_array()) {
        if (tag.is_number()) {
            // Numbers are taken without a range or duplicate check, in the file's order.
            entry.tags.push_back(tag.as_int());
        }
    }
    const eng::Variant catalog_id = data.get("catalog_id");
    if (catalog_id.is_string()) {
        entry.catalog_id = catalog_id.str();
    }
    const eng::Variant unique = data.get("unique");
    if (unique.is_bool()) {
        entry.unique = unique.as_bool();
    }
    return entry;
}

eng::Dictionary ItemManifestEntry::to_dictionary() const {
    eng::Dictionary data;
    data.set("path", path);
    data.set("item_type", item_type);
    data.set("display_name", display_name);
    data.set("shop_cost", shop_cost);
    data.set("multiplier_value", multiplier_value);
    data.set("rarity", rarity);
    // Tags go out as numbers again, the form from_dictionary accepts.
    eng::Array tag_values;
    for (int64_t tag : tags) {
        tag_values.push_back(tag);
    }
    data.set("tags", tag_values);
    data.set("catalog_id", catalog_id);
    data.set("unique", unique);
    return data;
}

}  // namespace game
