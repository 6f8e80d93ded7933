#pragma once

#include <cstddef>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace eng {

/// One face of one font file, open once and shared by every size, weight emboldening and outline
/// drawn from it: a CJK collection face holds megabytes of tables, so a face per size would hold
/// them many times over. The file is mapped rather than read, so only the pages a glyph touches
/// are ever loaded. SDL_ttf keeps size, outline and style as state of the open face; each user
/// states what it needs through `use` before asking anything, and the face changes only what
/// differs. Owned by `FontLibrary`; main thread only.
class FontFace {
public:
    /// Opens face `index` of `path`; `is_open()` is false (with one "Font: cannot open" line
    /// logged) when that fails.
    FontFace(const std::string& path, int index);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool is_open() const { return _font != nullptr; }
    const std::string& path() const { return _path; }
    /// Bytes of the file mapped for this face (0 when it did not open).
    size_t mapped_size() const { return _mapped_size; }
    /// The family name the file gives this face; empty when it is not open.
    std::string family_name() const;

    /// The open face set to `size` px, `outline` px of outline and synthetic bold on or off; null
    /// when the face is not open. Valid until the next call.
    TTF_Font* use(int size, int outline, bool synthetic_bold);

private:
    std::string _path;
    void* _mapped = nullptr;
    size_t _mapped_size = 0;
    TTF_Font* _font = nullptr;
    int _size = 0;
    int _outline = 0;
    bool _synthetic_bold = false;
};

}  // namespace eng
