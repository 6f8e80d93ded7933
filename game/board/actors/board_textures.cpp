#include "game/board/actors/board_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/render/texture.h"
#include "engine/render/texture_generator.h"

namespace game {

namespace {

constexpr double PI = 3.14159265358979323846;

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

/// Coverage (0..1) of a pixel centre by a rounded rectangle inset `inset` pixels from the
/// texture's border with corner `radius`; a one-pixel soft edge keeps it smooth when scaled.
double rounded_rect_coverage(double px, double py, int w, int h, double inset, double radius) {
    const double half_w = w * 0.5 - inset;
    const double half_h = h * 0.5 - inset;
    const double dx = std::abs(px - w * 0.5) - (half_w - radius);
    const double dy = std::abs(py - h * 0.5) - (half_h - radius);
    const double outside = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) + std::min(std::max(dx, dy), 0.0);
    return clamp01(radius - outside + 0.5);
}

/// Hue for a catalogue id: a stable spread over the colour wheel, `plain_hue` for `plain_id`.
float hue_for(const std::string& catalog_id, const char* plain_id, float plain_hue) {
    return catalog_id == plain_id ? plain_hue
                                  : static_cast<float>(std::hash<std::string>()(catalog_id) % 360) / 360.0f;
}

eng::Color shade_color(const eng::Color& base, double factor, double highlight) {
    auto one = [&](float c) { return static_cast<float>(clamp01(c * factor + highlight)); };
    return eng::Color(one(base.r), one(base.g), one(base.b), base.a);
}

eng::TextureRef make_card_face(eng::Color top, eng::Color bottom) {
    constexpr int S = BoardTextures::CARD_TEXTURE_SIZE;
    auto texture = std::make_shared<eng::Texture>(S, S);
    for (int y = 0; y < S; ++y) {
        for (int x = 0; x < S; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double cover = rounded_rect_coverage(px, py, S, S, 0.0, 10.0);
            if (cover <= 0.0)
                continue;
            eng::Color c = top.lerp(bottom, static_cast<float>(py / S));
            // A thin lighter rim inside the edge gives the card a little thickness.
            const double rim = 1.0 - rounded_rect_coverage(px, py, S, S, 3.0, 7.0);
            c = c.lerp(eng::Color(1.0f, 1.0f, 1.0f, 1.0f), static_cast<float>(0.28 * rim));
            c.a = static_cast<float>(cover);
            texture->set_pixel(x, y, c);
        }
    }
    return texture;
}

eng::TextureRef make_triangle(eng::Color fill) {
    constexpr int W = 48;
    constexpr int H = 40;
    constexpr double PAD = 4.0;
    auto texture = std::make_shared<eng::Texture>(W, H);
    // Corners of a triangle pointing down; distances to its three edges give a soft coverage.
    const eng::Vector2 a{PAD, PAD};
    const eng::Vector2 b{W - PAD, PAD};
    const eng::Vector2 c{W * 0.5, H - PAD};
    auto edge = [](eng::Vector2 p, eng::Vector2 from, eng::Vector2 to) {
        const eng::Vector2 d = to - from;
        const double len = d.length();
        // Positive inside for a clockwise (on screen) outline.
        return ((p.x - from.x) * d.y - (p.y - from.y) * d.x) / len * -1.0;
    };
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const eng::Vector2 p{x + 0.5, y + 0.5};
            const double inside = std::min({edge(p, a, b), edge(p, b, c), edge(p, c, a)});
            const double cover = clamp01(inside + 0.5);
            if (cover <= 0.0)
                continue;
            const double t = (p.y - PAD) / (H - 2.0 * PAD);
            eng::Color col = shade_color(fill, 1.08 - 0.25 * t, 0.0);
            col.a = static_cast<float>(cover);
            texture->set_pixel(x, y, col);
        }
    }
    return texture;
}

}  // namespace

const eng::TextureRef& BoardTextures::card_face(bool negative) {
    static const eng::TextureRef yellow =
        make_card_face(eng::Color(1.0f, 0.9f, 0.45f, 1.0f), eng::Color(0.97f, 0.7f, 0.16f, 1.0f));
    static const eng::TextureRef purple =
        make_card_face(eng::Color(0.66f, 0.46f, 0.94f, 1.0f), eng::Color(0.4f, 0.2f, 0.68f, 1.0f));
    return negative ? purple : yellow;
}

