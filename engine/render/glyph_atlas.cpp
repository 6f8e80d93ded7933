#include "engine/render/glyph_atlas.h"

#include "engine/core/log.h"

namespace eng {

const AtlasGlyph* GlyphAtlas::find(uint64_t face_key, char32_t codepoint) const {
    auto found = _glyphs.find(key(face_key, codepoint));
    return found == _glyphs.end() ? nullptr : &found->second;
}

const AtlasGlyph* GlyphAtlas::add(uint64_t face_key, char32_t codepoint, int w, int h, const uint8_t* rgba,
                                  int pitch, Vector2 offset) {
    AtlasGlyph glyph;
    glyph.offset = offset;
    if (w > 0 && h > 0 && rgba != nullptr) {
        if (w + 1 > PAGE_SIZE || h + 1 > PAGE_SIZE) {
            Log::warning("GlyphAtlas", "glyph too large");
        } else {
            AtlasPacker::Slot slot;
            Page* page = nullptr;
            for (Page& candidate : _pages) {
                slot = candidate.packer.insert(w, h);
                if (slot.ok) {
                    page = &candidate;
                    break;
                }
            }
            if (page == nullptr) {
                _pages.push_back(
                    Page{std::make_shared<Texture>(PAGE_SIZE, PAGE_SIZE), AtlasPacker(PAGE_SIZE, PAGE_SIZE)});
                page = &_pages.back();
                slot = page->packer.insert(w, h);
            }
            page->texture->blit(slot.x, slot.y, w, h, rgba, pitch);
            glyph.texture = page->texture;
            glyph.region = Rect(slot.x, slot.y, w, h);
        }
    }
    auto [it, inserted] = _glyphs.insert_or_assign(key(face_key, codepoint), glyph);
    (void)inserted;
    return &it->second;
}

}  // namespace eng
