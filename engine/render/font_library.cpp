#include "engine/render/font_library.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "engine/core/log.h"

namespace eng {

FontLibrary::FontLibrary() : _atlas(std::make_unique<GlyphAtlas>()) {}

FontLibrary::~FontLibrary() {
    shutdown();
}

bool FontLibrary::find_font_file(const std::string& family, bool bold, std::string& path, int& index) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    bool found = false;
    if (match != nullptr) {
        // FcFontMatch always answers with something; only a face that carries the family name
        // counts, so a machine without the CJK fonts reports it instead of drawing boxes.
        FcChar8* name = nullptr;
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

bool FontLibrary::find_known_font_file(bool bold, std::string& path, int& index) {
    // The collections hold the family for each region; Simplified Chinese is their third face.
    static constexpr std::array<const char*, 2> FOLDERS = {"/usr/share/fonts/opentype/noto/",
                                                           "/usr/share/fonts/noto-cjk/"};
    constexpr int SIMPLIFIED_CHINESE_FACE = 2;
    for (const char* folder : FOLDERS) {
        const std::string candidate =
            std::string(folder) + (bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc");
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            path = candidate;
            index = SIMPLIFIED_CHINESE_FACE;
            return true;
        }
    }
    return false;
}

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
    if (_regular_path.empty() && find_known_font_file(false, _regular_path, _regular_index)) {
        _known_location = true;
        if (!find_known_font_file(true, _bold_path, _bold_index)) {
            _bold_path.clear();
        }
    }
    if (_regular_path.empty()) {
        if (!find_font_file(FAMILY, false, _regular_path, _regular_index)) {
            Log::error("FontLibrary", std::string("font family not found: ") + FAMILY);
            return false;
        }
        if (!find_font_file(FAMILY, true, _bold_path, _bold_index)) {
            Log::warning("FontLibrary",
                         std::string("no bold face for ") + FAMILY + ", emboldening the regular one");
            _bold_path.clear();
        }
    }
    if (_atlas == nullptr) {
        _atlas = std::make_unique<GlyphAtlas>();
    }
    _ready = true;
    return true;
}

void FontLibrary::set_font_files(const std::string& regular_path, int regular_index,
                                 const std::string& bold_path, int bold_index) {
    _fonts.clear();
    _faces.clear();
    _known_location = false;
    _regular_path = regular_path;
    _regular_index = regular_index;
    _bold_path = bold_path;
    _bold_index = bold_index;
}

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

bool FontLibrary::confirm_known_files() {
    _known_location = false;
    FontFace* regular = face(_regular_path, _regular_index);
    if (regular->is_open() && regular->family_name() == FAMILY) {
        return true;
    }
    Log::warning("FontLibrary", _regular_path + " does not hold " + FAMILY + ", asking fontconfig");
    _faces.clear();
    _regular_path.clear();
    _bold_path.clear();
    if (!find_font_file(FAMILY, false, _regular_path, _regular_index)) {
        Log::error("FontLibrary", std::string("font family not found: ") + FAMILY);
        return false;
    }
    if (!find_font_file(FAMILY, true, _bold_path, _bold_index)) {
        _bold_path.clear();
    }
    return true;
}

Font* FontLibrary::get(int size, bool bold) {
    if (!_ready) {
        return nullptr;
    }
    if (_known_location && !confirm_known_files()) {
        _ready = false;
        return nullptr;
    }
    size = std::clamp(size, 1, 512);
    const int key = size * 2 + (bold ? 1 : 0);
    auto found = _fonts.find(key);
    if (found != _fonts.end()) {
        return found->second->is_valid() ? found->second.get() : nullptr;
    }
    const bool use_bold_file = bold && !_bold_path.empty();
    FontFace* file = use_bold_file ? face(_bold_path, _bold_index) : face(_regular_path, _regular_index);
    auto font =
        std::make_unique<Font>(file, size, bold, bold && !use_bold_file, _next_serial++, _atlas.get());
    Font* result = font->is_valid() ? font.get() : nullptr;
    // A failed open is remembered as well, so a broken file logs once, not every frame.
    _fonts.emplace(key, std::move(font));
    return result;
}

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
