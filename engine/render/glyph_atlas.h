#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/atlas_packer.h"
#include "engine/render/texture.h"

namespace eng {

/// Where one rasterised glyph lives: its page texture, its pixel rectangle there, and where its
/// top-left corner sits relative to the pen position on the baseline.
struct AtlasGlyph {
    TextureRef texture;  // an atlas page; null for glyphs with no pixels (spaces)
    Rect region;         // pixels in the page
    Vector2 offset;      // top-left relative to (pen x, baseline)
};

/// Glyph images for every font size and outline, keyed by (face key, code point). All sizes share
/// pages so the text of a whole screen usually draws from one texture and batches into one call.
/// Owned by `FontLibrary`; pages are destroyed with it (before the renderer, see FontLibrary).
class GlyphAtlas {
public:
    /// The width of every page and the height of the first.
    static constexpr int PAGE_SIZE = 1024;
    /// The height of the second page; each later one is twice the one before, up to PAGE_SIZE.
    static constexpr int FIRST_EXTRA_PAGE_ROWS = 128;

    /// Null when the glyph was never added.
    const AtlasGlyph* find(uint64_t face_key, char32_t codepoint) const;
    /// Copies an RGBA8 glyph image in (a new page opens when the current ones are full). A glyph
    /// larger than the first page is stored without pixels and logs "GlyphAtlas: glyph too large".
    /// A page keeps no full copy of itself once a GPU holds it: only its glyphs, white ones as
    /// their alpha alone, from which it is laid out again should anything read it; a glyph added
    /// later reaches the GPU as its own block.
    const AtlasGlyph* add(uint64_t face_key, char32_t codepoint, int w, int h, const uint8_t* rgba, int pitch,
                          Vector2 offset);
    size_t page_count() const { return _pages.size(); }
    const TextureRef& page(size_t index) const { return _pages[index].texture; }
    size_t glyph_count() const { return _glyphs.size(); }

    /// Runs once, just before the first glyph image is made: glyphs that would otherwise be made
    /// one by one later (a round's numbers) can all be made there. A process that never draws
    /// never runs it.
    void set_warm_up(std::function<void()> warm_up) { _warm_up = std::move(warm_up); }
    /// Runs the warm-up if it has not run yet (true when it ran now); the fonts call it before
    /// making a glyph.
    bool warm_up_once() {
        if (!_warm_up) {
            return false;
        }
        const std::function<void()> warm_up = std::move(_warm_up);
        _warm_up = nullptr;
        warm_up();
        return true;
    }

private:
    // One glyph's pixels where it sits on its page.
    struct Block {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        bool white = false;           // every pixel white: `pixels` holds alpha only
        std::vector<uint8_t> pixels;  // w * h bytes when white, else w * h * 4
    };
    using Blocks = std::vector<Block>;
    struct Page {
        TextureRef texture;
        AtlasPacker packer;
        std::shared_ptr<Blocks> blocks;
    };
    /// How tall the next page is: see FIRST_EXTRA_PAGE_ROWS; at least `glyph_height` and its padding.
    int rows_for_new_page(int glyph_height) const;
    static Page open_page(int rows);
    static Block keep(int x, int y, int w, int h, const uint8_t* rgba, int pitch);
    static void lay_out(const Blocks& blocks, Texture& into);
    static uint64_t key(uint64_t face_key, char32_t codepoint) { return (face_key << 21) ^ codepoint; }

    std::vector<Page> _pages;
    std::unordered_map<uint64_t, AtlasGlyph> _glyphs;
    std::function<void()> _warm_up;
};

}  // namespace eng
