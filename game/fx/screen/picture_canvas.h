#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "game/fx/screen/picture_shape.h"

namespace game {

/// Paints the pictures the game draws in code (item pictures, coin faces, shell shards, icons)
/// into a texture. Drawing is written in design units, `DESIGN_WIDTH` across whatever the pixel
/// width, so one drawing serves the 38 px board peg and the 168 px card icon alike; edges are
/// antialiased from the shapes' distances. Layers are painted over each other in call order.
/// Owned by the code that draws one picture; `texture()` copies the result out.
class PictureCanvas {
public:
    static constexpr double DESIGN_WIDTH = 100.0;

    /// A colour for each point inside a shape, in design units.
    using Paint = std::function<eng::Color(eng::Vector2)>;

    /// A transparent canvas; `height` 0 makes it square. Both at least 1 pixel.
    explicit PictureCanvas(int width, int height = 0);

    int width() const { return _width; }
    int height() const { return _height; }
    /// Design units from top to bottom (100 for a square canvas).
    double design_height() const { return DESIGN_WIDTH * _height / _width; }
    /// Design units per pixel.
    double unit_per_pixel() const { return DESIGN_WIDTH / _width; }

    void fill(const PictureShape& shape, eng::Color color);
    void fill(const PictureShape& shape, const Paint& paint);
    /// A soft halo: full `color` inside the shape, fading to nothing `radius` units outside it.
    void glow(const PictureShape& shape, double radius, eng::Color color);
    /// Every pixel gets `paint` of its centre, replacing what was there (backgrounds, maps).
    void paint_all(const Paint& paint);

    /// The picture so far, straight alpha.
    eng::Color pixel(int x, int y) const;
    /// A new texture with the picture so far.
    eng::TextureRef texture() const;

    /// A gradient along the line from `from` to `to`, clamped beyond its ends.
    static Paint linear(eng::Vector2 from, eng::Vector2 to, eng::Color start, eng::Color end);
    /// A gradient from `inner` at `centre` to `outer` at `radius` and beyond.
    static Paint radial(eng::Vector2 centre, double radius, eng::Color inner, eng::Color outer);
    /// `base` shaded as a dome of `radius` about `centre`, lit from the upper left: lighter
    /// there, darker toward the lower right rim, with a soft highlight.
    static Paint dome(eng::Vector2 centre, double radius, eng::Color base, double highlight = 0.35);
    /// `color` scaled by `factor` and lifted by `lift` toward white, alpha kept.
    static eng::Color shade(eng::Color color, double factor, double lift = 0.0);

private:
    void _cover(const PictureShape& shape, double soft_radius, const Paint& paint);

    int _width;
    int _height;
    // Premultiplied RGBA, row-major, top row first.
    std::vector<float> _pixels;
};

}  // namespace game
