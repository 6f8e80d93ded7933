/*
 * Plays a board-wide blast from one origin, made of layers that share a single progress value p.
 * Starting a play requests the shake and rolls the random traits of sparks, embers and puffs. The
 * advance step ages sparks and embers and recomputes their positions, while puffs have no state
 * that changes and are placed from the elapsed time when drawn. Each layer has its own power of p,
 * which is what makes the layers spread at different rates.
 */
#include "game/fx/world/effects/items/supernova_full_board_impact_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/fx/world/framework/vfx_draw.h"
#include "game/fx/world/framework/vfx_params.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_run_bus.h"
#include "game/fx/world/framework/vfx_stretched_sprite.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

namespace {

constexpr double PI = std::numbers::pi;
// The particle pack's flare, twirl, spark and flame are drawn with the made-in-code glow star,
// vortex, sharp star and smoke.
constexpr const char* GLOW = VfxTextures::ROUND_GLOW;
constexpr const char* TWIRL = VfxTextures::VORTEX;
constexpr const char* STAR = VfxTextures::SHARP_STAR;
constexpr const char* SPARK = VfxTextures::SHARP_STAR;
constexpr const char* FLARE = VfxTextures::GLOW_STAR;
constexpr const char* SMOKE = VfxTextures::SMOKE;
constexpr const char* EMBER = VfxTextures::ROUND_GLOW;

const eng::Color AMBER(1.0f, 0.75f, 0.25f, 1.0f);
const eng::Color ORANGE(1.0f, 0.5f, 0.12f, 1.0f);
const eng::Color PALE_YELLOW(1.0f, 0.96f, 0.7f, 1.0f);
const eng::Color GOLD(1.0f, 0.82f, 0.35f, 1.0f);
const eng::Color RED_ORANGE(1.0f, 0.32f, 0.08f, 1.0f);
const eng::Color YELLOW(1.0f, 0.9f, 0.35f, 1.0f);
const eng::Color DEEP_ORANGE(0.85f, 0.32f, 0.08f, 0.55f);
const eng::Color PURPLE(0.45f, 0.2f, 0.6f, 0.4f);

}  // namespace

SupernovaFullBoardImpactVfx::SupernovaFullBoardImpactVfx() : TimedVfx("SupernovaFullBoardImpactVfx") {}

// Falls in a straight line and reaches 0 at p = 2/3, about 0.39 s into the play; at p = 0.4 it is
// 0.4.
double SupernovaFullBoardImpactVfx::flash_at(double p) {
    return std::clamp(1.0 - 1.5 * p, 0.0, 1.0);
}

void SupernovaFullBoardImpactVfx::play(const eng::Dictionary& params) {
    _origin = VfxParams::point(params, "origin");
    set_position(eng::Vector2());
    // The node is reused between plays, so what the last play left has to go before the lists are
    // filled again.
    _sparks.clear();
    _embers.clear();
    _puffs.clear();
    VfxRunBus::shake(*this, SHAKE_AMPLITUDE, SHAKE_DURATION);
    eng::Rng& rng = VfxRandom::get();
    for (int i = 0; i < SPARK_COUNT; ++i) {
        Spark spark;
        spark.direction = VfxRandom::range(0.0, 2.0 * PI);
        spark.speed = VfxRandom::range(800.0, 1600.0);
        spark.color = rng.randf() < 0.7 ? AMBER : ORANGE;
        spark.size = VfxRandom::range(2.0, 4.0);
        spark.life = VfxRandom::range(0.28, 0.55);
        spark.position = _origin;
        _sparks.push_back(spark);
    }
    for (int i = 0; i < EMBER_COUNT; ++i) {
        Ember ember;
        ember.direction = VfxRandom::range(0.0, 2.0 * PI);
        ember.speed = VfxRandom::range(280.0, 680.0);
        ember.size = VfxRandom::range(5.0, 10.0);
        ember.phase = VfxRandom::range(0.0, 100.0);
        ember.frequency = VfxRandom::range(8.0, 16.0);
        ember.life = VfxRandom::range(0.38, 0.58);
        ember.position = _origin;
        _embers.push_back(ember);
    }
    for (int i = 0; i < PUFF_COUNT; ++i) {
        Puff puff;
        // Even steps of 36 degrees with up to 0.15 rad (about 8.6 degrees) of jitter either way,
        // so the ring keeps no large gaps and neighbours cannot swap places.
        puff.direction = 2.0 * PI * i / PUFF_COUNT + VfxRandom::range(-0.15, 0.15);
        puff.speed = VfxRandom::range(80.0, 160.0);
        puff.size = VfxRandom::range(45.0, 70.0);
        puff.rotation = VfxRandom::range(0.0, 2.0 * PI);
        puff.color = rng.randf() < 0.6 ? DEEP_ORANGE : PURPLE;
        _puffs.push_back(puff);
    }
    _start(LIFETIME);
}

