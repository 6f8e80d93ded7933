#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/font_face.h"
#include "engine/render/glyph_atlas.h"

namespace eng {

/// The game's fonts, regular and bold, each file opened once on first use and shared by every
/// size, and the glyph atlas they share. Text is drawn from a Latin face and every glyph that
/// face lacks from the "Noto Sans CJK SC" collection, which is opened only when a glyph needs it:
/// it holds 19 MB of tables that an English game never reads. The content names the files
/// (project settings "brimwold/fonts/...") and the folders to look in; fontconfig is asked only
/// when none of them is there, since loading its whole configuration costs more than the rest
/// of a headless start-up. Without a Latin file the collection draws everything, as it can.
/// Owned by the root services; call `shutdown()` (or destroy it) before the renderer's GL
/// context goes, since atlas pages are textures. Works without any video subsystem (measuring
/// only needs the font files).
class FontLibrary {
public:
    static constexpr const char* FAMILY = "Noto Sans CJK SC";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Initialises SDL_ttf and looks the files up (the named folders first, then fontconfig).
    /// False, with "FontLibrary: ..." logged, when SDL_ttf fails or no font file is found; `get`
    /// then returns null. Opens no font file. Safe to call twice.
    bool init();
    /// Uses these files alone instead of looking (tests, other platforms), with no fallback for
    /// missing glyphs. An empty bold path draws bold by emboldening the regular face.
    void set_font_files(const std::string& regular_path, int regular_index, const std::string& bold_path,
                        int bold_index);
    /// The font at `size` px (clamped to 1..512), made on first request; null when no font file
    /// could be opened. The pointer stays valid until `shutdown`. Every size fills atlas space of
    /// its own: animate a label's scale, not its font size.
    Font* get(int size, bool bold = false);
    /// Makes the glyph images the content lists (project setting "brimwold/fonts/prewarm", each
    /// entry "SIZE regular|bold OUTLINE[,OUTLINE...] CHARACTERS"), so that a round's numbers,
    /// drawn at sizes no screen before it used, are not rasterised and uploaded mid-round. Runs
    /// by itself before the first glyph is drawn; a malformed entry is skipped with one line
    /// logged. Returns the number of glyph images it made.
    size_t prewarm_glyphs();
    /// Closes every font and frees the atlas. `get` returns null afterwards until `init` again.
    void shutdown();

    GlyphAtlas& atlas() { return *_atlas; }
    /// The face text is drawn from first (the Latin one where it was found).
    const std::string& regular_path() const { return _regular_path; }
    int regular_index() const { return _regular_index; }
    const std::string& bold_path() const { return _bold_path; }
    int bold_index() const { return _bold_index; }
    /// The collection drawing the glyphs the first face lacks; empty when the first face is the
    /// collection itself or the files were given.
    const std::string& fallback_regular_path() const { return _fallback_regular_path; }
    const std::string& fallback_bold_path() const { return _fallback_bold_path; }

    /// Asks fontconfig for `family` at the given weight; false when nothing with that family
    /// name is installed (fontconfig's nearest substitute is not accepted).
    static bool find_font_file(const std::string& family, bool bold, std::string& path, int& index);
    /// Where the content says the collection is: face `index` of `path` when that file exists,
    /// without asking fontconfig. False when it is not there.
    static bool find_known_font_file(bool bold, std::string& path, int& index);
    /// The first of the content's Latin files that exists in its folders, with the bold file of
    /// the same family (empty when that one is missing). False when none is there.
    static bool find_latin_font_files(std::string& regular_path, std::string& bold_path);

    /// Font files opened so far; one per file whatever the number of sizes.
    size_t open_face_count() const { return _faces.size(); }
    /// Bytes of font files mapped so far (reports and benchmarks).
    size_t mapped_bytes() const {
        size_t total = 0;
        for (const auto& [key, face] : _faces) {
            total += face->mapped_size();
        }
        return total;
    }

private:
    FontFace* face(const std::string& path, int index);
    void set_first_face(std::string regular_path, int regular_index, std::string bold_path, int bold_index);
    /// The collection's face for glyphs the first face lacks, opened on the first such glyph;
    /// null when there is none.
    Font::Fallback fallback_face(bool bold);
    /// The collection found by its file name must hold the family; where it holds another, the
    /// pair is looked up through fontconfig instead. False when that finds nothing either.
    bool confirm_collection(std::string& regular, int& regular_index, std::string& bold, int& bold_index);
    bool find_collection(std::string& regular, int& regular_index, std::string& bold, int& bold_index);

    bool _known_location = false;
    bool _ttf_started = false;
    bool _ready = false;
    std::string _regular_path;
    int _regular_index = 0;
    std::string _bold_path;
    int _bold_index = 0;
    std::string _fallback_regular_path;
    int _fallback_regular_index = 0;
    std::string _fallback_bold_path;
    int _fallback_bold_index = 0;
    uint32_t _next_serial = 1;
    std::unique_ptr<GlyphAtlas> _atlas;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> _faces;
    std::map<int, std::unique_ptr<Font>> _fonts;  // key: size * 2 + bold
};

}  // namespace eng
