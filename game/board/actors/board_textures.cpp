/*
 * Paints the board's textures in code, mostly by measuring each pixel centre's distance to a
 * shape's edge and turning it into an alpha from 0 to 1. Every public function keeps its texture
 * in a function-local static, so the first call creates it and later calls return the same
 * reference. The pixel work sits in callbacks that painted() hands to the texture and that may run
 * long after the call, so they capture their colours by value or capture nothing.
 */
#include "game/board/actors/board_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/texture.h"
#include "engine/render/texture_generator.h"
#include "game/fx/screen/picture_canvas.h"

namespace game {

namespace {

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

/// Coverage (0..1) of a pixel centre by a rounded rectangle inset `inset` pixels from the
/// texture's border with corner `radius`; a one-pixel soft edge keeps it smooth when scaled.
double rounded_rect_coverage(double px, double py, int w, int h, double inset, double radius) {
    // The maths folds the rectangle into one quadrant around its centre: dx and dy measure how far
    // the pixel lies beyond the centre of the nearest corner arc.
    const double half_w = w * 0.5 - inset;
    const double half_h = h * 0.5 - inset;
    const double dx = std::abs(px - w * 0.5) - (half_w - radius);
    const double dy = std::abs(py - h * 0.5) - (half_h - radius);
    // The first term is the distance outside the box of corner centres, the second a negative
    // depth inside it. With a 48 by 48 card, no inset and radius 10, the middle of the left edge
    // (0.5, 24) gives 9.5 and coverage 1, while the corner pixel (0.5, 0.5) gives about 13.4 and
    // coverage 0.
    const double outside = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) + std::min(std::max(dx, dy), 0.0);
    return clamp01(radius - outside + 0.5);
}

// The pixels are made the first time anything reads them (an upload, a query), or at once while a
// backend draws: a headless run, which draws nothing, never pays for them.
eng::TextureRef painted(int width, int height, std::function<void(eng::Texture&)> paint) {
    eng::TextureRef texture = eng::Texture::painted(width, height, std::move(paint));
    if (eng::Texture::is_drawn_anywhere()) {
        texture->ensure_painted();
    }
    return texture;
}

eng::Color shade_color(const eng::Color& base, double factor, double highlight) {
    // Clamping lets a factor above 1 brighten a channel without leaving the 0 to 1 range. Alpha is
    // passed through unchanged.
    auto one = [&](float c) { return static_cast<float>(clamp01(c * factor + highlight)); };
    return eng::Color(one(base.r), one(base.g), one(base.b), base.a);
}

eng::TextureRef make_card_face(eng::Color top, eng::Color bottom) {
    constexpr int S = BoardTextures::CARD_TEXTURE_SIZE;
    return painted(S, S, [top, bottom](eng::Texture& texture) {
        for (int y = 0; y < S; ++y) {
            for (int x = 0; x < S; ++x) {
                const double px = x + 0.5;
                const double py = y + 0.5;
                const double cover = rounded_rect_coverage(px, py, S, S, 0.0, 10.0);
                // Pixels outside the shape are never written and keep the texture's initial value.
                if (cover <= 0.0)
                    continue;
                eng::Color c = top.lerp(bottom, static_cast<float>(py / S));
                // A thin lighter rim inside the edge gives the card a little thickness.
                const double rim = 1.0 - rounded_rect_coverage(px, py, S, S, 3.0, 7.0);
                // The inner rectangle is inset by 3 with radius 7, so its corners share their
                // centres with the outer radius of 10 and the rim has an even width. White is
                // mixed in by at most 28 percent, and the next line replaces the blended alpha.
                c = c.lerp(eng::Color(1.0f, 1.0f, 1.0f, 1.0f), static_cast<float>(0.28 * rim));
                c.a = static_cast<float>(cover);
                texture.set_pixel(x, y, c);
            }
        }
    });
}

eng::TextureRef make_triangle(eng::Color fill) {
    constexpr int W = 48;
    constexpr int H = 40;
    constexpr double PAD = 4.0;
    return painted(W, H, [fill](eng::Texture& texture) {
        // Corners of a triangle pointing down; distances to its three edges give a soft coverage.
        const eng::Vector2 a{PAD, PAD};
        const eng::Vector2 b{W - PAD, PAD};
        const eng::Vector2 c{W * 0.5, H - PAD};
        // Signed distance from a point to the line through two corners. For the top edge from (4,
        // 4) to (44, 4), the point (24, 10) gives 6, and a point above that edge gives a negative
        // number. Reversing the corner order would flip the sign and leave the inside empty.
        auto edge = [](eng::Vector2 p, eng::Vector2 from, eng::Vector2 to) {
            const eng::Vector2 d = to - from;
            const double len = d.length();
            // Positive inside for a clockwise (on screen) outline.
            return ((p.x - from.x) * d.y - (p.y - from.y) * d.x) / len * -1.0;
        };
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const eng::Vector2 p{x + 0.5, y + 0.5};
                // The smallest of the three distances belongs to the nearest edge, and it is
                // negative as soon as the point is outside one of them.
                const double inside = std::min({edge(p, a, b), edge(p, b, c), edge(p, c, a)});
                const double cover = clamp01(inside + 0.5);
                if (cover <= 0.0)
                    continue;
                // Runs from 0 at the top edge (y = 4) to 1 at the tip (y = 36), so the brightness
                // factor falls from 1.08 to 0.83.
                const double t = (p.y - PAD) / (H - 2.0 * PAD);
                eng::Color col = shade_color(fill, 1.08 - 0.25 * t, 0.0);
                col.a = static_cast<float>(cover);
                texture.set_pixel(x, y, col);
            }
        }
    });
}

}  // namespace

