#pragma once

#include "engine/render/texture.h"

namespace eng {

/// Textures made in code for effects and placeholders, so no image file is needed for them.
/// Every function returns a new texture the caller owns (shared).
class TextureGenerator {
public:
    /// Opaque single colour.
    static TextureRef solid(int width, int height, Color color);
    /// White, alpha (1 - d)^`falloff` where d is the distance from the centre divided by half the
    /// size, clamped to 0..1. `falloff` 2 gives the classic droplet.
    static TextureRef soft_dot(int size, double falloff = 2.0);
    /// White ring of `thickness` pixels (outer edge at the texture border), with a one-pixel soft edge.
    static TextureRef ring(int size, double thickness);
    /// Linear gradient from `from` to `to`, top to bottom when `vertical`, else left to right.
    static TextureRef gradient(int width, int height, Color from, Color to, bool vertical);
    /// Black and `color` squares of `cell` pixels, used where a texture failed to load.
    static TextureRef checker(int size, int cell, Color color);
};

}  // namespace eng
