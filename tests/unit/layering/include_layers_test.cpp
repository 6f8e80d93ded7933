#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The source folders are layers (layers.txt beside this file, bottom to top): a file may use its
// own layer and the layers below it, never one above. This reads every file of engine/, game/ and
// app/, whatever its ending, and names each include that runs back up (in quotes or angle
// brackets, through `..` or not), each include of a file the repository does not have, and each
// type of a higher layer that a lower file names: a forward declaration couples two layers as
// surely as an include does.

namespace {

namespace fs = std::filesystem;

/// Path (relative to the repository root) to the file's text.
using SourceTree = std::map<std::string, std::string>;

const fs::path& source_root() {
    static const fs::path root = BRIMWOLD_SOURCE_DIR;
    return root;
}

constexpr std::string_view TOP_FOLDERS[] = {"engine", "game", "app"};

bool is_project_path(std::string_view path) {
    return std::any_of(std::begin(TOP_FOLDERS), std::end(TOP_FOLDERS), [&](std::string_view top) {
        return path.size() > top.size() && path.substr(0, top.size()) == top && path[top.size()] == '/';
    });
}

// ---- The layer list ------------------------------------------------------------------------

class Layers {
public:
    explicit Layers(std::vector<std::string> folders) : _folders(std::move(folders)) {}

    static Layers read(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> folders;
        std::string line;
        while (std::getline(in, line)) {
            line.erase(std::find(line.begin(), line.end(), '#'), line.end());
            line.erase(line.find_last_not_of(" \t\r") + 1);
            line.erase(0, line.find_first_not_of(" \t"));
            if (!line.empty()) {
                folders.push_back(line);
            }
        }
        return Layers(std::move(folders));
    }

    const std::vector<std::string>& folders() const { return _folders; }

    /// The rank (0 = bottom) of the longest listed folder that holds `path`.
    std::optional<size_t> rank(std::string_view path) const {
        std::optional<size_t> found;
        for (size_t i = 0; i < _folders.size(); ++i) {
            const std::string& folder = _folders[i];
            const bool inside = path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
                                path[folder.size()] == '/';
            if (inside && (!found || folder.size() > _folders[*found].size())) {
                found = i;
            }
        }
        return found;
    }

private:
    std::vector<std::string> _folders;
};

const Layers& shipped_layers() {
    static const Layers layers = Layers::read(source_root() / "tests/unit/layering/layers.txt");
    return layers;
}

// ---- Reading C++ without compiling it --------------------------------------------------------

/// The text with comments blanked (line breaks kept, so line numbers hold); with
/// `blank_literals` string and character literals are blanked too.
std::string strip(std::string_view text, bool blank_literals) {
    std::string out(text);
    size_t i = 0;
    const auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < out.size(); ++k) {
            if (out[k] != '\n') {
                out[k] = ' ';
            }
        }
    };
    while (i < text.size()) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '/' && next == '/') {
            const size_t end = text.find('\n', i);
            blank(i, end == std::string_view::npos ? text.size() : end);
            i = end == std::string_view::npos ? text.size() : end;
        } else if (c == '/' && next == '*') {
            const size_t end = text.find("*/", i + 2);
            const size_t stop = end == std::string_view::npos ? text.size() : end + 2;
            blank(i, stop);
            i = stop;
        } else if (c == 'R' && next == '"' &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
            const size_t open = text.find('(', i + 2);
            if (open == std::string_view::npos) {
                ++i;
                continue;
            }
            const std::string close = ")" + std::string(text.substr(i + 2, open - i - 2)) + "\"";
            const size_t end = text.find(close, open);
            const size_t stop = end == std::string_view::npos ? text.size() : end + close.size();
            if (blank_literals) {
                blank(i, stop);
            }
            i = stop;
        } else if (c == '"' ||
                   (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1]))))) {
            // A quote after a hex digit is a digit separator (1'000), not a character literal.
            size_t k = i + 1;
            while (k < text.size() && text[k] != c && text[k] != '\n') {
                k += text[k] == '\\' ? 2 : 1;
            }
            const size_t stop = std::min(k + 1, text.size());
            if (blank_literals) {
                blank(i, stop);
            }
            i = stop;
        } else {
            ++i;
        }
    }
    return out;
}

