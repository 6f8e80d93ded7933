/*
 * Rasterises distance-field shapes into a float RGBA buffer and converts that buffer to an 8-bit
 * texture. Fills and glows share one cover routine, which skips or floods whole tiles from a
 * single distance and blends the rest pixel by pixel, while paint_all writes the buffer directly.
 * Colours are premultiplied on the way in and divided out again when pixel reads them, which is
 * also how the texture gets its texels. The gradient makers return functions that capture values
 * only, so a paint can outlive the arguments it was made from.
 */
#include "game/fx/screen/picture_canvas.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

float clamp01(double v) {
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

}  // namespace

// A size of 0 becomes 1 pixel, so unit_per_pixel never divides by zero. The buffer size is
// computed from _width and _height, which therefore have to stay declared before _pixels.
PictureCanvas::PictureCanvas(int width, int height)
    : _width(std::max(width, 1)),
      _height(std::max(height > 0 ? height : width, 1)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0.0f) {}

void PictureCanvas::fill(const PictureShape& shape, eng::Color color) {
    _cover(shape, 0.0, [color](eng::Vector2) { return color; });
}

void PictureCanvas::fill(const PictureShape& shape, const Paint& paint) {
    _cover(shape, 0.0, paint);
}

// The floor keeps the soft radius above zero even for a radius of 0, so _cover takes its fading
// branch and has a valid divisor.
void PictureCanvas::glow(const PictureShape& shape, double radius, eng::Color color) {
    _cover(shape, std::max(radius, 1e-6), [color](eng::Vector2) { return color; });
}

void PictureCanvas::paint_all(const Paint& paint) {
    const double unit = unit_per_pixel();
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            // The half-pixel offset samples the centre of the pixel. On a canvas 50 pixels wide a
            // unit is 2, so pixel 0 is painted from x = 1.
            const eng::Color c = paint(eng::Vector2((x + 0.5) * unit, (y + 0.5) * unit));
            float* px = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
            px[0] = c.r * c.a;
            px[1] = c.g * c.a;
            px[2] = c.b * c.a;
            px[3] = c.a;
        }
    }
}

void PictureCanvas::_cover(const PictureShape& shape, double soft_radius, const Paint& paint) {
    const double unit = unit_per_pixel();
    // The extra pixel around the bounds keeps the antialiased ramp from being cut off. The ranges
    // are clipped to the canvas, with x1 and y1 exclusive, so a shape lying partly outside needs
    // no further checks.
    const eng::Rect box = shape.bounds().grown(soft_radius + unit);
    const int x0 = std::max(0, static_cast<int>(std::floor(box.position.x / unit)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.position.y / unit)));
    const int x1 = std::min(_width, static_cast<int>(std::ceil(box.end().x / unit)) + 1);
    const int y1 = std::min(_height, static_cast<int>(std::ceil(box.end().y / unit)) + 1);
    // A shape's distance changes no faster than the point moves, so one look at a tile's centre
    // tells whether the whole tile is outside, or inside past the edge's ramp: only the tiles
    // the edge crosses ask the shape pixel by pixel. A card icon has a few hundred shapes.
    constexpr int TILE = 8;
    // Half a tile's diagonal is 8 * 0.7072 pixels, widened by half to leave slack for fields that
    // only estimate their distance, as the ellipse does. Half a pixel of ramp and the glow radius
    // come on top. At one unit per pixel and no glow this gives about 8.99 units.
    const double reach = TILE * unit * 0.7072 * 1.5 + unit * 0.5 + soft_radius;
    // Premultiplied "over" blending: white at alpha 0.5 on opaque black gives 0.5 * 1 + 0 * 0.5 =
    // 0.5 per channel and alpha 0.5 + 1 * 0.5 = 1. Coverage scales the paint's alpha, so an edge
    // pixel acts like a more transparent one.
    auto blend = [&](int x, int y, eng::Vector2 p, double cover) {
        const eng::Color c = paint(p);
        const float a = clamp01(cover) * clamp01(c.a);
        if (a <= 0.0f) {
            return;
        }
        float* px = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
        const float keep = 1.0f - a;
        px[0] = c.r * a + px[0] * keep;
        px[1] = c.g * a + px[1] * keep;
        px[2] = c.b * a + px[2] * keep;
        px[3] = a + px[3] * keep;
    };
    for (int ty = y0; ty < y1; ty += TILE) {
        for (int tx = x0; tx < x1; tx += TILE) {
            const int tx1 = std::min(tx + TILE, x1);
            const int ty1 = std::min(ty + TILE, y1);
            const double centre_d =
                shape.distance(eng::Vector2((tx + tx1) * 0.5 * unit, (ty + ty1) * 0.5 * unit));
            if (centre_d > reach) {
                continue;
            }
            const bool solid = centre_d < -reach;
            for (int y = ty; y < ty1; ++y) {
                for (int x = tx; x < tx1; ++x) {
                    const eng::Vector2 p((x + 0.5) * unit, (y + 0.5) * unit);
                    if (solid) {
                        blend(x, y, p, 1.0);
                        continue;
                    }
                    const double d = shape.distance(p);
                    double cover;
                    if (soft_radius > 0.0) {
                        // Points inside have a negative distance, clamped to 0 for full cover.
                        // Outside, the fade is squared: halfway out the cover is 0.25, not 0.5.
                        const double fade = 1.0 - std::max(d, 0.0) / soft_radius;
                        cover = fade > 0.0 ? fade * fade : 0.0;
                    } else {
                        // One pixel of ramp across the edge keeps the picture smooth at any size.
                        cover = 0.5 - d / unit;
                    }
                    // For a hard edge, cover is 0.5 on the edge itself, 1 half a pixel inside and
                    // 0 half a pixel outside. Larger values deeper inside are clamped by blend.
                    if (cover > 0.0) {
                        blend(x, y, p, cover);
                    }
                }
            }
        }
    }
}

