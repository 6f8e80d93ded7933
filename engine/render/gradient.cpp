/*
 * Keeps colour stops sorted by offset as they are added, so that `sample` can find the two
 * neighbours of an offset by binary search and blend between them.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace eng {

Gradient::Gradient(std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) {
        add_stop(s.offset, s.color);
    }
}

void Gradient::add_stop(double offset, Color color) {
    // The search lands after any equal offsets, so stops sharing an offset keep the order they
    // were added in. Two stops at 0.5 thus make a hard edge: just below it the first colour is
    // approached, from 0.5 on the second one starts.
    auto at = std::upper_bound(_stops.begin(), _stops.end(), offset,
                               [](double o, const Stop& s) { return o < s.offset; });
    _stops.insert(at, Stop{offset, color});
}

Color Gradient::sample(double offset) const {
    if (_stops.empty()) {
        return Color();
    }
    if (offset <= _stops.front().offset) {
        return _stops.front().color;
    }
    if (offset >= _stops.back().offset) {
        return _stops.back().color;
    }
    // The early returns leave only offsets strictly between the first and last stop, so `hi` is
    // neither begin nor end and `hi - 1` is valid.
    auto hi = std::upper_bound(_stops.begin(), _stops.end(), offset,
                               [](double o, const Stop& s) { return o < s.offset; });
    auto lo = hi - 1;
    const double span = hi->offset - lo->offset;
    // With stops at 0.2 and 0.6, an offset of 0.3 gives 0.1 / 0.4, a quarter of the way.
    const double t = span > 0.0 ? (offset - lo->offset) / span : 0.0;
    return lo->color.lerp(hi->color, static_cast<float>(t));
}

}  // namespace eng