struct Include {
    int line = 0;
    std::string written;  // as it stands between the quotes or brackets
    bool angled = false;
};

std::vector<Include> includes_of(std::string_view text) {
    std::vector<Include> found;
    std::istringstream lines(strip(text, false));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') {
            continue;
        }
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) {
            continue;
        }
        i = line.find_first_not_of(" \t", i + 7);
        if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) {
            continue;
        }
        const char close = line[i] == '"' ? '"' : '>';
        const size_t end = line.find(close, i + 1);
        if (end != std::string::npos) {
            found.push_back({number, line.substr(i + 1, end - i - 1), close == '>'});
        }
    }
    return found;
}

/// `a/b/../c` as `a/c`; a path that climbs out of the root stays as it is.
std::string normalized(const std::string& path) {
    return fs::path(path).lexically_normal().generic_string();
}

/// Where the compiler finds a quoted include: beside the including file first, then from the
/// repository root (the only include folder). Angle brackets search the root alone.
std::string resolve(const SourceTree& tree, const std::string& file, const Include& include) {
    if (!include.angled) {
        const std::string beside =
            normalized((fs::path(file).parent_path() / include.written).generic_string());
        if (tree.count(beside) != 0) {
            return beside;
        }
    }
    return normalized(include.written);
}

struct Token {
    std::string_view text;
    int line = 0;
};

/// Identifiers and punctuation of code already stripped of comments and literals, preprocessor
/// lines left out.
std::vector<Token> tokens_of(std::string_view code) {
    std::vector<Token> tokens;
    int line = 1;
    bool line_start = true;
    size_t i = 0;
    while (i < code.size()) {
        const char c = code[i];
        if (c == '\n') {
            ++line;
            line_start = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#' && line_start) {
            // A directive runs to the end of its line, or further after a backslash.
            while (i < code.size() && !(code[i] == '\n' && code[i - 1] != '\\')) {
                line += code[i] == '\n' ? 1 : 0;
                ++i;
            }
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const size_t start = i;
            while (i < code.size() && (std::isalnum(static_cast<unsigned char>(code[i])) || code[i] == '_')) {
                ++i;
            }
            tokens.push_back({code.substr(start, i - start), line});
            line_start = false;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < code.size() &&
                   (std::isalnum(static_cast<unsigned char>(code[i])) || code[i] == '.' || code[i] == '\'')) {
                ++i;
            }
            line_start = false;
        } else {
            const bool two =
                i + 1 < code.size() && ((c == ':' && code[i + 1] == ':') || (c == '-' && code[i + 1] == '>'));
            tokens.push_back({code.substr(i, two ? 2 : 1), line});
            i += two ? 2 : 1;
            line_start = false;
        }
    }
    return tokens;
}

bool is_identifier(std::string_view token) {
    return !token.empty() && (std::isalpha(static_cast<unsigned char>(token[0])) || token[0] == '_');
}

/// The types a file defines (classes, structs, unions, enums and aliases, at any depth), and the
/// names its templates give their parameters.
struct Declared {
    std::set<std::string> types;
    std::set<std::string> template_parameters;
};

