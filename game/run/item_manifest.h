#pragma once

#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/run/item_manifest_entry.h"

namespace game {

/// The generated list of every item definition ({"entries": [...]}), read once per process by
/// ItemsDatabase and written by the manifest generator.
struct ItemManifest {
    std::vector<ItemManifestEntry> entries;

    /// Entries that are not objects are skipped.
    static ItemManifest from_dictionary(const eng::Dictionary& data);
    eng::Dictionary to_dictionary() const;
    /// The JSON text as committed: tab-indented, keys in field order, with a final newline.
    std::string to_json_text() const;
};

}  // namespace game