const eng::TextureRef& BoardTextures::card_face(bool negative) {
    // Both colours are set up on the first call, whichever one is asked for.
    static const eng::TextureRef yellow =
        make_card_face(eng::Color(1.0f, 0.9f, 0.45f, 1.0f), eng::Color(0.97f, 0.7f, 0.16f, 1.0f));
    static const eng::TextureRef purple =
        make_card_face(eng::Color(0.66f, 0.46f, 0.94f, 1.0f), eng::Color(0.4f, 0.2f, 0.68f, 1.0f));
    return negative ? purple : yellow;
}

const eng::TextureRef& BoardTextures::card_outline() {
    constexpr int S = CARD_TEXTURE_SIZE;
    static const eng::TextureRef outline = painted(S, S, [](eng::Texture& texture) {
        for (int y = 0; y < S; ++y) {
            for (int x = 0; x < S; ++x) {
                const double cover = rounded_rect_coverage(x + 0.5, y + 0.5, S, S, 0.0, 12.0);
                // Corner pixels are written too, with zero alpha but the same dark colour, so
                // blending between neighbouring pixels brings in no other tint.
                texture.set_pixel(x, y, eng::Color(0.05f, 0.05f, 0.07f, static_cast<float>(cover)));
            }
        }
    });
    return outline;
}

const eng::TextureRef& BoardTextures::slot_triangle(bool negative) {
    static const eng::TextureRef yellow = make_triangle(eng::Color(1.0f, 0.82f, 0.2f, 1.0f));
    static const eng::TextureRef purple = make_triangle(eng::Color(0.62f, 0.38f, 0.95f, 1.0f));
    return negative ? purple : yellow;
}

const eng::TextureRef& BoardTextures::divider_bar() {
    static const eng::TextureRef bar = eng::TextureGenerator::gradient(
        8, 110, eng::Color(0.95f, 0.95f, 1.0f, 1.0f), eng::Color(0.7f, 0.72f, 0.8f, 1.0f), false);
    return bar;
}