Declared declared_in(const std::vector<Token>& tokens) {
    Declared declared;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view t = tokens[i].text;
        if (t == "template" && i + 1 < tokens.size() && tokens[i + 1].text == "<") {
            int depth = 1;
            for (i += 2; i < tokens.size() && depth > 0; ++i) {
                const std::string_view p = tokens[i].text;
                depth += p == "<" ? 1 : p == ">" ? -1 : 0;
                if ((p == "class" || p == "typename") && i + 1 < tokens.size() &&
                    is_identifier(tokens[i + 1].text)) {
                    declared.template_parameters.emplace(tokens[i + 1].text);
                }
            }
            --i;
        } else if (t == "class" || t == "struct" || t == "union" || t == "enum") {
            size_t k = i + 1;
            if (t == "enum" && k < tokens.size() &&
                (tokens[k].text == "class" || tokens[k].text == "struct")) {
                ++k;
            }
            if (k >= tokens.size() || !is_identifier(tokens[k].text)) {
                continue;
            }
            // A definition reaches `{` through `final` and a base list; anything else first makes
            // it a declaration or an elaborated type.
            size_t j = k + 1;
            if (j < tokens.size() && tokens[j].text == "final") {
                ++j;
            }
            if (j < tokens.size() && tokens[j].text == ":") {
                while (j < tokens.size() && tokens[j].text != "{" && tokens[j].text != ";") {
                    ++j;
                }
            }
            if (j < tokens.size() && tokens[j].text == "{") {
                declared.types.emplace(tokens[k].text);
            }
        } else if (t == "using" && i + 2 < tokens.size() && is_identifier(tokens[i + 1].text) &&
                   tokens[i + 2].text == "=") {
            declared.types.emplace(tokens[i + 1].text);
        }
    }
    return declared;
}

bool is_source_file(std::string_view file) {
    const std::string ending = fs::path(file).extension().string();
    return ending == ".cpp" || ending == ".cc" || ending == ".cxx";
}

// ---- The checks ------------------------------------------------------------------------------

/// Every way `tree` runs against `layers`, one line each, in file order.
std::vector<std::string> layering_problems(const SourceTree& tree, const Layers& layers) {
    std::vector<std::string> problems;
    std::map<std::string, std::vector<Token>> tokens;
    std::map<std::string, std::string> code;
    std::map<std::string, Declared> declared;
    std::map<std::string, size_t> lowest_definition;  // type name -> lowest layer defining it
    for (const auto& [file, text] : tree) {
        code[file] = strip(text, true);
        tokens[file] = tokens_of(code[file]);
        declared[file] = declared_in(tokens[file]);
        // A type defined in a source file is seen by that file alone, so it belongs to no layer.
        const std::optional<size_t> rank = layers.rank(file);
        if (!rank || is_source_file(file)) {
            continue;
        }
        for (const std::string& type : declared[file].types) {
            auto [it, fresh] = lowest_definition.emplace(type, *rank);
            if (!fresh) {
                it->second = std::min(it->second, *rank);
            }
        }
    }

    for (const auto& [file, text] : tree) {
        const std::optional<size_t> from = layers.rank(file);
        if (!from) {
            problems.push_back(file + " is in no layer");
            continue;
        }
        const std::string& layer = layers.folders()[*from];
        for (const Include& include : includes_of(text)) {
            const std::string where =
                file + ":" + std::to_string(include.line) + ": #include " +
                (include.angled ? "<" + include.written + ">" : "\"" + include.written + "\"");
            const std::string from_root = normalized(include.written);
            if (include.angled && !is_project_path(from_root)) {
                continue;  // a system or library header
            }
            if (include.written.find("..") != std::string::npos) {
                problems.push_back(where +
                                   " goes through `..` (includes are relative to the repository root)");
            }
            if (tree.count(from_root) == 0) {
                problems.push_back(where +
                                   " names no file of the repository (includes are relative to its root)");
            }
            // The layers are judged by the file the compiler would really open.
            const std::string target = resolve(tree, file, include);
            const std::optional<size_t> to = tree.count(target) != 0 ? layers.rank(target) : std::nullopt;
            if (to && *to > *from) {
                problems.push_back(where + ": " + layer + " may not include " + layers.folders()[*to] +
                                   " (a layer above it)");
            }
        }

        const std::vector<Token>& list = tokens[file];
        std::set<std::string_view> reported;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string_view name = list[i].text;
            if (!is_identifier(name) || reported.count(name) != 0) {
                continue;
            }
            // A member of something else (`world->Step`) or a name in a foreign namespace is not
            // one of our types.
            if (i > 0) {
                const std::string_view before = list[i - 1].text;
                if (before == "." || before == "->") {
                    continue;
                }
                if (before == "::" && i > 1 && is_identifier(list[i - 2].text) &&
                    list[i - 2].text != "game" && list[i - 2].text != "eng") {
                    continue;
                }
            }
            const auto it = lowest_definition.find(std::string(name));
            // A name the file gives a type or template parameter of its own is that one.
            if (it == lowest_definition.end() || it->second <= *from ||
                declared[file].types.count(std::string(name)) != 0 ||
                declared[file].template_parameters.count(std::string(name)) != 0) {
                continue;
            }
            reported.insert(name);
            problems.push_back(file + ":" + std::to_string(list[i].line) + ": names " + std::string(name) +
                               ", a type of " + layers.folders()[it->second] + " (a layer above " + layer +
                               ")");
        }
    }
    return problems;
}

