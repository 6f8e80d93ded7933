#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/font.h"
#include "engine/render/font_face.h"
#include "engine/render/glyph_atlas.h"

namespace eng {

/// The game's fonts: "Noto Sans CJK SC" Regular and Bold, each file opened once on first use and
/// shared by every size, and the glyph atlas they share. The files are looked for where the
/// system's font package puts them; only when they are not there is fontconfig asked, since
/// loading its whole configuration costs more than the rest of a headless start-up. Owned by the
/// root services; call
/// `shutdown()` (or destroy it) before the renderer's GL context goes, since atlas pages are
/// textures. Works without any video subsystem (measuring only needs the font files).
class FontLibrary {
public:
    static constexpr const char* FAMILY = "Noto Sans CJK SC";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Initialises SDL_ttf and looks the family up (the known locations first, then fontconfig).
    /// False, with "FontLibrary: ..." logged, when SDL_ttf fails or no font file is found; `get`
    /// then returns null. Opens no font file. Safe to call twice.
    bool init();
    /// Uses these files instead of asking fontconfig (tests, other platforms). An empty bold path
    /// draws bold by emboldening the regular face.
    void set_font_files(const std::string& regular_path, int regular_index, const std::string& bold_path,
                        int bold_index);
    /// The font at `size` px (clamped to 1..512), made on first request; null when no font file
    /// could be opened. The pointer stays valid until `shutdown`. Every size fills atlas space of
    /// its own: animate a label's scale, not its font size.
    Font* get(int size, bool bold = false);
    /// Closes every font and frees the atlas. `get` returns null afterwards until `init` again.
    void shutdown();

    GlyphAtlas& atlas() { return *_atlas; }
    const std::string& regular_path() const { return _regular_path; }
    int regular_index() const { return _regular_index; }
    const std::string& bold_path() const { return _bold_path; }
    int bold_index() const { return _bold_index; }

    /// Asks fontconfig for `family` at the given weight; false when nothing with that family
    /// name is installed (fontconfig's nearest substitute is not accepted).
    static bool find_font_file(const std::string& family, bool bold, std::string& path, int& index);
    /// Where the system's font package installs the family: face `index` of `path` when that file
    /// exists, without asking fontconfig. False when it is not there.
    static bool find_known_font_file(bool bold, std::string& path, int& index);

    /// Font files opened so far; one per file whatever the number of sizes.
    size_t open_face_count() const { return _faces.size(); }

private:
    FontFace* face(const std::string& path, int index);
    /// A known location that turned out to hold another family: ask fontconfig after all.
    bool confirm_known_files();

    bool _known_location = false;
    bool _ttf_started = false;
    bool _ready = false;
    std::string _regular_path;
    int _regular_index = 0;
    std::string _bold_path;
    int _bold_index = 0;
    uint32_t _next_serial = 1;
    std::unique_ptr<GlyphAtlas> _atlas;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> _faces;
    std::map<int, std::unique_ptr<Font>> _fonts;  // key: size * 2 + bold
};

}  // namespace eng