const eng::TextureRef& BoardTextures::card_outline() {
    static const eng::TextureRef outline = [] {
        constexpr int S = CARD_TEXTURE_SIZE;
        auto texture = std::make_shared<eng::Texture>(S, S);
        for (int y = 0; y < S; ++y) {
            for (int x = 0; x < S; ++x) {
                const double cover = rounded_rect_coverage(x + 0.5, y + 0.5, S, S, 0.0, 12.0);
                texture->set_pixel(x, y, eng::Color(0.05f, 0.05f, 0.07f, static_cast<float>(cover)));
            }
        }
        return texture;
    }();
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

const eng::TextureRef& BoardTextures::ball_border() {
    static const eng::TextureRef border = [] {
        constexpr int S = BALL_OVERLAY_SIZE;
        auto texture = std::make_shared<eng::Texture>(S, S);
        const double centre = S * 0.5;
        const double outer = S * 0.5 - 0.5;
        const double thickness = 4.5;
        for (int y = 0; y < S; ++y) {
            for (int x = 0; x < S; ++x) {
                const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
                const double cover = clamp01(outer - d + 0.5) * clamp01(d - (outer - thickness) + 0.5);
                texture->set_pixel(x, y, eng::Color(0.05f, 0.05f, 0.07f, static_cast<float>(cover * 0.92)));
            }
        }
        return texture;
    }();
    return border;
}

const eng::TextureRef& BoardTextures::ball_shadow() {
    static const eng::TextureRef shadow = [] {
        constexpr int S = BALL_OVERLAY_SIZE;
        auto texture = std::make_shared<eng::Texture>(S, S);
        const double centre = S * 0.5;
        const double radius = S * 0.5 - 1.0;
        for (int y = 0; y < S; ++y) {
            for (int x = 0; x < S; ++x) {
                const double dx = (x + 0.5 - centre) / radius;
                const double dy = (y + 0.5 - centre) / radius;
                const double d = std::hypot(dx, dy);
                const double inside = clamp01((1.0 - d) * radius + 0.5);
                if (inside <= 0.0)
                    continue;
                // Along the light's axis: -1 at the lit upper left, +1 at the far lower right.
                const double along = (dx + dy) * 0.70710678;
                const double core = std::pow(clamp01((along + 0.15) / 1.15), 1.6);
                // The rim darkens a little all round, as a sphere's edge turns away from the eye.
                const double rim = std::pow(clamp01(d), 6.0);
                const double alpha = std::min(0.62, 0.5 * core + 0.22 * rim) * inside;
                texture->set_pixel(x, y, eng::Color(0.0f, 0.0f, 0.04f, static_cast<float>(alpha)));
            }
        }
        return texture;
    }();
    return shadow;
}

eng::TextureRef BoardTextures::fallback_ball(const std::string& catalog_id) {
    static std::map<std::string, eng::TextureRef> made;
    if (auto found = made.find(catalog_id); found != made.end()) {
        return found->second;
    }
    constexpr int SIZE = 64;
    // The standard ball keeps a warm gold; any other id gets a hue of its own.
    const eng::Color base = eng::Color::from_hsv(hue_for(catalog_id, "ball.standard", 0.13f), 0.55f, 0.95f);
    const eng::Color band(0.97f, 0.96f, 0.92f, 1.0f);
    auto texture = std::make_shared<eng::Texture>(SIZE, SIZE);
    const double centre = SIZE * 0.5;
    const double radius = SIZE * 0.5 - 0.5;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const double dx = (x + 0.5 - centre) / radius;
            const double dy = (y + 0.5 - centre) / radius;
            const double d = std::hypot(dx, dy);
            const double cover = clamp01((1.0 - d) * radius + 0.5);
            if (cover <= 0.0)
                continue;
            // The flat picture turns as the ball rolls, so its shading is round (lit face on)
            // and a light band across it shows the turn.
            eng::Color c = std::abs(dy) < 0.26 ? band : base;
            if (std::abs(std::abs(dy) - 0.26) < 0.06)
                c = shade_color(base, 0.55, 0.0);
            const double nz = std::sqrt(std::max(0.0, 1.0 - d * d));
            c = shade_color(c, 0.55 + 0.45 * nz, 0.0);
            c.a = static_cast<float>(cover);
            texture->set_pixel(x, y, c);
        }
    }
    made.emplace(catalog_id, texture);
    return texture;
}

