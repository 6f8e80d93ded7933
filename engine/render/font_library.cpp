/*
 * Finds the font files for Latin and Chinese text, opens their faces on demand and hands out one
 * cached font per size and weight. `init` settles the paths, by file name first and through
 * fontconfig when the Chinese collection is not found that way; `get` then builds fonts, which
 * reach the collection through `fallback_face`. A collection found by file name alone is marked by
 * `_known_location`, and its family name is checked once, just before its first use. An empty path
 * stands for an absent face: no fallback, or a bold that has to be synthesised. Fonts point at
 * faces, so they are dropped first, and `get` returns null until `init` has succeeded.
 */
#include "engine/render/font_library.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/render/utf8.h"

namespace eng {

FontLibrary::FontLibrary() : _atlas(std::make_unique<GlyphAtlas>()) {}

FontLibrary::~FontLibrary() {
    shutdown();
}

// Asks fontconfig for `family` in an upright face of the wanted weight. When the match turns out
// to be too light for bold, `path` and `index` have already been overwritten although the result
// is false, so callers clear the bold path themselves.
bool FontLibrary::find_font_file(const std::string& family, bool bold, std::string& path, int& index) {
    // This is a configuration of our own, not fontconfig's shared one, so each path past this
    // check has to destroy it.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Fontconfig needs both substitutions, the configured rules and then the defaults, before a
    // pattern can be matched.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    bool found = false;
    if (match != nullptr) {
        // FcFontMatch always answers with something; only a face that carries the family name
        // counts, so a machine without the CJK fonts reports it instead of drawing boxes.
        FcChar8* name = nullptr;
        // A face can list several family names, for instance one per language, so each is compared
        // until one is equal.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (family == reinterpret_cast<const char*>(name)) {
                found = true;
                break;
            }
        }
        FcChar8* file = nullptr;
        int face = 0;
        if (found && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &face);
            // The string belongs to `match`, so it is copied out before the pattern is destroyed.
            path = reinterpret_cast<const char*>(file);
            index = face;
            int weight = 0;
            if (bold && FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                weight < FC_WEIGHT_DEMIBOLD) {
                found = false;  // only a regular face exists; the caller emboldens it instead
            }
        } else {
            found = false;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

namespace {

// The content's choice (project settings "brimwold/fonts/..."), with these as the defaults of a
// game run without its settings file (tests).
const std::vector<std::string> DEFAULT_FOLDERS = {
    "/usr/share/fonts/truetype/noto/", "/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/opentype/noto/",
    "/usr/share/fonts/noto-cjk/"};
const std::vector<std::string> DEFAULT_LATIN_REGULAR = {"NotoSans-Regular.ttf"};
const std::vector<std::string> DEFAULT_LATIN_BOLD = {"NotoSans-Bold.ttf"};
// The collections hold the family for each region; Simplified Chinese is their third face.
constexpr int SIMPLIFIED_CHINESE_FACE = 2;

// The default applies only when the setting is not an array. An array that is present but empty
// gives an empty list, which is how the content can ask for no files at all. Entries that are not
// strings are dropped.
std::vector<std::string> text_list(std::string_view key, const std::vector<std::string>& fallback) {
    const Variant value = ProjectSettings::get(key);
    if (!value.is_array()) {
        return fallback;
    }
    std::vector<std::string> texts;
    for (const Variant& entry : value.as_array()) {
        if (entry.is_string()) {
            texts.push_back(entry.as_string());
        }
    }
    return texts;
}

bool is_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The first folder holding `name`: the content's own fonts folder, then the named ones.
std::string find_in_folders(const std::string& name) {
    if (name.empty()) {
        return "";
    }
    // A file shipped with the content wins over one of the same name installed on the machine.
    if (const std::optional<std::string> shipped = Paths::resolve_content_path("fonts/" + name);
        shipped && is_file(*shipped)) {
        return *shipped;
    }
    for (const std::string& folder : text_list("brimwold/fonts/folders", DEFAULT_FOLDERS)) {
        // Adds a slash only where one is missing: "/a" and "/a/" both give "/a/name", and an empty
        // folder leaves the bare name, relative to the working directory.
        const std::string candidate = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name;
        if (is_file(candidate)) {
            return candidate;
        }
    }
    return "";
}

}  // namespace

// Locates the collection by file name, without opening it or looking at its family;
// `confirm_collection` does that later. The outputs are untouched when it returns false.
bool FontLibrary::find_known_font_file(bool bold, std::string& path, int& index) {
    const std::string name =
        bold ? ProjectSettings::get_string("brimwold/fonts/cjk_bold", "NotoSansCJK-Bold.ttc")
             : ProjectSettings::get_string("brimwold/fonts/cjk_regular", "NotoSansCJK-Regular.ttc");
    const std::string found = find_in_folders(name);
    if (found.empty()) {
        return false;
    }
    path = found;
    index = static_cast<int>(ProjectSettings::get_int("brimwold/fonts/cjk_face", SIMPLIFIED_CHINESE_FACE));
    return true;
}

// The two lists are paired by position: the first regular file that exists decides, and only the
// bold entry at the same index is tried. With the second regular file found, the second bold one
// is looked up, and `bold_path` comes back empty if it is missing.
bool FontLibrary::find_latin_font_files(std::string& regular_path, std::string& bold_path) {
    const std::vector<std::string> regular = text_list("brimwold/fonts/latin_regular", DEFAULT_LATIN_REGULAR);
    const std::vector<std::string> bold = text_list("brimwold/fonts/latin_bold", DEFAULT_LATIN_BOLD);
    for (size_t i = 0; i < regular.size(); ++i) {
        std::string found = find_in_folders(regular[i]);
        if (!found.empty()) {
            regular_path = std::move(found);
            // Bold of another family would not match: emboldening the regular face looks closer.
            bold_path = i < bold.size() ? find_in_folders(bold[i]) : "";
            return true;
        }
    }
    return false;
}

bool FontLibrary::find_collection(std::string& regular, int& regular_index, std::string& bold,
                                  int& bold_index) {
    if (find_known_font_file(false, regular, regular_index)) {
        // The name proves nothing about the family inside, so this asks for the check before first
        // use. A path from fontconfig needs none, as its family was already compared.
        _known_location = true;
        if (!find_known_font_file(true, bold, bold_index)) {
            bold.clear();
        }
        return true;
    }
    if (!find_font_file(FAMILY, false, regular, regular_index)) {
        return false;
    }
    if (!find_font_file(FAMILY, true, bold, bold_index)) {
        Log::warning("FontLibrary",
                     std::string("no bold face for ") + FAMILY + ", emboldening the regular one");
        bold.clear();
    }
    return true;
}

// Can be called again: it returns at once when ready, and after a failure it retries only what is
// still undone, so SDL_ttf is not started twice.
bool FontLibrary::init() {
    if (_ready) {
        return true;
    }
    if (!_ttf_started) {
        if (TTF_Init() != 0) {
            Log::error("FontLibrary", std::string("SDL_ttf failed to start: ") + TTF_GetError());
            return false;
        }
        _ttf_started = true;
    }
    // A path is already present after `set_font_files`, or from an earlier `init` followed by
    // `shutdown`; the search is then skipped and those files are used.
    if (_regular_path.empty()) {
        std::string latin_regular;
        std::string latin_bold;
        const bool latin = find_latin_font_files(latin_regular, latin_bold);
        // Only the file's location is found here; it is opened when a glyph needs it.
        const bool collection = find_collection(_fallback_regular_path, _fallback_regular_index,
                                                _fallback_bold_path, _fallback_bold_index);
        if (latin) {
            set_first_face(latin_regular, 0, latin_bold, 0);
            if (!collection) {
                Log::warning("FontLibrary",
                             std::string("font family not found: ") + FAMILY +
                                 "; Chinese text and symbols the Latin face lacks draw as boxes");
            }
        } else if (collection) {
            // An empty list in the settings asks for no Latin face, so the collection taking over
            // is expected then and goes unlogged.
            if (!text_list("brimwold/fonts/latin_regular", DEFAULT_LATIN_REGULAR).empty()) {
                Log::info("FontLibrary",
                          "none of the Latin font files found; drawing Latin text from the CJK collection");
            }
            set_first_face(_fallback_regular_path, _fallback_regular_index, _fallback_bold_path,
                           _fallback_bold_index);
            // The collection is now the first face, so it has no fallback. `get` recognises this
            // case by the empty fallback path.
            _fallback_regular_path.clear();
            _fallback_bold_path.clear();
        } else {
            Log::error("FontLibrary", std::string("no Latin font file and font family not found: ") + FAMILY);
            return false;
        }
    }
    // `shutdown` releases the atlas, so a later `init` needs a new one.
    if (_atlas == nullptr) {
        _atlas = std::make_unique<GlyphAtlas>();
    }
    // Nothing is rasterised here: the atlas runs this when the first glyph is asked for and not
    // found, from within `Font::glyph`.
    _atlas->set_warm_up([this] { prewarm_glyphs(); });
    _ready = true;
    return true;
}

namespace {

struct PrewarmEntry {
    int size = 0;
    bool bold = false;
    std::vector<int> outlines;
    std::string characters;
};

// "34 regular 0,4 0123456789+-x$": a size, a weight, the outlines, then every character to make.
std::optional<PrewarmEntry> parse_prewarm_entry(const std::string& text) {
    // Only the first three spaces separate fields, so the characters may themselves include
    // spaces. In the example above they are at 2, 10 and 14: the weight is the 7 characters from
    // 3, the outlines the 3 from 11, and the rest starts at 15.
    const size_t weight_at = text.find(' ');
    const size_t outlines_at = weight_at == std::string::npos ? weight_at : text.find(' ', weight_at + 1);
    const size_t characters_at =
        outlines_at == std::string::npos ? outlines_at : text.find(' ', outlines_at + 1);
    if (characters_at == std::string::npos || characters_at + 1 >= text.size()) {
        return std::nullopt;
    }
    PrewarmEntry entry;
    const std::string weight = text.substr(weight_at + 1, outlines_at - weight_at - 1);
    if (weight != "regular" && weight != "bold") {
        return std::nullopt;
    }
    entry.bold = weight == "bold";
    // Three digits at most keep `std::stoi` from throwing, and signs or blanks are refused. Larger
    // values than a font accepts are clamped later, by `get` and `Font::glyph`.
    const auto whole_number = [](const std::string& digits, int& value) {
        if (digits.empty() || digits.size() > 3 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        value = std::stoi(digits);
        return true;
    };
    if (!whole_number(text.substr(0, weight_at), entry.size) || entry.size < 1) {
        return std::nullopt;
    }
    const std::string outlines = text.substr(outlines_at + 1, characters_at - outlines_at - 1);
    // For "0,4" it reads "0" at 0 and "4" at 2, then `from` becomes 4 and the loop ends. The `<=`
    // lets an empty last piece be seen, so "0," is rejected as a whole instead of passing as "0".
    for (size_t from = 0; from <= outlines.size();) {
        const size_t comma = std::min(outlines.find(',', from), outlines.size());
        int outline = 0;
        if (!whole_number(outlines.substr(from, comma - from), outline)) {
            return std::nullopt;
        }
        entry.outlines.push_back(outline);
        from = comma + 1;
    }
    entry.characters = text.substr(characters_at + 1);
    return entry;
}

}  // namespace

// Returns how many glyphs were added, so those already in the atlas do not count. It runs in the
// middle of another font's `glyph` call; the fonts that `get` adds here leave that one in place,
// since each is held by its own pointer.
size_t FontLibrary::prewarm_glyphs() {
    if (!_ready || _atlas == nullptr) {
        return 0;
    }
    // Whatever runs now makes its glyphs itself: the warm-up is not asked for again.
    _atlas->set_warm_up(nullptr);
    const size_t before = _atlas->glyph_count();
    for (const std::string& text : text_list("brimwold/fonts/prewarm", {})) {
        const std::optional<PrewarmEntry> entry = parse_prewarm_entry(text);
        if (!entry) {
            Log::warning("FontLibrary",
                         "prewarm entry \"" + text + "\" is not \"SIZE regular|bold OUTLINES CHARACTERS\"");
            continue;
        }
        Font* font = get(entry->size, entry->bold);
        if (font == nullptr) {
            continue;
        }
        for (const int outline : entry->outlines) {
            size_t offset = 0;
            while (offset < entry->characters.size()) {
                font->glyph(Utf8::next(entry->characters, offset), outline);
            }
        }
    }
    return _atlas->glyph_count() - before;
}

// Replaces the search with given files, which are taken as they are: no family check and no
// fallback. Fonts handed out earlier are destroyed here, so their pointers must not be used
// afterwards. The atlas keeps its old images, but new fonts take new serials and cannot match
// them.
void FontLibrary::set_font_files(const std::string& regular_path, int regular_index,
                                 const std::string& bold_path, int bold_index) {
    _fonts.clear();
    _faces.clear();
    _known_location = false;
    set_first_face(regular_path, regular_index, bold_path, bold_index);
    _fallback_regular_path.clear();
    _fallback_bold_path.clear();
}

// The paths are taken by value, so `init` can pass the fallback members and clear them straight
// after.
void FontLibrary::set_first_face(std::string regular_path, int regular_index, std::string bold_path,
                                 int bold_index) {
    _regular_path = std::move(regular_path);
    _regular_index = regular_index;
    _bold_path = std::move(bold_path);
    _bold_index = bold_index;
}

// One face is kept per file and index, shared by the sizes that use it. A face that failed to open
// stays in the map too, so it is not tried and logged again.
FontFace* FontLibrary::face(const std::string& path, int index) {
    if (path.empty()) {
        return nullptr;
    }
    auto& slot = _faces[{path, index}];
    if (slot == nullptr) {
        slot = std::make_unique<FontFace>(path, index);
    }
    return slot.get();
}

// Opens the collection and compares its family name; on a mismatch it replaces the paths with
// fontconfig's answer. `regular` must not be empty, because `face` would return null. On failure
// both paths are left empty.
bool FontLibrary::confirm_collection(std::string& regular, int& regular_index, std::string& bold,
                                     int& bold_index) {
    // Cleared first, so the check happens once whatever its outcome.
    _known_location = false;
    FontFace* opened = face(regular, regular_index);
    if (opened->is_open() && opened->family_name() == FAMILY) {
        return true;
    }
    Log::warning("FontLibrary", regular + " does not hold " + FAMILY + ", asking fontconfig");
    // No font holds this face yet: it is confirmed before its first use.
    _faces.erase({regular, regular_index});
    // The bold file was found by name beside the wrong regular one, so it is given up as well.
    // This has to follow the erase, which still needs the path as its key.
    regular.clear();
    bold.clear();
    if (!find_font_file(FAMILY, false, regular, regular_index)) {
        Log::error("FontLibrary", std::string("font family not found: ") + FAMILY);
        return false;
    }
    if (!find_font_file(FAMILY, true, bold, bold_index)) {
        bold.clear();
    }
    return true;
}

// Runs when a font meets its first glyph that its own face lacks. An empty result makes that font
// draw its own missing-glyph box.
Font::Fallback FontLibrary::fallback_face(bool bold) {
    if (_fallback_regular_path.empty()) {
        return {};
    }
    if (_known_location && !confirm_collection(_fallback_regular_path, _fallback_regular_index,
                                               _fallback_bold_path, _fallback_bold_index)) {
        // With the path empty, later calls return at once and fonts made from now on get no
        // fallback.
        _fallback_regular_path.clear();
        _fallback_bold_path.clear();
        return {};
    }
    const bool bold_file = bold && !_fallback_bold_path.empty();
    FontFace* opened = bold_file ? face(_fallback_bold_path, _fallback_bold_index)
                                 : face(_fallback_regular_path, _fallback_regular_index);
    if (opened == nullptr || !opened->is_open()) {
        return {};
    }
    // Emboldening is asked for only when bold was wanted and the regular file has to stand in for
    // it.
    return {opened, bold && !bold_file};
}

// Returns the shared font for a size and weight, or null when its file cannot be used. The library
// keeps ownership.
Font* FontLibrary::get(int size, bool bold) {
    if (!_ready) {
        return nullptr;
    }
    // The collection drawing everything, found by its file name, is checked before its first use.
    if (_known_location && _fallback_regular_path.empty() &&
        !confirm_collection(_regular_path, _regular_index, _bold_path, _bold_index)) {
        // The regular path is now empty too, so `get` gives null until another `init` searches
        // again and succeeds.
        _ready = false;
        return nullptr;
    }
    // Clamped before the key is made, so a request for 600 shares the font of 512.
    size = std::clamp(size, 1, 512);
    // Size and weight in one number: 34 regular is 68, 34 bold is 69, so no two combinations meet.
    const int key = size * 2 + (bold ? 1 : 0);
    auto found = _fonts.find(key);
    if (found != _fonts.end()) {
        return found->second->is_valid() ? found->second.get() : nullptr;
    }
    const bool use_bold_file = bold && !_bold_path.empty();
    FontFace* file = use_bold_file ? face(_bold_path, _bold_index) : face(_regular_path, _regular_index);
    std::function<Font::Fallback()> fallback;
    if (!_fallback_regular_path.empty()) {
        // Capturing `this` holds because the library owns the font and destroys it in `shutdown`
        // at the latest. The paths are read when the fallback is needed, so a collection corrected
        // in the meantime is picked up.
        fallback = [this, bold] { return fallback_face(bold); };
    }
    // The collection's own bold face draws its ideographs one em wide; an emboldened one widens them.
    const bool ideographs_em_wide = fallback && (!bold || !_fallback_bold_path.empty());
    // The serial is part of the font's key in the atlas, so two fonts never share glyph images,
    // even when they draw from the same face.
    auto font = std::make_unique<Font>(file, size, bold, bold && !use_bold_file, _next_serial++, _atlas.get(),
                                       std::move(fallback), ideographs_em_wide);
    Font* result = font->is_valid() ? font.get() : nullptr;
    // A failed open is remembered as well, so a broken file logs once, not every frame.
    _fonts.emplace(key, std::move(font));
    return result;
}

// The order matters: fonts hold plain pointers to faces and the atlas, and faces close their
// SDL_ttf fonts when destroyed, which must come before `TTF_Quit`. A second call, such as the
// destructor's, finds nothing left to do. The paths stay for a later `init`.
void FontLibrary::shutdown() {
    _fonts.clear();
    _faces.clear();
    _atlas.reset();
    _ready = false;
    if (_ttf_started) {
        TTF_Quit();
        _ttf_started = false;
    }
}

}  // namespace eng
