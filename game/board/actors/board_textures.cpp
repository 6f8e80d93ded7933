#include "game/board/actors/board_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/render/texture.h"
#include "engine/render/texture_generator.h"

namespace game {

const eng::TextureRef& BoardTextures::card_face(bool negative) {
    static const eng::TextureRef yellow = eng::TextureGenerator::gradient(
        32, 64, eng::Color(1.0f, 0.93f, 0.55f, 1.0f), eng::Color(0.98f, 0.74f, 0.2f, 1.0f), true);
    static const eng::TextureRef purple = eng::TextureGenerator::gradient(
        32, 64, eng::Color(0.7f, 0.5f, 0.95f, 1.0f), eng::Color(0.42f, 0.2f, 0.7f, 1.0f), true);
    return negative ? purple : yellow;
}

const eng::TextureRef& BoardTextures::card_outline() {
    static const eng::TextureRef outline = eng::TextureGenerator::solid(4, 4, eng::Color(0.05f, 0.05f, 0.07f, 1.0f));
    return outline;
}

const eng::TextureRef& BoardTextures::divider_bar() {
    static const eng::TextureRef bar = eng::TextureGenerator::gradient(
        8, 110, eng::Color(0.95f, 0.95f, 1.0f, 1.0f), eng::Color(0.7f, 0.72f, 0.8f, 1.0f), false);
    return bar;
}

eng::TextureRef BoardTextures::fallback_ball(const std::string& catalog_id) {
    static std::map<std::string, eng::TextureRef> made;
    if (auto found = made.find(catalog_id); found != made.end()) {
        return found->second;
    }
    constexpr int SIZE = 64;
    // The standard ball keeps a warm gold; any other id gets a hue of its own.
    const float hue = catalog_id == "ball.standard"
                          ? 0.13f
                          : static_cast<float>(std::hash<std::string>()(catalog_id) % 360) / 360.0f;
    const eng::Color base = eng::Color::from_hsv(hue, 0.55f, 0.95f);
    auto texture = std::make_shared<eng::Texture>(SIZE, SIZE);
    const double centre = (SIZE - 1) * 0.5;
    const double radius = SIZE * 0.5 - 0.5;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const double dx = (x - centre) / radius;
            const double dy = (y - centre) / radius;
            const double d = std::hypot(dx, dy);
            const float alpha = static_cast<float>(std::clamp((1.0 - d) * radius + 0.5, 0.0, 1.0));
            // Light from the upper left: a soft diffuse term and a small highlight.
            const double nz = std::sqrt(std::max(0.0, 1.0 - d * d));
            const double diffuse = std::clamp(0.35 + 0.65 * (-0.45 * dx - 0.55 * dy + 0.7 * nz), 0.0, 1.0);
            const double highlight = std::pow(std::max(0.0, -0.4 * dx - 0.5 * dy + 0.77 * nz), 24.0);
            auto shade = [&](float c) {
                return static_cast<float>(std::clamp(c * diffuse + highlight * 0.8, 0.0, 1.0));
            };
            texture->set_pixel(x, y, eng::Color(shade(base.r), shade(base.g), shade(base.b), alpha));
        }
    }
    made.emplace(catalog_id, texture);
    return texture;
}

}  // namespace game
