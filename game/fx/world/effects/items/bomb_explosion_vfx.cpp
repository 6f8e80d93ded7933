/*
 * Paints a small procedural flipbook once and plays it back as a single scaled, fading square.
 * play() resets the state and derives the scale, update() picks the frame and opacity from elapsed
 * time, and draw() only reads them. The textures are shared by all instances, while time, scale,
 * opacity and frame belong to each node.
 */
#include "game/fx/world/effects/items/bomb_explosion_vfx.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "game/fx/world/framework/vfx_run_bus.h"

namespace game {

namespace {

/// One flipbook frame: a ragged fireball that swells from a white-hot core into an orange ring
/// and breaks up into dark smoke, drawn in hard pixels.
eng::TextureRef blast_frame(int index) {
    // The loops paint 2 x 2 blocks, so the frame size has to stay even; an odd size would make the
    // last block write outside the texture.
    const int size = static_cast<int>(BombExplosionVfx::BASE_FRAME_SIZE);
    auto texture = std::make_shared<eng::Texture>(size, size);
    texture->set_filter(eng::TextureFilter::NEAREST);
    const double t = index / static_cast<double>(BombExplosionVfx::FRAME_COUNT - 1);
    const double centre = (size - 1) * 0.5;
    const double outer = 0.3 + 0.68 * std::sqrt(t);
    // The hole opens once t passes 0.35, first at index 3 (t = 0.375, hole 0.03), and reaches 0.78
    // of the ragged radius in the last frame.
    const double hole = std::max(0.0, (t - 0.35) * 1.2);
    for (int y = 0; y < size; y += 2) {
        for (int x = 0; x < size; x += 2) {
            const double dx = (x + 1 - centre) / (size * 0.5);
            const double dy = (y + 1 - centre) / (size * 0.5);
            const double r = std::hypot(dx, dy);
            const double a = std::atan2(dy, dx);
            // The sine product lies within -1 and 1, so the edge varies from 0.76 to 1.0 of the
            // outer radius. Adding the index to the phases changes the outline between frames.
            const double ragged =
                outer * (0.88 + 0.12 * std::sin(7.0 * a + index) * std::cos(3.0 * a - 2.0 * index));
            if (r > ragged || r < hole * ragged) {
                continue;
            }
            // Heat falls outwards and with age. In the first frame the centre is clamped to 1
            // (white-hot) and the rim is 0.35 (orange); in the last frame the hole removes
            // everything warm and only smoke is left.
            const double heat = std::clamp(1.0 - r / ragged - 0.9 * t + 0.35, 0.0, 1.0);
            eng::Color color;
            if (heat > 0.75) {
                color = eng::Color(1.0f, 0.98f, 0.8f, 1.0f);
            } else if (heat > 0.5) {
                color = eng::Color(1.0f, 0.82f, 0.25f, 1.0f);
            } else if (heat > 0.25) {
                color = eng::Color(1.0f, 0.45f, 0.1f, 1.0f);
            } else {
                const float smoke = static_cast<float>(0.25 + 0.2 * (1.0 - t));
                color = eng::Color(smoke, smoke * 0.8f, smoke * 0.75f, static_cast<float>(0.9 - 0.4 * t));
            }
            for (int oy = 0; oy < 2; ++oy) {
                for (int ox = 0; ox < 2; ++ox) {
                    texture->set_pixel(x + ox, y + oy, color);
                }
            }
        }
    }
    texture->mark_changed();
    return texture;
}

}  // namespace

BombExplosionVfx::BombExplosionVfx() : VfxEffect("BombExplosionVfx") {
    set_update_enabled(false);
    set_visible(false);
}

const std::array<eng::TextureRef, BombExplosionVfx::FRAME_COUNT>& BombExplosionVfx::frames() {
    // The static is filled on the first call, which therefore pays for painting all nine frames;
    // later calls return the same array.
    static const std::array<eng::TextureRef, FRAME_COUNT> made = [] {
        std::array<eng::TextureRef, FRAME_COUNT> list;
        for (int i = 0; i < FRAME_COUNT; ++i) {
            list[static_cast<size_t>(i)] = blast_frame(i);
        }
        return list;
    }();
    return made;
}

void BombExplosionVfx::play(const eng::Dictionary& params) {
    const eng::Variant radius = params.get("radius");
    const double blast = radius.is_number() ? radius.as_float() : DEFAULT_RADIUS;
    _elapsed = 0.0;
    _frame = 0;
    _alpha = 1.0;
    // A 120 px radius gives 2 x 120 / 96 = 2.5, which draw() turns back into a square 240 px wide.
    _scale = 2.0 * blast / BASE_FRAME_SIZE;
    set_visible(true);
    VfxRunBus::shake(*this, SHAKE_AMPLITUDE, SHAKE_DURATION);
    set_update_enabled(true);
    request_redraw();
}

void BombExplosionVfx::update(double delta) {
    _elapsed += delta;
    if (_elapsed >= LIFETIME_SECONDS) {
        set_visible(false);
        finish();
        return;
    }
    const double progress = std::clamp(_elapsed / LIFETIME_SECONDS, 0.0, 1.0);
    // At 0.21 s progress is 0.5, and floor(4.5) selects frame 4. The cap keeps the index inside
    // the array should progress ever be 1.
    _frame = std::min(FRAME_COUNT - 1, static_cast<int>(std::floor(progress * FRAME_COUNT)));
    _alpha = progress > FADE_FROM ? 1.0 - (progress - FADE_FROM) / (1.0 - FADE_FROM) : 1.0;
    request_redraw();
}

void BombExplosionVfx::draw(eng::DrawList& list) {
    const eng::TextureRef& texture = frames()[static_cast<size_t>(_frame)];
    const double side = BASE_FRAME_SIZE * _scale;
    // The override keeps the enlarged blocks sharp and is cleared afterwards so that later draws
    // in the same list do not inherit it.
    list.set_filter_override(eng::TextureFilter::NEAREST);
    list.draw_texture_rect(texture, eng::Rect(-side * 0.5, -side * 0.5, side, side),
                           eng::Color(1, 1, 1, static_cast<float>(_alpha)));
    list.clear_filter_override();
}

}  // namespace game
