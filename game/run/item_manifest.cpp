/*
 * Converts the whole manifest to and from a dictionary by handing each record to
 * ItemManifestEntry, and writes it out as text.
 */
#include "game/run/item_manifest.h"

#include "engine/core/json.h"

namespace game {

ItemManifest ItemManifest::from_dictionary(const eng::Dictionary& data) {
    ItemManifest manifest;
    const eng::Variant entries = data.get("entries");
    for (const eng::Variant& entry : entries.as_array()) {
        if (entry.is_dictionary()) {
            // Order is kept and duplicates are not looked for, so users of the list see the
            // entries as the file lists them.
            manifest.entries.push_back(ItemManifestEntry::from_dictionary(entry.as_dictionary()));
        }
    }
    return manifest;
}

eng::Dictionary ItemManifest::to_dictionary() const {
    eng::Array values;
    for (const ItemManifestEntry& entry : entries) {
        values.push_back(entry.to_dictionary());
    }
    eng::Dictionary data;
    data.set("entries", values);
    return data;
}

std::string ItemManifest::to_json_text() const {
    eng::JsonStyle style;
    style.indent_tabs = true;
    return eng::Json::stringify(to_dictionary(), style) + "\n";
}

}  // namespace game
