#pragma once

#include <vector>

namespace eng {

/// Shelf packing of rectangles into a fixed page: rows ("shelves") filled left to right, a new
/// shelf opened below when a rectangle does not fit the current ones. Glyphs of one size have
/// near-equal heights, which is where shelves waste little. GPU-free; owned by a `GlyphAtlas` page.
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
    struct Shelf {
        int y;
        int height;
        int cursor_x;
    };

    int _width;
    int _height;
    int _padding;
    int _next_shelf_y = 0;
    long _used_area = 0;
    std::vector<Shelf> _shelves;
};

}  // namespace eng
