#include "engine/render/atlas_packer.h"

namespace eng {

AtlasPacker::AtlasPacker(int width, int height, int padding)
    : _width(width), _height(height), _padding(padding < 0 ? 0 : padding) {}

AtlasPacker::Slot AtlasPacker::insert(int w, int h) {
    if (w <= 0 || h <= 0 || w > _width || h > _height) {
        return {};
    }
    const int pw = w + _padding;
    const int ph = h + _padding;
    // The lowest shelf that is tall enough but not much taller keeps short glyphs off tall shelves.
    Shelf* best = nullptr;
    for (Shelf& shelf : _shelves) {
        if (shelf.height >= ph && shelf.cursor_x + w <= _width && shelf.height <= ph + ph / 2) {
            if (best == nullptr || shelf.height < best->height) {
                best = &shelf;
            }
        }
    }
    if (best == nullptr) {
        if (_next_shelf_y + h > _height) {
            return {};
        }
        _shelves.push_back(Shelf{_next_shelf_y, ph, 0});
        _next_shelf_y += ph;
        best = &_shelves.back();
    }
    Slot slot{best->cursor_x, best->y, true};
    best->cursor_x += pw;
    _used_area += static_cast<long>(w) * h;
    return slot;
}

void AtlasPacker::clear() {
    _shelves.clear();
    _next_shelf_y = 0;
    _used_area = 0;
}

}  // namespace eng
