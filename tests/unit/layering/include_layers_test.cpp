#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

// The source folders are layers: a file may include its own layer and the layers below it, never
// one above. This reads every quoted include of engine/, game/ and app/ and names each one that
// runs back up, or that names a file the repository does not have.

namespace {

namespace fs = std::filesystem;

/// Bottom to top. Inside game/ a layer is a top folder; its subfolders belong to it.
constexpr std::array<std::string_view, 12> LAYERS = {
    "engine",   "game/core", "game/items", "game/itemtext", "game/actions", "game/rules",
    "game/run", "game/fx",   "game/board", "game/screens",  "game/flow",    "app"};

struct Include {
    std::string file;  // relative to the repository root
    int line = 0;
    std::string target;
};

/// The layer's rank in LAYERS, or nothing for a path outside every layer.
std::optional<size_t> layer_rank(std::string_view path) {
    for (size_t i = 0; i < LAYERS.size(); ++i) {
        const std::string_view layer = LAYERS[i];
        if (path.size() > layer.size() && path.substr(0, layer.size()) == layer &&
            path[layer.size()] == '/') {
            return i;
        }
    }
    return std::nullopt;
}

std::string top_folder(std::string_view path) {
    return std::string(path.substr(0, path.find('/')));
}

const fs::path& source_root() {
    static const fs::path root = BRIMWOLD_SOURCE_DIR;
    return root;
}

std::vector<Include> read_includes() {
    static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    for (const char* top : {"engine", "game", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(source_root() / top)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
                continue;
            }
            const std::string file = fs::relative(entry.path(), source_root()).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            int line = 0;
            while (std::getline(in, text)) {
                ++line;
                if (text.find("include") == std::string::npos) {
                    continue;
                }
                std::smatch match;
                if (std::regex_search(text, match, include_line)) {
                    found.push_back({file, line, match[1].str()});
                }
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const Include& a, const Include& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return found;
}

const std::vector<Include>& includes() {
    static const std::vector<Include> all = read_includes();
    return all;
}

std::string where(const Include& include) {
    return include.file + ":" + std::to_string(include.line) + ": #include \"" + include.target + "\"";
}

TEST(IncludeLayers, TheSourcesAreRead) {
    // A wrong root would pass every other check with nothing to look at.
    EXPECT_GT(includes().size(), 1000u);
}

TEST(IncludeLayers, EveryFileBelongsToALayer) {
    // A new top folder in game/ has to be given its place in LAYERS first.
    std::set<std::string> outside;
    for (const Include& include : includes()) {
        if (!layer_rank(include.file)) {
            outside.insert(include.file);
        }
    }
    for (const std::string& file : outside) {
        ADD_FAILURE() << file << " is in no layer";
    }
}

TEST(IncludeLayers, EveryIncludeNamesAFileOfTheRepository) {
    for (const Include& include : includes()) {
        EXPECT_TRUE(fs::is_regular_file(source_root() / include.target))
            << where(include) << " names no file (includes are relative to the repository root)";
    }
}

TEST(IncludeLayers, TheEngineNeverIncludesTheGameAndTheGameNeverTheApp) {
    for (const Include& include : includes()) {
        const std::string from = top_folder(include.file);
        const std::string to = top_folder(include.target);
        EXPECT_FALSE(from == "engine" && (to == "game" || to == "app")) << where(include);
        EXPECT_FALSE(from == "game" && to == "app") << where(include);
    }
}

TEST(IncludeLayers, NoIncludeRunsBackUp) {
    for (const Include& include : includes()) {
        const std::optional<size_t> from = layer_rank(include.file);
        const std::optional<size_t> to = layer_rank(include.target);
        if (!from || !to || *to <= *from) {
            continue;
        }
        ADD_FAILURE() << where(include) << ": " << LAYERS[*from] << " may not include " << LAYERS[*to]
                      << " (a layer above it)";
    }
}

}  // namespace
