/*
 * Computes simple shapes pixel by pixel into new CPU textures. Each function creates the texture
 * first and then takes its dimensions from it, not from the arguments, because `Texture` raises
 * sizes below 1 to 1. The shape functions work out colour or alpha from pixel coordinates and
 * write it with `set_pixel`.
 */
#include "engine/render/texture_generator.h"

#include <algorithm>
#include <cmath>

namespace eng {

TextureRef TextureGenerator::solid(int width, int height, Color color) {
    auto texture = std::make_shared<Texture>(width, height);
    texture->fill(color);
    return texture;
}

TextureRef TextureGenerator::soft_dot(int size, double falloff) {
    auto texture = std::make_shared<Texture>(size, size);
    // The middle in pixel indices: for size 4 it is 1.5, between pixels 1 and 2, so the dot is
    // symmetric.
    const double centre = (texture->width() - 1) * 0.5;
    const double radius = texture->width() * 0.5;
    for (int y = 0; y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x) {
            // Corners lie beyond the radius (size 4: 2.12 / 2 = 1.06). The clamp makes them 1, so
            // alpha there is 0 for a positive falloff and `pow` never gets a negative base.
            const double d = std::clamp(std::hypot(x - centre, y - centre) / radius, 0.0, 1.0);
            texture->set_pixel(x, y, Color(1, 1, 1, static_cast<float>(std::pow(1.0 - d, falloff))));
        }
    }
    return texture;
}

TextureRef TextureGenerator::ring(int size, double thickness) {
    auto texture = std::make_shared<Texture>(size, size);
    const double centre = (texture->width() - 1) * 0.5;
    const double outer = texture->width() * 0.5 - 0.5;
    const double inner = outer - std::max(1.0, thickness);
    for (int y = 0; y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x) {
            const double d = std::hypot(x - centre, y - centre);
            // Product of two one-pixel ramps, one fading outwards and one inwards. Size 16 with
            // thickness 2 gives outer 7.5 and inner 5.5: alpha rises from 0 to 1 for d between 5
            // and 6, stays 1 up to 7 and is back to 0 at 8.
            const double a = std::clamp(outer + 0.5 - d, 0.0, 1.0) * std::clamp(d - inner + 0.5, 0.0, 1.0);
            texture->set_pixel(x, y, Color(1, 1, 1, static_cast<float>(a)));
        }
    }
    return texture;
}

TextureRef TextureGenerator::gradient(int width, int height, Color from, Color to, bool vertical) {
    auto texture = std::make_shared<Texture>(width, height);
    // Counts the gaps between pixels, so the last pixel gets exactly `to`: width 5 gives t = 0,
    // 0.25, 0.5, 0.75, 1. At least 1, so a one-pixel axis yields `from` instead of dividing by
    // zero.
    const int steps = std::max(1, (vertical ? texture->height() : texture->width()) - 1);
    for (int y = 0; y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x) {
            const float t = static_cast<float>(vertical ? y : x) / static_cast<float>(steps);
            texture->set_pixel(x, y, from.lerp(to, t));
        }
    }
    return texture;
}

TextureRef TextureGenerator::checker(int size, int cell, Color color) {
    auto texture = std::make_shared<Texture>(size, size);
    // A cell of zero would divide by zero below.
    cell = std::max(1, cell);
    for (int y = 0; y < texture->height(); ++y) {
        for (int x = 0; x < texture->width(); ++x) {
            const bool on = ((x / cell) + (y / cell)) % 2 == 0;
            texture->set_pixel(x, y, on ? color : Color(0, 0, 0, 1));
        }
    }
    return texture;
}

}  // namespace eng
