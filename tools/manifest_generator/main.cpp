// brimwold_manifest CONTENT_DIR OUTPUT [--check]
// Writes the item manifest of CONTENT_DIR's definitions to OUTPUT; with --check it writes
// nothing and fails when OUTPUT differs from what it would write.
#include <cstdio>
#include <string>

#include "engine/core/files.h"
#include "tools/manifest_generator/manifest_generator.h"

// Exits with 2 for missing arguments, 1 for definition problems, a stale output or a failed write,
// and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: brimwold_manifest CONTENT_DIR OUTPUT [--check]\n");
        return 2;
    }
    const std::string content_dir = argv[1];
    const std::string output = argv[2];
    const bool check = argc > 3 && std::string(argv[3]) == "--check";

    const tools::ManifestGenerator::Result result = tools::ManifestGenerator::generate(content_dir);
    // Prints every problem before giving up, so one run shows them all, and OUTPUT stays
    // untouched.
    for (const std::string& problem : result.problems) {
        std::fprintf(stderr, "brimwold_manifest: %s\n", problem.c_str());
    }
    if (!result.problems.empty()) {
        return 1;
    }
    const std::string text = result.manifest.to_json_text();
    if (check) {
        const std::optional<std::string> current = eng::Files::read_text(output);
        // An output that can't be read counts as stale too.
        if (!current || *current != text) {
            std::fprintf(stderr, "brimwold_manifest: %s is stale; rebuild to regenerate it\n",
                         output.c_str());
            return 1;
        }
        return 0;
    }
    // For "gen/items.json" this creates "gen"; a bare file name has no folder to create.
    const std::string::size_type slash = output.find_last_of('/');
    if (slash != std::string::npos) {
        eng::Files::make_dirs(output.substr(0, slash));
    }
    // Skipping an identical write keeps the file's modification time, so timestamp-based builds
    // don't redo what depends on it.
    if (const std::optional<std::string> current = eng::Files::read_text(output);
        current && *current == text) {
        return 0;
    }
    return eng::Files::write_text_atomic(output, text) ? 0 : 1;
}