SourceTree read_tree(const fs::path& root) {
    SourceTree tree;
    for (std::string_view top : TOP_FOLDERS) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            tree[fs::relative(entry.path(), root).generic_string()] = text.str();
        }
    }
    return tree;
}

const SourceTree& shipped_tree() {
    static const SourceTree tree = read_tree(source_root());
    return tree;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

// ---- The repository --------------------------------------------------------------------------

TEST(IncludeLayers, TheSourcesAndTheLayerListAreRead) {
    // A wrong root or an unread list would pass every other check with nothing to look at.
    size_t include_count = 0;
    for (const auto& [file, text] : shipped_tree()) {
        include_count += includes_of(text).size();
    }
    EXPECT_GT(include_count, 1000u);
    ASSERT_GE(shipped_layers().folders().size(), 3u);
    EXPECT_EQ(shipped_layers().folders().back(), "app");
    for (const std::string& folder : shipped_layers().folders()) {
        EXPECT_TRUE(fs::is_directory(source_root() / folder)) << folder << " is listed but is no folder";
    }
}

TEST(IncludeLayers, TheArchitectureDocumentListsTheLayersInOrder) {
    // docs/ARCHITECTURE.md is where a newcomer learns the layers; its table must not drift from the
    // list the build and this test obey. Its rows start with the layer's folder in backticks.
    std::ifstream in(source_root() / "docs/ARCHITECTURE.md");
    ASSERT_TRUE(in.good()) << "docs/ARCHITECTURE.md is missing";
    std::vector<std::string> documented;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("| `", 0) != 0) {
            continue;
        }
        const size_t end = line.find('`', 3);
        if (end != std::string::npos && is_project_path(line.substr(3, end - 3) + "/")) {
            documented.push_back(line.substr(3, end - 3));
        }
    }
    EXPECT_EQ(documented, shipped_layers().folders());
}

