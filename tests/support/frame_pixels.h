#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/math.h"

namespace test {

/// A frame read back from the GL backend (RGBA8, top-left origin), and the few questions a
/// screenshot test asks of it to show that something was drawn: is this pixel the background,
/// how many pixels of a box are (or are not) of a colour. Alpha is ignored; colours match when
/// every channel is within `tolerance` of 0..255.
class FramePixels {
public:
    static constexpr int TOLERANCE = 24;

    FramePixels(const std::vector<uint8_t>& rgba, int width, int height)
        : _rgba(rgba), _width(width), _height(height) {}

    /// 0xRRGGBBAA at (x, y).
    uint32_t at(int x, int y) const {
        const uint8_t* p = texel(x, y);
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    }

    bool is_near(int x, int y, eng::Color colour, int tolerance = TOLERANCE) const {
        const uint8_t* p = texel(x, y);
        const float want[3] = {colour.r, colour.g, colour.b};
        for (int c = 0; c < 3; ++c) {
            if (std::abs(int(p[c]) - int(std::lround(std::clamp(want[c], 0.0f, 1.0f) * 255.0f))) >
                tolerance) {
                return false;
            }
        }
        return true;
    }

    /// Pixels of `box` (clipped to the frame) that match `colour`.
    int count_near(const eng::Rect& box, eng::Color colour, int tolerance = TOLERANCE) const {
        int found = 0;
        for_each_in(box, [&](int x, int y) { found += is_near(x, y, colour, tolerance) ? 1 : 0; });
        return found;
    }

    /// Pixels of `box` (clipped to the frame) that do not match `colour`: what was drawn over it.
    int count_unlike(const eng::Rect& box, eng::Color colour, int tolerance = TOLERANCE) const {
        int found = 0;
        for_each_in(box, [&](int x, int y) { found += is_near(x, y, colour, tolerance) ? 0 : 1; });
        return found;
    }

    /// Whether the pixels at `a` and `b` differ: something drawn at `a` over what `b` shows bare.
    bool differ(eng::Vector2 a, eng::Vector2 b, int tolerance = TOLERANCE) const {
        return !is_near(int(a.x), int(a.y), colour_at(int(b.x), int(b.y)), tolerance);
    }

    /// The colour at (x, y), for comparing a box with the background beside it.
    eng::Color colour_at(int x, int y) const {
        const uint8_t* p = texel(x, y);
        return eng::Color::from_rgba8(p[0], p[1], p[2], p[3]);
    }

private:
    /// Outside the frame (or in a frame that was never read) reads as transparent black.
    const uint8_t* texel(int x, int y) const {
        static constexpr uint8_t OUTSIDE[4] = {0, 0, 0, 0};
        if (x < 0 || y < 0 || x >= _width || y >= _height ||
            _rgba.size() < static_cast<size_t>(_width) * _height * 4) {
            return OUTSIDE;
        }
        return &_rgba[(static_cast<size_t>(y) * _width + x) * 4];
    }

    template <class Visit>
    void for_each_in(const eng::Rect& box, Visit visit) const {
        const int x0 = std::max(0, int(std::floor(box.position.x)));
        const int y0 = std::max(0, int(std::floor(box.position.y)));
        const int x1 = std::min(_width, int(std::ceil(box.position.x + box.size.x)));
        const int y1 = std::min(_height, int(std::ceil(box.position.y + box.size.y)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                visit(x, y);
            }
        }
    }

    const std::vector<uint8_t>& _rgba;
    int _width;
    int _height;
};

}  // namespace test
