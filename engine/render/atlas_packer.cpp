#include "engine/render/atlas_packer.h"

#include <algorithm>

namespace eng {

AtlasPacker::AtlasPacker(int width, int height, int padding)
    : _width(width), _height(height), _padding(padding < 0 ? 0 : padding) {
    clear();
}

int AtlasPacker::rest_height(size_t index, int w, int pw) const {
    const int x = _skyline[index].x;
    if (x + w > _width) {
        return -1;
    }
    // The padding may hang over the right edge: nothing is ever placed there to bleed in.
    const int right = std::min(x + pw, _width);
    int y = 0;
    for (size_t i = index; i < _skyline.size() && _skyline[i].x < right; ++i) {
        y = std::max(y, _skyline[i].y);
    }
    return y;
}

AtlasPacker::Slot AtlasPacker::insert(int w, int h) {
    if (w <= 0 || h <= 0 || w > _width || h > _height) {
        return {};
    }
    const int pw = w + _padding;
    const int ph = h + _padding;
    size_t best = _skyline.size();
    int best_y = 0;
    for (size_t i = 0; i < _skyline.size(); ++i) {
        const int y = rest_height(i, w, pw);
        if (y < 0) {
            break;
        }
        // The lowest top wins; scanning left to right keeps the leftmost of equal ones.
        if (y + h <= _height && (best == _skyline.size() || y < best_y)) {
            best = i;
            best_y = y;
        }
    }
    if (best == _skyline.size()) {
        return {};
    }
    const int x = _skyline[best].x;
    const int right = std::min(x + pw, _width);
    // The new top replaces every segment under [x, right); the one it ends in keeps its rest.
    size_t end = best;
    while (end < _skyline.size() && _skyline[end].x + _skyline[end].width <= right) {
        ++end;
    }
    if (end < _skyline.size() && _skyline[end].x < right) {
        _skyline[end].width -= right - _skyline[end].x;
        _skyline[end].x = right;
    }
    _skyline.erase(_skyline.begin() + static_cast<std::ptrdiff_t>(best),
                   _skyline.begin() + static_cast<std::ptrdiff_t>(end));
    _skyline.insert(_skyline.begin() + static_cast<std::ptrdiff_t>(best), Segment{x, best_y + ph, right - x});
    // Neighbours at one height are one segment: fewer places to try for the next rectangle.
    for (size_t i = best > 0 ? best - 1 : 0; i + 1 < _skyline.size() && i <= best + 1;) {
        if (_skyline[i].y == _skyline[i + 1].y) {
            _skyline[i].width += _skyline[i + 1].width;
            _skyline.erase(_skyline.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else {
            ++i;
        }
    }
    _used_area += static_cast<long>(w) * h;
    return Slot{x, best_y, true};
}

void AtlasPacker::clear() {
    _skyline.assign(1, Segment{0, 0, _width});
    _used_area = 0;
}

}  // namespace eng
