/*
 * Recomputes three layered sprites from the clock instead of integrating them, so a frame depends
 * only on `_clock` and `_look`. `play_hit` sets what stays fixed during a hit (texture, colours,
 * swirl), and `_apply_visuals` writes size, angle and opacity, once at the start and then on each
 * `_step`. `radius_at` supplies the shared radius that each layer scales by its own factor.
 */
#include "game/fx/world/effects/peg_hits/peg_vortex_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/fx/world/framework/vfx_shaders.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

PegVortexVfx::PegVortexVfx() : PegHitVfxBase("PegVortexVfx", DEFAULT_CONFIG) {}

void PegVortexVfx::on_ready() {
    for (VfxShaderSprite& sprite : _sprites) {
        if (!sprite.material) {
            sprite.material = VfxShaders::make_material(SHADER_PATH);
        }
        // Twice the half size, which ties the sprite's extent to the scale computed in
        // `_apply_visuals`.
        sprite.texture_size = 2.0 * TEXTURE_HALF_SIZE;
        sprite.additive = true;
    }
}

void PegVortexVfx::play_hit(eng::Vector2, double, const eng::Dictionary& config) {
    const std::optional<PegHitVfxConfig> look = _pick_config(config);
    if (!look) {
        return;
    }
    _look = *look;
    const eng::TextureRef texture =
        VfxTextures::get(_look.effect_texture.empty() ? VfxTextures::VORTEX : _look.effect_texture);
    for (VfxShaderSprite& sprite : _sprites) {
        sprite.texture = texture;
        sprite.set_param("primary_color", _look.primary_color);
        sprite.set_param("secondary_color", _look.secondary_color);
        sprite.set_param("swirl_strength", _look.swirl_strength);
    }
    _playing = true;
    _start(std::max(_look.lifetime, 0.0));
    // Written at once, so a draw before the first `_step` does not show the values of the previous
    // hit.
    _apply_visuals();
}

// Growth eases out until t 0.44, then the radius shrinks from the maximum. With radii 10, 60 and 8
// (spawn, max, contract), t 0.22 gives e 0.835 and about 51.8; t 0.72 gives c 0.5 and about 46.1;
// t 1 gives 8.
double PegVortexVfx::radius_at(double t) const {
    const double e = 1.0 - std::pow(1.0 - std::min(t / 0.44, 1.0), 2.6);
    const double c = std::clamp((t - 0.44) / 0.56, 0.0, 1.0);
    const double grown = _look.spawn_radius + (_look.max_radius - _look.spawn_radius) * e;
    return grown + (_look.contract_radius - grown) * std::pow(c, 1.9);
}

void PegVortexVfx::_step(double) {
    _apply_visuals();
}

void PegVortexVfx::_apply_visuals() {
    // Avoids dividing by a zero lifetime and leaves the sprites invisible.
    if (_look.lifetime <= 0.0) {
        for (VfxShaderSprite& sprite : _sprites) {
            sprite.alpha = 0.0;
        }
        return;
    }
    const double t = std::clamp(_clock / _look.lifetime, 0.0, 1.0);
    const double c = std::clamp((t - 0.44) / 0.56, 0.0, 1.0);
    const double radius = radius_at(t);
    // Zero at both ends of the life; the second factor speeds up the fade during the collapse. At
    // t 0.72 it is 0.771 * 0.75, about 0.58.
    const double a = std::sin(std::numbers::pi * t) * (1.0 - c * c);
    const double phase = _clock * _look.spin_speed;
    struct Layer {
        double size, alpha, phase, brightness;
    };
    // In `Sprite` order: glow, ring, core. The glow's negative phase turns it against the other
    // two.
    const Layer layers[3] = {
        {1.36, a * _look.glow_alpha, -0.68, 1.18}, {1.0, a * 0.86, 1.0, 1.55}, {0.58, a * 0.72, 1.42, 1.92}};
    for (int i = 0; i < 3; ++i) {
        VfxShaderSprite& sprite = _sprites[static_cast<size_t>(i)];
        // A scale of 1 spans a radius of 128, so a ring radius of 64 gives 0.5.
        sprite.scale = radius * layers[i].size / TEXTURE_HALF_SIZE;
        sprite.rotation = 0.16 * phase * layers[i].phase;
        sprite.alpha = layers[i].alpha;
        sprite.set_param("spin_phase", phase * layers[i].phase);
        sprite.set_param("brightness", layers[i].brightness);
        sprite.set_param("alpha_multiplier", layers[i].alpha);
    }
}

void PegVortexVfx::draw(eng::DrawList& list) {
    if (!_playing || _clock >= _end_time) {
        return;
    }
    for (const VfxShaderSprite& sprite : _sprites) {
        sprite.draw(list);
    }
}

}  // namespace game
