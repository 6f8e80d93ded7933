/*
 * Paints the ore pictures pixel by pixel and keeps them for reuse. named turns a content name into
 * a stage number, stage checks the range and fills its cache slot on first request, and draw_stage
 * does the painting. Noise depends only on pixel and salt, so each picture comes out the same
 * every time.
 */
#include "game/rules/mineral/gold_ore_stage_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/math.h"

namespace game {

namespace {

constexpr const char* NAME_PREFIX = "gold_ore_stage_";

double clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

// A cheap hash noise: rock grain and vein placement must look the same on every run.
double grain(int x, int y, int salt) {
    // Unsigned arithmetic wraps by definition, which the mixing relies on. The low 16 bits are
    // scaled to 0 to 1, and a different salt gives a separate pattern.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xffffu) / 65535.0;
}

eng::TextureRef draw_stage(int stage) {
    constexpr double RADIUS = 25.6;
    auto texture = std::make_shared<eng::Texture>(GoldOreStageTextures::SIZE, GoldOreStageTextures::SIZE);
    const double centre = GoldOreStageTextures::SIZE * 0.5;
    const eng::Color rock(0.42f, 0.40f, 0.38f, 1.0f);
    const eng::Color rim(0.22f, 0.21f, 0.20f, 1.0f);
    const eng::Color gold(1.0f, 0.80f, 0.28f, 1.0f);
    // Each stage adds veins: thin bands at fixed angles through the rock.
    const std::array<double, GoldOreStageTextures::STAGE_COUNT* 2> vein_angles = {0.3, 1.9, 1.1, 2.7,
                                                                                  0.7, 2.3, 1.5, 3.0};
    // Needs a stage of 1 to 4, or the loop would run past the eight angles. Stage 1 uses the first
    // two, and later stages keep the earlier veins and add to them.
    const int veins = stage * 2;
    for (int y = 0; y < GoldOreStageTextures::SIZE; ++y) {
        for (int x = 0; x < GoldOreStageTextures::SIZE; ++x) {
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            const double d = std::hypot(dx, dy);
            // Softens the edge over one pixel: full cover at distance 25.1, half at 25.6, none
            // from 26.1.
            const double cover = clamp01(RADIUS - d + 0.5);
            if (cover <= 0.0) {
                continue;
            }
            const double light = clamp01(0.7 + 0.3 * ((-dx - dy) / (RADIUS * 1.6)) + 0.15 * grain(x, y, 1));
            eng::Color c(rock.r * static_cast<float>(light), rock.g * static_cast<float>(light),
                         rock.b * static_cast<float>(light), 1.0f);
            double vein = 0.0;
            for (int i = 0; i < veins; ++i) {
                const double angle = vein_angles[static_cast<size_t>(i)];
                // Distance from the pixel to the vein's line, which is shifted by -5, 0 or 5
                // pixels in turn so that the veins don't all cross at the centre.
                const double distance =
                    std::abs(dx * std::sin(angle) - dy * std::cos(angle) - (i % 3 - 1) * 5.0);
                vein = std::max(vein, clamp01(1.6 - distance));
            }
            // About 4% of pixels at stage 1 and 16% at stage 4; the salt is fixed, so earlier
            // flecks remain.
            if (grain(x, y, 7) > 1.0 - 0.04 * stage) {
                vein = 1.0;  // loose flecks
            }
            c = c.lerp(gold, static_cast<float>(vein * (0.6 + 0.4 * light)));
            // Blended after the gold, so the dark rim covers the vein ends.
            c = c.lerp(rim, static_cast<float>(clamp01(d - (RADIUS - 3.0) + 0.5)));
            c.a = static_cast<float>(cover);
            texture->set_pixel(x, y, c);
        }
    }
    return texture;
}

}  // namespace

eng::TextureRef GoldOreStageTextures::stage(int stage) {
    static std::array<eng::TextureRef, STAGE_COUNT> made;
    if (stage < 1 || stage > STAGE_COUNT) {
        return nullptr;
    }
    // A reference, so the assignment below fills the cache itself.
    eng::TextureRef& slot = made[static_cast<size_t>(stage - 1)];
    if (!slot) {
        slot = draw_stage(stage);
    }
    return slot;
}

eng::TextureRef GoldOreStageTextures::named(const std::string& name) {
    const std::string prefix = NAME_PREFIX;
    // Exactly one character may follow the prefix: "gold_ore_stage_3" gives 3, while a two-digit
    // ending is refused. A character that is no digit falls outside the range that stage accepts.
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) {
        return nullptr;
    }
    return stage(name.back() - '0');
}

}  // namespace game
