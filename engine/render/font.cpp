#include "engine/render/font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/render/font_face.h"
#include "engine/render/utf8.h"

namespace eng {

namespace {

constexpr int MAX_OUTLINE = 64;

bool is_control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

// The ideographs of the original unified block, which the CJK collection holds every one of.
bool is_unified_ideograph(char32_t cp) {
    return cp >= 0x4E00 && cp <= 0x9FA5;
}

}  // namespace

Font::Font(FontFace* face, int size, bool bold, bool synthetic_bold, uint32_t serial, GlyphAtlas* atlas,
           std::function<Fallback()> fallback, bool ideographs_em_wide)
    : _size(size),
      _bold(bold),
      _synthetic_bold(synthetic_bold),
      _serial(serial),
      _atlas(atlas),
      _face(face != nullptr && face->is_open() ? face : nullptr),
      _open_fallback(std::move(fallback)),
      _ideographs_em_wide(ideographs_em_wide) {
    TTF_Font* base = face_for_outline(0);
    if (base == nullptr) {
        return;
    }
    _ascent = static_cast<float>(TTF_FontAscent(base));
    _descent = static_cast<float>(-TTF_FontDescent(base));
    // FreeType rounds the line skip apart from the ascent and descent, so a face whose line gap
    // is zero can report a line a pixel shorter than the two: a line always holds both.
    _line_height = std::max(static_cast<float>(TTF_FontLineSkip(base)), _ascent + _descent);
}

Font::~Font() = default;

TTF_Font* Font::face_for_outline(int outline) const {
    return _face != nullptr ? _face->use(_size, std::clamp(outline, 0, MAX_OUTLINE), _synthetic_bold)
                            : nullptr;
}

TTF_Font* Font::face_for(char32_t cp, int outline, float& ascent) const {
    ascent = _ascent;
    TTF_Font* own = face_for_outline(outline);
    if (own == nullptr || is_control(cp) || TTF_GlyphIsProvided32(own, cp) != 0) {
        return own;
    }
    if (_open_fallback) {
        _fallback = _open_fallback();
        _open_fallback = nullptr;
        if (TTF_Font* other = _fallback.face != nullptr
                                  ? _fallback.face->use(_size, 0, _fallback.synthetic_bold)
                                  : nullptr) {
            _fallback_ascent = static_cast<float>(TTF_FontAscent(other));
        }
    }
    if (_fallback.face == nullptr) {
        return own;  // the face's own missing-glyph box
    }
    TTF_Font* other =
        _fallback.face->use(_size, std::clamp(outline, 0, MAX_OUTLINE), _fallback.synthetic_bold);
    if (other == nullptr || TTF_GlyphIsProvided32(other, cp) == 0) {
        return own;
    }
    ascent = _fallback_ascent;
    return other;
}

float Font::advance(char32_t cp) const {
    if (_face == nullptr || is_control(cp)) {
        return 0.0f;
    }
    auto found = _advances.find(cp);
    if (found != _advances.end()) {
        return found->second;
    }
    // An English screen measures a hidden Chinese label (the language button's own name): the
    // collection's 19 MB stay shut until a glyph of it is drawn.
    if (_ideographs_em_wide && _open_fallback && is_unified_ideograph(cp)) {
        TTF_Font* own = face_for_outline(0);
        if (own != nullptr && TTF_GlyphIsProvided32(own, cp) == 0) {
            const float em = static_cast<float>(_size);
            _advances.emplace(cp, em);
            return em;
        }
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    float ascent = 0.0f;
    if (TTF_GlyphMetrics32(face_for(cp, 0, ascent), cp, &minx, &maxx, &miny, &maxy, &adv) != 0) {
        adv = 0;
    }
    const float value = static_cast<float>(adv);
    _advances.emplace(cp, value);
    return value;
}

bool Font::has_glyph(char32_t cp) const {
    float ascent = 0.0f;
    TTF_Font* face = _face != nullptr ? face_for(cp, 0, ascent) : nullptr;
    return face != nullptr && TTF_GlyphIsProvided32(face, cp) != 0;
}

float Font::measure(std::string_view text) const {
    float width = 0.0f;
    size_t offset = 0;
    while (offset < text.size()) {
        width += advance(Utf8::next(text, offset));
    }
    return width;
}

TextRun Font::shape(std::string_view text, Color color) const {
    TextRun run;
    run.font = const_cast<Font*>(this);
    run.color = color;
    size_t offset = 0;
    float pen = 0.0f;
    while (offset < text.size()) {
        const char32_t cp = Utf8::next(text, offset);
        if (is_control(cp)) {
            continue;
        }
        run.glyphs.push_back(TextGlyph{cp, pen, false, Color()});
        pen += advance(cp);
    }
    run.width = pen;
    return run;
}

const AtlasGlyph* Font::glyph(char32_t cp, int outline) {
    if (_face == nullptr || _atlas == nullptr) {
        return nullptr;
    }
    outline = std::clamp(outline, 0, MAX_OUTLINE);
    const uint64_t face_key = (static_cast<uint64_t>(_serial) << 8) | static_cast<uint64_t>(outline);
    if (const AtlasGlyph* cached = _atlas->find(face_key, cp)) {
        return cached;
    }
    // The first glyph drawn makes the ones the content wants ready, this one perhaps among them.
    if (_atlas->warm_up_once()) {
        if (const AtlasGlyph* cached = _atlas->find(face_key, cp)) {
            return cached;
        }
    }
    float ascent = _ascent;
    TTF_Font* face = face_for(cp, outline, ascent);
    SDL_Surface* rendered = face != nullptr && !is_control(cp) && cp != U' '
                                ? TTF_RenderGlyph32_Blended(face, cp, SDL_Color{255, 255, 255, 255})
                                : nullptr;
    if (rendered == nullptr) {
        return _atlas->add(face_key, cp, 0, 0, nullptr, 0, Vector2());
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        return _atlas->add(face_key, cp, 0, 0, nullptr, 0, Vector2());
    }
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // Trim to the inked box: rendered glyphs carry the whole line height, mostly empty.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    const AtlasGlyph* stored;
    if (x1 < 0) {
        stored = _atlas->add(face_key, cp, 0, 0, nullptr, 0, Vector2());
    } else {
        // An outlined glyph's surface grows by the outline on every side, so its pen position is
        // `outline` right of the surface's left edge and its baseline `outline` below the plain
        // ascent; undoing both lines outline and fill up on the same pen position.
        const float baseline = ascent + static_cast<float>(outline);
        const Vector2 offset(x0 - outline, y0 - baseline);
        stored = _atlas->add(face_key, cp, x1 - x0 + 1, y1 - y0 + 1,
                             pixels + static_cast<size_t>(y0) * rgba->pitch + static_cast<size_t>(x0) * 4,
                             rgba->pitch, offset);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return stored;
}

}  // namespace eng
