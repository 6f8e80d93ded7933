/*
 * Draws a three-phase burst around one stored origin, with the phase chosen from the elapsed time
 * alone. Starting a play rolls all sparks at once, but the advance step leaves them untouched
 * until the implosion ends, so they age and move during the flare alone. Drawing changes no state:
 * it derives sizes and fades from the elapsed time and reads spark positions as the advance step
 * left them.
 */
#include "game/fx/world/effects/items/supernova_decay_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_params.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_stretched_sprite.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

namespace {

constexpr double PI = std::numbers::pi;
const eng::Color ORANGE(1.0f, 0.5f, 0.12f, 1.0f);
const eng::Color LIGHT_GOLD(1.0f, 0.88f, 0.55f, 1.0f);
const eng::Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const eng::Color WARM_WHITE(1.0f, 0.95f, 0.85f, 1.0f);
const eng::Color PALE_YELLOW(1.0f, 0.96f, 0.7f, 1.0f);

}  // namespace

SupernovaDecayVfx::SupernovaDecayVfx() : TimedVfx("SupernovaDecayVfx") {}

void SupernovaDecayVfx::play(const eng::Dictionary& params) {
    _origin = VfxParams::point(params, "origin");
    // The origin is used directly as a drawing position, so an offset left on the node would shift
    // the whole burst.
    set_position(eng::Vector2());
    _sparks.clear();
    for (int i = 0; i < SPARK_COUNT; ++i) {
        Spark spark;
        spark.position = _origin;
        spark.velocity =
            eng::Vector2::from_angle(VfxRandom::range(0.0, 2.0 * PI)) * VfxRandom::range(150.0, 350.0);
        spark.life = VfxRandom::range(0.15, 0.25);
        spark.color = VfxRandom::get().randf() < 0.6 ? WARM_WHITE : ORANGE;
        spark.size = VfxRandom::range(1.5, 3.0);
        _sparks.push_back(spark);
    }
    _start(LIFETIME);
}

void SupernovaDecayVfx::_advance(double delta) {
    // Waiting here keeps each spark's full life for the flare; otherwise the longest life, 0.25 s,
    // would be used up before the sparks are first drawn.
    if (elapsed() < IMPLODE_END) {
        return;
    }
    // The predicate also does the ageing, so it has to run for each spark every step. Expired
    // sparks are gone before the move below.
    std::erase_if(_sparks, [delta](Spark& spark) {
        spark.age += delta;
        return spark.age >= spark.life;
    });
    for (Spark& spark : _sparks) {
        spark.position = spark.position + spark.velocity * delta;
    }
}

void SupernovaDecayVfx::draw(eng::DrawList& list) {
    if (!is_playing()) {
        return;
    }
    const double e = elapsed();
    const eng::TextureRef glow = VfxTextures::get(VfxTextures::ROUND_GLOW);
    const eng::TextureRef twirl = VfxTextures::get(VfxTextures::VORTEX);
    list.set_blend_mode(eng::BlendMode::ADD);
    if (e < GLOW_END) {
        const double t = e / GLOW_END;
        // The swell ends at radius 72, where the implosion starts, so the size is continuous at
        // the change of phase. The opacity is not: it fades to 0 here and the implosion starts
        // bright.
        const double r = eng::lerp(16.0, 72.0, t);
        const double fade = 1.0 - t;
        VfxDraw::quad(list, _origin, 2.5 * r, 0.0, VfxDraw::faded(ORANGE, 0.65 * fade), glow);
        VfxDraw::quad(list, _origin, 2.0 * r, 3.0 * e, VfxDraw::faded(ORANGE, 0.75 * fade), twirl);
    } else if (e < IMPLODE_END) {
        const double t = (e - GLOW_END) / (IMPLODE_END - GLOW_END);
        const double r = eng::lerp(72.0, 2.0, t);
        VfxDraw::quad(list, _origin, 2.2 * r, -8.0 * e, VfxDraw::faded(LIGHT_GOLD, 0.9), twirl);
        VfxDraw::quad(list, _origin, 2.5 * r, 0.0, WHITE, glow);
    } else {
        const double t = (e - IMPLODE_END) / (LIFETIME - IMPLODE_END);
        // Shrinks and fades the flare together and also scales the sparks' opacity, so sparks that
        // outlive the 0.2 s flare have faded out by its end.
        const double fade = 1.0 - t;
        VfxDraw::quad(list, _origin, 64.0 * fade, 0.0, VfxDraw::faded(ORANGE, 0.6 * fade), glow);
        VfxDraw::quad(list, _origin, 48.0 * fade, 4.0 * e, VfxDraw::faded(PALE_YELLOW, 0.95 * fade),
                      VfxTextures::get(VfxTextures::SHARP_STAR));
        const eng::TextureRef spark_texture = VfxTextures::get(VfxTextures::SHARP_STAR);
        for (const Spark& spark : _sparks) {
            const double s = spark.age / spark.life;
            // Streaks lengthen with age but never drop below 8 px: a 350 px/s spark at half its
            // life computes 7 and is drawn at 8, and at full life it nears 14.
            const double length = std::clamp(spark.velocity.length() * 0.04 * s, 8.0, 24.0);
            VfxStretchedSprite::draw(list, spark_texture, spark.position, length, 6.0 * spark.size,
                                     spark.velocity.angle(),
                                     VfxDraw::faded(spark.color, std::clamp((1.0 - s) * fade, 0.0, 1.0)));
        }
    }
    list.set_blend_mode(eng::BlendMode::NORMAL);
}

}  // namespace game
