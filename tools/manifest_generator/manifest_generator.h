#pragma once

#include <string>
#include <vector>

#include "game/run/item_manifest.h"

namespace tools {

/// Builds the item manifest from the item definitions of a content folder: every
/// items/<kind>/<name>/<name>.json, kinds in the order ball, peg, relic, bucket, names sorted.
/// Used by the build (brimwold_manifest) and by the content checks, so both agree byte for byte.
class ManifestGenerator {
public:
    static constexpr const char* KIND_FOLDERS[] = {"ball", "peg", "relic", "bucket"};

    struct Result {
        game::ItemManifest manifest;
        /// One line per definition that could not be read or names no known kind.
        std::vector<std::string> problems;
    };

    /// `content_dir` ends with "/" or not; paths in the manifest are relative to it.
    static Result generate(const std::string& content_dir);
};

}  // namespace tools
