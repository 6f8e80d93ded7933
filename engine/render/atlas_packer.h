#pragma once

#include <cstddef>
#include <vector>

namespace eng {

/// Skyline packing of rectangles into a fixed page: the page keeps the outline of its filled part
/// (a run of horizontal segments, the "skyline") and each rectangle goes where its top ends
/// lowest, leftmost among equals. Unlike rows of one height, a short glyph beside a tall one
/// fills the gap under the next row instead of wasting it, which matters when the text of a
/// round mixes a dozen sizes on one page. GPU-free; owned by a `GlyphAtlas` or `PicturePage` page.
class AtlasPacker {
public:
    struct Slot {
        int x = 0;
        int y = 0;
        bool ok = false;
    };

    /// `padding` pixels are kept free right of and below every rectangle so that linear filtering
    /// never bleeds a neighbour in.
    AtlasPacker(int width, int height, int padding = 1);

    /// Finds room for a `w` x `h` rectangle; `ok` false when the page is full or the rectangle is
    /// larger than the page (non-positive sizes are refused too).
    Slot insert(int w, int h);
    int width() const { return _width; }
    int height() const { return _height; }
    /// Pixels covered by inserted rectangles (padding excluded).
    long used_area() const { return _used_area; }
    void clear();

private:
    // The filled part's top edge over [x, x + width); the segments cover the page's width.
    struct Segment {
        int x;
        int y;
        int width;
    };

    /// Where a rectangle of `w` (padded `pw`) starting at segment `index` would rest: the highest
    /// top under its span; -1 when it runs off the page's right edge.
    int rest_height(std::size_t index, int w, int pw) const;

    int _width;
    int _height;
    int _padding;
    long _used_area = 0;
    std::vector<Segment> _skyline;
};

}  // namespace eng