// Positions are computed afresh from the origin, age and p instead of being added up step by step,
// so rounding does not build up and the easing can be changed without touching stored velocities.
void SupernovaFullBoardImpactVfx::_advance(double delta) {
    const double p = progress();
    std::erase_if(_sparks, [delta](Spark& spark) {
        spark.age += delta;
        return spark.age >= spark.life;
    });
    std::erase_if(_embers, [delta](Ember& ember) {
        ember.age += delta;
        return ember.age >= ember.life;
    });
    // Multiplying age by a power of p gives the slow start: a 1600 px/s spark at age 0.29 and p =
    // 0.5 has gone 1600 x 0.29 x 0.25 = 116 px, not 464. Embers use the higher power 2.5 and hang
    // back longer.
    const double spark_ease = p * p;
    const double ember_ease = std::pow(p, 2.5);
    for (Spark& spark : _sparks) {
        spark.position =
            _origin + eng::Vector2::from_angle(spark.direction) * (spark.speed * spark.age * spark_ease);
    }
    for (Ember& ember : _embers) {
        const eng::Vector2 along = eng::Vector2::from_angle(ember.direction);
        // Perpendicular to the flight direction. The sway along it grows with p up to 80 px, so
        // embers leave the origin without a sideways jump despite their random phases.
        const eng::Vector2 side(-along.y, along.x);
        ember.position = _origin + along * (ember.speed * ember.age * ember_ease) +
                         side * (std::sin(ember.age * ember.frequency + ember.phase) * 80.0 * p);
    }
}

void SupernovaFullBoardImpactVfx::draw(eng::DrawList& list) {
    if (!is_playing()) {
        return;
    }
    const double e = elapsed();
    const double p = progress();
    const double f = 1.0 - p;
    list.set_blend_mode(eng::BlendMode::ADD);
    // Below 0.01 the flash is too faint to matter, so both of its quads are skipped. They turn in
    // opposite directions and shrink along with their opacity.
    const double k = flash_at(p);
    if (k > 0.01) {
        VfxDraw::quad(list, _origin, 512.0 * k, 4.5 * e, VfxDraw::faded(ORANGE, 0.45 * k),
                      VfxTextures::get(FLARE));
        VfxDraw::quad(list, _origin, 320.0 * k, -5.85 * e, VfxDraw::faded(PALE_YELLOW, 0.85 * k),
                      VfxTextures::get(STAR));
    }
    const eng::TextureRef smoke = VfxTextures::get(SMOKE);
    for (const Puff& puff : _puffs) {
        // Puffs drift at twice their stored speed, so the fastest, at 160, ends about 186 px from
        // the origin.
        const eng::Vector2 at = _origin + eng::Vector2::from_angle(puff.direction) * (puff.speed * 2.0 * e);
        VfxDraw::quad(list, at, 2.0 * puff.size * (1.0 + 1.2 * p), puff.rotation + e * puff.speed * 0.005,
                      VfxDraw::faded(puff.color, f), smoke);
    }
    // The exponent 2.3 keeps this swirl ahead of the cubic blast below: at p = 0.5 the front is at
    // about 234 px and the blast at about 144 px. Both meet at the full radius when p reaches 1.
    // Radii of 10 px or less are skipped.
    const double front = std::pow(p, 2.3) * MAX_RADIUS;
    if (front > 10.0) {
        VfxDraw::quad(list, _origin, 2.2 * front, 2.0 * e, VfxDraw::faded(GOLD, 0.4 * f),
                      VfxTextures::get(TWIRL));
    }
    const double blast = p * p * p * MAX_RADIUS;
    if (blast > 10.0) {
        const eng::TextureRef glow = VfxTextures::get(GLOW);
        VfxDraw::quad(list, _origin, 2.2 * blast, 0.0, VfxDraw::faded(RED_ORANGE, 0.35 * f), glow);
        VfxDraw::quad(list, _origin, 2.2 * blast * 0.75, 0.0, VfxDraw::faded(YELLOW, 0.55 * f), glow);
    }
    const eng::TextureRef spark_texture = VfxTextures::get(SPARK);
    for (const Spark& spark : _sparks) {
        const double s = spark.age / spark.life;
        // The streak stretches as p grows: at 1600 px/s and p = 0.5 it is 28 px. Slow or early
        // sparks are held at 15 px so they still read as streaks.
        const double length = std::clamp(spark.speed * 0.035 * p, 15.0, 55.0);
        // Moves the drawing point half a streak forward along the flight, so the streak reaches
        // ahead of the spark's position.
        const eng::Vector2 ahead =
            spark.position + eng::Vector2::from_angle(spark.direction) * (length * 0.5);
        VfxStretchedSprite::draw(list, spark_texture, ahead, length, 8.0 * spark.size, spark.direction,
                                 VfxDraw::faded(spark.color, std::clamp((1.0 - s) * f, 0.0, 1.0)));
    }
    const eng::TextureRef ember_texture = VfxTextures::get(EMBER);
    for (const Ember& ember : _embers) {
        // Drives size and opacity together, so an ember shrinks as it fades: one of size 10 is
        // drawn at 80 when fresh and at 40 at half strength. The effect's own fade f is included,
        // so none is left visible at the end.
        const double strength = std::clamp((1.0 - ember.age / ember.life) * f, 0.0, 1.0);
        VfxDraw::quad(list, ember.position, 8.0 * ember.size * strength, ember.phase + 2.5 * ember.age,
                      VfxDraw::faded(ORANGE, 0.75 * strength), ember_texture);
    }
    // Restores the blend mode so that later drawing on this list is not additive.
    list.set_blend_mode(eng::BlendMode::NORMAL);
}

}  // namespace game
