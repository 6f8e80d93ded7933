/*
 * Turns elapsed time into the size and alpha of one halo, then draws it as a single additive
 * sprite centred on the node. The constructor runs one update at time 0, so drawing has valid
 * values before the first real update; after that each update overwrites both cached values and
 * drawing only reads them.
 */
#include "game/board/actors/peg_ambient_glow.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/texture_generator.h"

namespace game {

namespace {

const eng::TextureRef& halo_texture() {
    static const eng::TextureRef texture = eng::TextureGenerator::soft_dot(64, 2.0);
    return texture;
}

}  // namespace

PegAmbientGlow::PegAmbientGlow(const eng::Dictionary& config) {
    if (config.has("color"))
        color = config.get("color").as_color();
    radius = std::max(0.0, config.get("radius", eng::Variant(radius)).as_float());
    period = config.get("period", eng::Variant(period)).as_float();
    pulse = std::clamp(config.get("pulse", eng::Variant(pulse)).as_float(), 0.0, 1.0);
    update_vfx(0.0, 0.0, nullptr);
}

void PegAmbientGlow::update_vfx(double elapsed_seconds, double, const std::shared_ptr<PegItem>&) {
    // A period of 0 or less holds the halo at its middle.
    const double wave =
        period > 0.0 ? std::sin(elapsed_seconds * 2.0 * 3.14159265358979323846 / period) : 0.0;
    // With the defaults the radius swings between 28.65 and 31.35 (30 * (1 -/+ 0.045)) and the
    // alpha between 0.56 and 0.8.
    const double level = 0.5 + 0.5 * wave;
    _radius = radius * (1.0 + pulse * 0.15 * wave);
    _alpha = color.a * (1.0 - pulse + pulse * level);
}

void PegAmbientGlow::draw(eng::DrawList& list) {
    if (_radius <= 0.0 || _alpha <= 0.0) {
        return;
    }
    const eng::BlendMode saved = list.blend_mode();
    list.set_blend_mode(eng::BlendMode::ADD);
    const eng::Vector2 size{_radius * 2.0, _radius * 2.0};
    list.draw_texture_rect(halo_texture(), eng::Rect(size * -0.5, size),
                           color.with_alpha(static_cast<float>(_alpha)));
    // Puts back the mode found on entry, so later drawing into this list is not left additive.
    list.set_blend_mode(saved);
}

}  // namespace game
