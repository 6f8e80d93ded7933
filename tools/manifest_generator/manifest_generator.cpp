/*
 * Walks a content directory kind by kind and turns each definition that reads, parses and names a
 * known kind into a manifest entry. A definition that fails one of these steps adds a line to the
 * problems and the walk goes on, so the caller gets both lists together.
 */
#include "tools/manifest_generator/manifest_generator.h"

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "game/run/items_database.h"

namespace tools {

ManifestGenerator::Result ManifestGenerator::generate(const std::string& content_dir) {
    Result result;
    std::string root = content_dir;
    // An empty content_dir stays empty and keeps the paths relative; a slash there would make them
    // start at the filesystem root.
    if (!root.empty() && root.back() != '/') {
        root += '/';
    }
    for (const char* kind : KIND_FOLDERS) {
        const std::string kind_rel = std::string("items/") + kind + "/";
        for (const std::string& name : eng::Files::list_dir(root + kind_rel)) {
            const std::string rel = kind_rel + name + "/" + name + ".json";
            const std::optional<std::string> text = eng::Files::read_text(root + rel);
            if (!text) {
                result.problems.push_back(rel + ": missing definition file");
                continue;
            }
            const eng::Dictionary data = eng::Json::parse_object(*text, rel);
            if (data.empty()) {
                result.problems.push_back(rel + ": not a JSON object");
                continue;
            }
            game::ItemManifestEntry entry = game::ItemsDatabase::make_manifest_entry(data, rel);
            if (entry.item_type < 0) {
                result.problems.push_back(rel + ": unknown kind");
                continue;
            }
            // Unlike the failures above, a folder mismatch is only reported: the entry still goes
            // into the manifest.
            if (data.get("kind").str() != kind) {
                result.problems.push_back(rel + ": kind \"" + data.get("kind").str() + "\" in the " + kind +
                                          " folder");
            }
            result.manifest.entries.push_back(std::move(entry));
        }
    }
    return result;
}

}  // namespace tools