const eng::TextureRef& BoardTextures::side_bumper(bool right) {
    constexpr int WIDTH = 64;
    constexpr int HEIGHT = 128;
    // Static, so the two callbacks below can use it without capturing anything, even when they run
    // after this function has returned.
    static const auto draw = [](eng::Texture& texture, bool mirrored) {
        // Drawn for the left wall (base at x = 0, point at x = 100 of 100 x 200), mirrored for the right.
        PictureCanvas canvas(WIDTH, HEIGHT);
        // Mirrors x within the 100 unit width, so 12 becomes 88. Box and circle sizes are
        // symmetric, so only their centres need to pass through it.
        auto at = [mirrored](double x, double y) { return eng::Vector2(mirrored ? 100.0 - x : x, y); };
        const PictureShape wedge = PictureShape::polygon({at(0, 0), at(100, 100), at(0, 200)});
        const PictureShape rubber = PictureShape::polygon({at(12, 28), at(84, 100), at(12, 172)});
        const PictureShape face = PictureShape::polygon({at(22, 52), at(64, 100), at(22, 148)});
        // Later fills cover earlier ones, so the order runs from the dark wedge up through rubber,
        // face, lip and plate to the bolts.
        canvas.fill(wedge, eng::Color(0.22f, 0.08f, 0.04f, 1.0f));
        canvas.fill(rubber, PictureCanvas::linear(at(0, 40), at(60, 160), eng::Color(1.0f, 0.64f, 0.3f, 1.0f),
                                                  eng::Color(0.86f, 0.3f, 0.1f, 1.0f)));
        canvas.fill(face, PictureCanvas::linear(at(20, 60), at(50, 150), eng::Color(1.0f, 0.52f, 0.2f, 1.0f),
                                                eng::Color(0.74f, 0.22f, 0.08f, 1.0f)));
        // A bright lip along the edges the ball strikes, and the steel plate that holds it to the wall.
        canvas.fill(PictureShape::polyline({at(16, 36), at(80, 100), at(16, 164)}, 5.0),
                    eng::Color(1.0f, 0.86f, 0.6f, 0.85f));
        canvas.fill(PictureShape::box(at(5, 100), {5, 96}, 2),
                    PictureCanvas::linear(at(0, 0), at(10, 0), eng::Color(0.78f, 0.8f, 0.84f, 1.0f),
                                          eng::Color(0.42f, 0.45f, 0.5f, 1.0f)));
        for (const double y : {30.0, 100.0, 170.0}) {
            canvas.fill(PictureShape::circle(at(5, y), 3.2), eng::Color(0.2f, 0.21f, 0.24f, 1.0f));
        }
        const eng::TextureRef drawn = canvas.texture();
        // Each source row is 64 pixels of four bytes, hence 256 bytes from one row to the next.
        texture.blit(0, 0, WIDTH, HEIGHT, drawn->pixels().data(), WIDTH * 4);
    };
    static const eng::TextureRef left =
        painted(WIDTH, HEIGHT, [](eng::Texture& texture) { draw(texture, false); });
    static const eng::TextureRef right_wall =
        painted(WIDTH, HEIGHT, [](eng::Texture& texture) { draw(texture, true); });
    return right ? right_wall : left;
}

const eng::TextureRef& BoardTextures::ball_border() {
    constexpr int S = BALL_OVERLAY_SIZE;
    static const eng::TextureRef border = painted(S, S, [](eng::Texture& texture) {
        const double centre = S * 0.5;
        // The outer edge lies at 31.5, half a pixel inside the border of the 64 pixel texture.
        const double outer = S * 0.5 - 0.5;
        const double thickness = 4.5;
        for (int y = 0; y < S; ++y) {
            for (int x = 0; x < S; ++x) {
                const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
                // Multiplies an outer and an inner ramp, which leaves a ring between radius 27 and
                // 31.5. At a distance of 29.25 both are 1 and the alpha is 0.92; near the centre
                // the second is 0.
                const double cover = clamp01(outer - d + 0.5) * clamp01(d - (outer - thickness) + 0.5);
                texture.set_pixel(x, y, eng::Color(0.05f, 0.05f, 0.07f, static_cast<float>(cover * 0.92)));
            }
        }
    });
    return border;
}

const eng::TextureRef& BoardTextures::ball_shadow() {
    constexpr int S = BALL_OVERLAY_SIZE;
    static const eng::TextureRef shadow = painted(S, S, [](eng::Texture& texture) {
        const double centre = S * 0.5;
        const double radius = S * 0.5 - 1.0;
        for (int y = 0; y < S; ++y) {
            for (int x = 0; x < S; ++x) {
                const double dx = (x + 0.5 - centre) / radius;
                const double dy = (y + 0.5 - centre) / radius;
                const double d = std::hypot(dx, dy);
                // Distances are in units of the radius here, so they are scaled back to pixels to
                // keep the soft edge one pixel wide.
                const double inside = clamp01((1.0 - d) * radius + 0.5);
                if (inside <= 0.0)
                    continue;
                // Along the light's axis: -1 at the lit upper left, +1 at the far lower right.
                const double along = (dx + dy) * 0.70710678;
                // Shading starts at -0.15, just on the lit side of the centre, and is full at 1.
                // The clamp must come before the power, because a negative base with a fractional
                // exponent gives NaN.
                const double core = std::pow(clamp01((along + 0.15) / 1.15), 1.6);
                // The rim darkens a little all round, as a sphere's edge turns away from the eye.
                const double rim = std::pow(clamp01(d), 6.0);
                // At the lower right rim the sum would be 0.5 + 0.22 = 0.72 and is capped at 0.62;
                // at the upper left rim only the 0.22 is left.
                const double alpha = std::min(0.62, 0.5 * core + 0.22 * rim) * inside;
                texture.set_pixel(x, y, eng::Color(0.0f, 0.0f, 0.04f, static_cast<float>(alpha)));
            }
        }
    });
    return shadow;
}

}  // namespace game
