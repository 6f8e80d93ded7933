#include "engine/render/font_face.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace eng {

namespace {

// Any size will do to open: every user sets its own before it asks.
constexpr int OPEN_SIZE = 16;

}  // namespace

FontFace::FontFace(const std::string& path, int index) : _path(path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_size > 0) {
        void* mapped = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            _mapped = mapped;
            _mapped_size = static_cast<size_t>(info.st_size);
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    if (_mapped != nullptr) {
        SDL_RWops* source = SDL_RWFromConstMem(_mapped, static_cast<int>(_mapped_size));
        _font = source != nullptr ? TTF_OpenFontIndexRW(source, 1, OPEN_SIZE, index) : nullptr;
    }
    if (_font == nullptr) {
        Log::warning("Font",
                     "cannot open " + path + ": " + (_mapped != nullptr ? TTF_GetError() : "no such file"));
        return;
    }
    _size = OPEN_SIZE;
    // Kerning is off so that a run's width is the sum of its advances (see Font).
    TTF_SetFontKerning(_font, 0);
    TTF_SetFontHinting(_font, TTF_HINTING_LIGHT);
}

FontFace::~FontFace() {
    if (_font != nullptr) {
        TTF_CloseFont(_font);
    }
    if (_mapped != nullptr) {
        ::munmap(_mapped, _mapped_size);
    }
}

std::string FontFace::family_name() const {
    const char* name = _font != nullptr ? TTF_FontFaceFamilyName(_font) : nullptr;
    return name != nullptr ? name : "";
}

TTF_Font* FontFace::use(int size, int outline, bool synthetic_bold) {
    if (_font == nullptr) {
        return nullptr;
    }
    // Each change drops SDL_ttf's own glyph cache; the callers keep theirs (advances, the atlas),
    // so switching costs little.
    if (size != _size) {
        TTF_SetFontSize(_font, size);
        _size = size;
    }
    if (synthetic_bold != _synthetic_bold) {
        TTF_SetFontStyle(_font, synthetic_bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        _synthetic_bold = synthetic_bold;
    }
    if (outline != _outline) {
        TTF_SetFontOutline(_font, outline);
        _outline = outline;
    }
    return _font;
}

}  // namespace eng