TEST(IncludeLayers, NoFileRunsBackUpOrNamesAMissingFile) {
    const std::vector<std::string> problems = layering_problems(shipped_tree(), shipped_layers());
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// ---- Planted back-edges ------------------------------------------------------------------------

const Layers& fixture_layers() {
    static const Layers layers({"engine/core", "engine/scene", "game/core", "game/items", "game/actions",
                                "game/board", "game/flow", "app"});
    return layers;
}

SourceTree fixture_tree() {
    return {
        {"engine/core/log.h", "#pragma once\nnamespace eng {\nclass Log {};\n}\n"},
        {"game/items/item.h",
         "#pragma once\nnamespace game {\nclass Item {\npublic:\n    struct Slot {};\n};\n}\n"},
        {"game/actions/rule_context.h", "#pragma once\nnamespace game {\nclass RuleContext final {};\n}\n"},
        {"game/board/ball.h", "#pragma once\nnamespace game {\nclass Ball : public Item {\n};\n}\n"},
        {"game/flow/step.h", "#pragma once\nnamespace game {\nstruct Step {\n    int frames = 0;\n};\n}\n"},
        {"game/flow/step.cpp", "namespace game {\nvoid count() {\n    using Frames = int;\n}\n}\n"},
    };
}

struct Planted {
    const char* what;
    const char* file;
    const char* text;
    const char* expected;  // in one of the problems; null when the file must pass
};

constexpr Planted PLANTED[] = {
    {"a quoted include", "game/items/probe.h", "#include \"game/board/ball.h\"\n",
     "game/items may not include game/board"},
    {"an angle-bracket include", "game/items/probe.h", "#include <game/board/ball.h>\n",
     "game/items may not include game/board"},
    {"a path through .. beside the file", "game/items/probe.h", "#include \"../board/ball.h\"\n",
     "game/items may not include game/board"},
    {"a path through .. from the root", "game/items/probe.h", "#include \"game/items/../board/ball.h\"\n",
     "game/items may not include game/board"},
    {"an .inl file", "game/items/probe.inl", "#include \"game/board/ball.h\"\n",
     "game/items may not include game/board"},
    {"an .ipp file", "game/items/probe.ipp", "  #  include <game/flow/step.h>\n",
     "game/items may not include game/flow"},
    {"a forward declaration", "game/items/item_rule.h", "namespace game {\nclass RuleContext;\n}\n",
     "names RuleContext, a type of game/actions"},
    {"a type named in a signature", "game/items/rule_binding.h",
     "#include <functional>\nnamespace game {\nusing RuleHandler = std::function<void(RuleContext&)>;\n}\n",
     "names RuleContext, a type of game/actions"},
    {"the engine naming a game type", "engine/scene/node.h",
     "namespace eng {\nclass Node {\n    game::Ball* ball;\n};\n}\n", "names Ball, a type of game/board"},
    {"a harmless .. still refused", "game/board/probe.h", "#include \"game/board/../items/item.h\"\n",
     "goes through `..`"},
    {"a missing file", "game/board/probe.h", "#include \"game/board/bal.h\"\n", "names no file"},
    {"a path from the file's own folder", "game/board/probe.h", "#include \"ball.h\"\n", "names no file"},
    {"a file outside every layer", "game/extra/probe.h", "namespace game {}\n", "is in no layer"},

    {"an include of a lower layer", "game/board/probe.cpp",
     "#include \"game/items/item.h\"\n#include <vector>\n", nullptr},
    {"higher names in comments and strings", "game/items/probe.cpp",
     "// RuleContext and Ball live above; #include \"game/board/ball.h\"\n"
     "/* #include <game/flow/step.h> */\nconst char* text = \"#include \\\"game/board/ball.h\\\" Ball\";\n"
     "const char* raw = R\"x(Ball \"quoted\" RuleContext)x\";\n",
     nullptr},
    {"a foreign member sharing a higher name", "engine/core/world.cpp",
     "void step(b2World* world) { world->Step(1); other.Step(); b2::Step(); }\n", nullptr},
    {"a template parameter sharing a higher name", "game/core/run.h",
     "namespace game {\ntemplate <class Step>\nvoid run(Step step) {}\n}\n", nullptr},
    {"a name a higher source file gives a local type", "engine/core/keys.h",
     "namespace eng {\nenum class Key { Frames };\n}\n", nullptr},
    {"a source file's local type sharing a higher name", "game/core/count.cpp",
     "namespace game {\nstruct Step {\n    int frames = 0;\n};\nint count(Step step) { return step.frames; "
     "}\n}\n",
     nullptr},
    {"a nested type of its own sharing a higher name", "game/core/slots.h",
     "namespace game {\nclass Slots {\n    struct Step {};\n    Step first;\n};\n}\n", nullptr},
};

TEST(IncludeLayers, PlantedBackEdgesAreFoundAndHarmlessFilesPass) {
    ASSERT_TRUE(layering_problems(fixture_tree(), fixture_layers()).empty())
        << joined(layering_problems(fixture_tree(), fixture_layers()));
    for (const Planted& planted : PLANTED) {
        SourceTree tree = fixture_tree();
        tree[planted.file] = planted.text;
        const std::vector<std::string> problems = layering_problems(tree, fixture_layers());
        if (planted.expected == nullptr) {
            EXPECT_TRUE(problems.empty()) << planted.what << ":\n" << joined(problems);
            continue;
        }
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& problem) {
            return problem.find(planted.file) == 0 && problem.find(planted.expected) != std::string::npos;
        });
        EXPECT_TRUE(found) << planted.what << ": expected \"" << planted.expected << "\" in:\n"
                           << joined(problems);
    }
}

}  // namespace