eng::Color PictureCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return eng::Color(0, 0, 0, 0);
    }
    const float* px = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    // An empty pixel has no colour to recover, and dividing by its alpha would fail.
    if (px[3] <= 0.0f) {
        return eng::Color(0, 0, 0, 0);
    }
    return eng::Color(px[0] / px[3], px[1] / px[3], px[2] / px[3], px[3]);
}

// The texture gets its own quantised copy, so the canvas can be painted further and read out
// again. An alpha of 0.5 becomes 127.5 + 0.5, stored as 128.
eng::TextureRef PictureCanvas::texture() const {
    auto texture = std::make_shared<eng::Texture>(_width, _height);
    eng::PixelBytes& out = texture->mutable_pixels();
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const eng::Color c = pixel(x, y);
            uint8_t* px = &out[(static_cast<size_t>(y) * _width + x) * 4];
            // Rounds half up, as lround does for these non-negative values, without its call.
            // NOLINTBEGIN(bugprone-incorrect-roundings)
            px[0] = static_cast<uint8_t>(clamp01(c.r) * 255.0f + 0.5f);
            px[1] = static_cast<uint8_t>(clamp01(c.g) * 255.0f + 0.5f);
            px[2] = static_cast<uint8_t>(clamp01(c.b) * 255.0f + 0.5f);
            px[3] = static_cast<uint8_t>(clamp01(c.a) * 255.0f + 0.5f);
            // NOLINTEND(bugprone-incorrect-roundings)
        }
    }
    texture->mark_changed();
    return texture;
}

PictureCanvas::Paint PictureCanvas::linear(eng::Vector2 from, eng::Vector2 to, eng::Color start,
                                           eng::Color end) {
    // The dot product projects the point onto the axis: from (0, 0) to (0, 100), the point (30,
    // 25) gives 2500 / 10000 = 0.25. When both ends coincide the dot product is 0 and the start
    // colour is used throughout.
    const eng::Vector2 axis = to - from;
    const double len2 = std::max(axis.length_squared(), 1e-9);
    return [from, axis, len2, start, end](eng::Vector2 p) {
        return start.lerp(end, clamp01((p - from).dot(axis) / len2));
    };
}

PictureCanvas::Paint PictureCanvas::radial(eng::Vector2 centre, double radius, eng::Color inner,
                                           eng::Color outer) {
    const double r = std::max(radius, 1e-9);
    return [centre, r, inner, outer](eng::Vector2 p) {
        return inner.lerp(outer, clamp01(std::sqrt((p - centre).length_squared()) / r));
    };
}

PictureCanvas::Paint PictureCanvas::dome(eng::Vector2 centre, double radius, eng::Color base,
                                         double highlight) {
    const double r = std::max(radius, 1e-9);
    return [centre, r, base, highlight](eng::Vector2 p) {
        // In units of the radius, d is the position on a unit dome and nz the upward part of its
        // normal, held at 0 beyond the rim. The centre gets a lambert of 1.4 / 1.99, about 0.70,
        // hence a factor of about 0.95; surfaces turned away from the light stay at 0.58.
        const eng::Vector2 d = (p - centre) / r;
        const double nz = std::sqrt(std::max(0.0, 1.0 - std::min(1.0, d.length_squared())));
        // Light from the upper left: (-1, -1, 1.4) normalised.
        const double lambert = std::max(0.0, (-d.x - d.y + 1.4 * nz) / std::sqrt(3.96));
        // The highlight peaks at (-0.38, -0.42) radii from the centre and fades out within 0.42
        // radii, so it does not reach the centre itself.
        const double spot =
            std::pow(clamp01(1.0 - std::sqrt((d + eng::Vector2(0.38, 0.42)).length_squared()) / 0.42), 2.0);
        return shade(base, 0.58 + 0.52 * lambert, highlight * spot);
    };
}

eng::Color PictureCanvas::shade(eng::Color color, double factor, double lift) {
    // Scaling comes first, then the lift closes part of the gap to white: 0.5 with factor 0.8 and
    // lift 0.25 gives 0.4 + 0.6 * 0.25 = 0.55.
    auto one = [&](float c) { return clamp01(c * factor + (1.0 - c * factor) * lift); };
    return eng::Color(one(color.r), one(color.g), one(color.b), color.a);
}

}  // namespace game