eng::TextureRef BoardTextures::fallback_ball_surface(const std::string& catalog_id) {
    static std::map<std::string, eng::TextureRef> made;
    if (auto found = made.find(catalog_id); found != made.end()) {
        return found->second;
    }
    constexpr int SIZE = 64;
    const eng::Color base = eng::Color::from_hsv(hue_for(catalog_id, "ball.standard", 0.13f), 0.6f, 0.92f);
    const eng::Color band(0.97f, 0.96f, 0.92f, 1.0f);
    const eng::Color line = shade_color(base, 0.45, 0.0);
    auto texture = std::make_shared<eng::Texture>(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y) {
        // Latitude from -pi/2 (top row) to pi/2; the band covers the equator.
        const double lat = (0.5 - (y + 0.5) / SIZE) * PI;
        const double from_equator = std::abs(lat);
        for (int x = 0; x < SIZE; ++x) {
            const double lon = ((x + 0.5) / SIZE) * 2.0 * PI;
            eng::Color c = base;
            if (from_equator < 0.36) {
                c = band;
            } else if (from_equator < 0.44) {
                c = line;
            }
            // Two spots on the band, half a turn apart, show the spin about the vertical axis.
            const double spot = std::hypot(std::remainder(lon, PI) * std::cos(lat), lat);
            if (spot < 0.24) {
                c = line;
            }
            texture->set_pixel(x, y, c);
        }
    }
    made.emplace(catalog_id, texture);
    return texture;
}

eng::TextureRef BoardTextures::fallback_peg(const std::string& catalog_id) {
    static std::map<std::string, eng::TextureRef> made;
    if (auto found = made.find(catalog_id); found != made.end()) {
        return found->second;
    }
    constexpr int SIZE = 64;
    // Drawn 38.25 units across, this disc of radius 25.6 is the 15.3 body with a hair to spare.
    constexpr double RADIUS = 25.6;
    const float hue = hue_for(catalog_id, "peg.empty", 0.14f);
    const eng::Color base = eng::Color::from_hsv(hue, catalog_id == "peg.empty" ? 0.58f : 0.62f, 0.9f);
    const eng::Color rim = shade_color(base, 0.42, 0.0);
    auto texture = std::make_shared<eng::Texture>(SIZE, SIZE);
    const double centre = SIZE * 0.5;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            const double d = std::hypot(dx, dy);
            const double cover = clamp01(RADIUS - d + 0.5);
            if (cover <= 0.0)
                continue;
            // A domed cap lit from the upper left inside a darker rim.
            const double n = d / (RADIUS - 3.0);
            const double nz = std::sqrt(std::max(0.0, 1.0 - std::min(1.0, n * n)));
            const double light = clamp01(0.62 + 0.38 * ((-dx - dy) / (RADIUS * 1.8)) + 0.25 * nz);
            const double highlight =
                std::pow(clamp01(1.0 - std::hypot(dx + 7.0, dy + 8.0) / 9.0), 2.0) * 0.45;
            eng::Color c = shade_color(base, light, highlight);
            c = c.lerp(rim, static_cast<float>(clamp01(d - (RADIUS - 3.0) + 0.5)));
            c.a = static_cast<float>(cover);
            texture->set_pixel(x, y, c);
        }
    }
    made.emplace(catalog_id, texture);
    return texture;
}

eng::TextureRef BoardTextures::fallback_badge(const std::string& catalog_id) {
    static std::map<std::string, eng::TextureRef> made;
    if (auto found = made.find(catalog_id); found != made.end()) {
        return found->second;
    }
    constexpr int SIZE = 64;
    const float hue = hue_for(catalog_id, "", 0.0f);
    // The core's hue steps a third to two thirds round the wheel, also from the id.
    const size_t step = std::hash<std::string>()(catalog_id + "#core") % 120;
    const float core_hue =
        static_cast<float>(std::fmod(hue + (120.0 + static_cast<double>(step)) / 360.0, 1.0));
    const eng::Color rim(0.1f, 0.07f, 0.05f, 0.85f);
    const eng::Color disc = eng::Color::from_hsv(hue, 0.6f, 0.85f);
    const eng::Color core = eng::Color::from_hsv(core_hue, 0.6f, 0.85f);
    auto texture = std::make_shared<eng::Texture>(SIZE, SIZE);
    const double centre = SIZE * 0.5;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            const double outer = clamp01(SIZE * 0.46 - d + 0.5);
            if (outer <= 0.0)
                continue;
            eng::Color c = rim.lerp(disc, static_cast<float>(clamp01(SIZE * 0.42 - d + 0.5)));
            c = c.lerp(core, static_cast<float>(clamp01(SIZE * 0.2 - d + 0.5)));
            c.a *= static_cast<float>(outer);
            texture->set_pixel(x, y, c);
        }
    }
    made.emplace(catalog_id, texture);
    return texture;
}

}  // namespace game
