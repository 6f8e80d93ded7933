#include "engine/render/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace eng {

namespace {

constexpr uint8_t OPAQUE = 255;

}  // namespace

int GlyphAtlas::rows_for_new_page(int glyph_height) const {
    if (_pages.empty()) {
        return PAGE_SIZE;
    }
    // The first page holds what a screen shows; a page past it holds what the first had no room
    // for, usually a few sizes of a few characters, so it starts small and each one after it is
    // twice as tall, which keeps their number (and the calls a text drawn from several costs)
    // low. Heights stay powers of two, as the first page's, so a driver samples them all alike.
    int rows = FIRST_EXTRA_PAGE_ROWS;
    for (size_t extra = 1; extra < _pages.size() && rows < PAGE_SIZE; ++extra) {
        rows *= 2;
    }
    while (rows < glyph_height + 1 && rows < PAGE_SIZE) {
        rows *= 2;
    }
    return std::min(rows, PAGE_SIZE);
}

GlyphAtlas::Page GlyphAtlas::open_page(int rows) {
    auto blocks = std::make_shared<Blocks>();
    // The page's pixels are laid out from its glyphs when a backend first uploads it (or anything
    // reads it): a page whose glyphs were made ahead and are never drawn holds no copy of itself.
    Page page{Texture::painted(PAGE_SIZE, rows, [blocks](Texture& into) { lay_out(*blocks, into); }),
              AtlasPacker(PAGE_SIZE, rows), blocks};
    // Clear, with white glyphs alone, a page is grey; its first coloured glyph takes that back.
    page.texture->set_grey(true);
    return page;
}

GlyphAtlas::Block GlyphAtlas::keep(int x, int y, int w, int h, const uint8_t* rgba, int pitch) {
    Block block{x, y, w, h, true, {}};
    for (int row = 0; row < h && block.white; ++row) {
        const uint8_t* p = rgba + static_cast<size_t>(row) * pitch;
        for (int col = 0; col < w; ++col, p += 4) {
            if (p[0] != OPAQUE || p[1] != OPAQUE || p[2] != OPAQUE) {
                block.white = false;
                break;
            }
        }
    }
    const size_t channels = block.white ? 1 : 4;
    block.pixels.resize(static_cast<size_t>(w) * h * channels);
    uint8_t* out = block.pixels.data();
    for (int row = 0; row < h; ++row) {
        const uint8_t* p = rgba + static_cast<size_t>(row) * pitch;
        if (block.white) {
            for (int col = 0; col < w; ++col) {
                *out++ = p[col * 4 + 3];
            }
        } else {
            std::memcpy(out, p, static_cast<size_t>(w) * 4);
            out += static_cast<size_t>(w) * 4;
        }
    }
    return block;
}

void GlyphAtlas::lay_out(const Blocks& blocks, Texture& into) {
    std::vector<uint8_t> row_pixels;
    for (const Block& block : blocks) {
        if (!block.white) {
            into.blit(block.x, block.y, block.w, block.h, block.pixels.data(), block.w * 4);
            continue;
        }
        row_pixels.assign(static_cast<size_t>(block.w) * block.h * 4, OPAQUE);
        for (size_t i = 0; i < block.pixels.size(); ++i) {
            row_pixels[i * 4 + 3] = block.pixels[i];
        }
        into.blit(block.x, block.y, block.w, block.h, row_pixels.data(), block.w * 4);
    }
}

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
                _pages.push_back(open_page(rows_for_new_page(h)));
                page = &_pages.back();
                slot = page->packer.insert(w, h);
            }
            page->blocks->push_back(keep(slot.x, slot.y, w, h, rgba, pitch));
            if (!page->blocks->back().white) {
                page->texture->set_grey(false);
            }
            // A page not laid out yet will lay this glyph out with the others.
            if (page->texture->is_painted()) {
                page->texture->blit_into_source(slot.x, slot.y, w, h, rgba, pitch);
            }
            glyph.texture = page->texture;
            glyph.region = Rect(slot.x, slot.y, w, h);
        }
    }
    auto [it, inserted] = _glyphs.insert_or_assign(key(face_key, codepoint), glyph);
    (void)inserted;
    return &it->second;
}

}  // namespace eng
