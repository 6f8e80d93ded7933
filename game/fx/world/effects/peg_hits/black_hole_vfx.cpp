/*
 * Animates one shader sprite through swelling, spinning and collapsing, all derived from the clock
 * in the base class. A hit picks the look, hands its texture and fixed shader parameters to the
 * sprite, restarts the clock and applies the first picture at once. Each later frame recomputes
 * radius, turn and opacity from the clock instead of adding to the previous values.
 */
#include "game/fx/world/effects/peg_hits/black_hole_vfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/fx/world/effects/peg_hits/peg_vortex_vfx.h"
#include "game/fx/world/framework/vfx_shaders.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

BlackHoleVfx::BlackHoleVfx() : PegHitVfxBase("BlackHoleVfx", DEFAULT_CONFIG) {
    _look.lifetime = 0.64;
    _look.spawn_radius = 18.0;
    _look.max_radius = 78.0;
    _look.contract_radius = 10.0;
    _look.glow_alpha = 0.42;
    _look.spin_speed = 5.8;
    _look.swirl_strength = 0.82;
    _look.primary_color = eng::Color(0.56f, 0.1f, 1.0f, 1.0f);
    _look.secondary_color = eng::Color(1.0f, 0.42f, 0.95f, 1.0f);
    _look.effect_texture = VfxTextures::VORTEX;
}

void BlackHoleVfx::on_ready() {
    if (!_sprite.material) {
        _sprite.material = VfxShaders::make_material(PegVortexVfx::SHADER_PATH);
    }
    _sprite.texture_size = 2.0 * TEXTURE_HALF_SIZE;
    _sprite.additive = true;
}

void BlackHoleVfx::play_hit(eng::Vector2, double, const eng::Dictionary& config) {
    if (const std::optional<PegHitVfxConfig> look = _pick_config(config)) {
        _look = *look;
    }
    _sprite.texture =
        VfxTextures::get(_look.effect_texture.empty() ? VfxTextures::VORTEX : _look.effect_texture);
    _sprite.set_param("primary_color", _look.primary_color);
    _sprite.set_param("secondary_color", _look.secondary_color);
    _sprite.set_param("swirl_strength", _look.swirl_strength);
    _sprite.set_param("brightness", 1.5);
    _playing = true;
    // Comes before _apply_visuals because it zeroes the clock; the other way round, the first
    // picture would be worked out from the previous play's time.
    _start(std::max(_look.lifetime, 0.0));
    _apply_visuals();
}

void BlackHoleVfx::_step(double) {
    _apply_visuals();
}

void BlackHoleVfx::_apply_visuals() {
    // Guards the division by the lifetime below; a zero lifetime just hides the sprite.
    if (_look.lifetime <= 0.0) {
        _sprite.alpha = 0.0;
        return;
    }
    const double t = std::clamp(_clock / _look.lifetime, 0.0, 1.0);
    // Two phases: e eases out to 1 by t = 0.3, then c runs from 0 to 1 over the rest. With 18, 78
    // and 10 px, t = 0.15 gives e = 0.875 and a radius of 70.5; t = 0.65 gives c = 0.5 and 78 - 68
    // * 0.25 = 61.
    const double e = 1.0 - std::pow(1.0 - std::min(t / 0.3, 1.0), 3.0);
    const double c = std::clamp((t - 0.3) / 0.7, 0.0, 1.0);
    const double grown = _look.spawn_radius + (_look.max_radius - _look.spawn_radius) * e;
    const double radius = grown + (_look.contract_radius - grown) * std::pow(c, 2.0);
    // The sine makes opacity 0 at both ends of the life, and the second factor speeds the fade
    // during the collapse.
    const double a = std::sin(std::numbers::pi * t) * (1.0 - c * c);
    const double phase = _clock * _look.spin_speed;
    // A scale of 1 stands for a radius of 128 px, because on_ready sets the texture size to twice
    // that constant.
    _sprite.scale = radius / TEXTURE_HALF_SIZE;
    _sprite.rotation = 0.2 * phase;
    _sprite.alpha = a * _look.glow_alpha;
    _sprite.set_param("spin_phase", phase);
    _sprite.set_param("alpha_multiplier", a);
}

void BlackHoleVfx::draw(eng::DrawList& list) {
    if (_playing && _clock < _end_time) {
        _sprite.draw(list);
    }
}

}  // namespace game
