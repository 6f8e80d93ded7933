/*
 * Feeds one shader sprite from the peg's state: each advance reads how many balls the hole has
 * absorbed and turns it into spin, distortion and swirl, and the draw only hands the sprite to the
 * list.
 */
#include "game/fx/world/effects/ambient_pegs/ambient_black_hole_vfx.h"

#include <algorithm>

#include "game/fx/world/framework/vfx_shaders.h"
#include "game/fx/world/framework/vfx_textures.h"
#include "game/items/peg_item.h"

namespace game {

AmbientBlackHoleVfx::AmbientBlackHoleVfx() : AmbientPegVfxBase("AmbientBlackHoleVfx") {}

void AmbientBlackHoleVfx::on_ready() {
    _sprite.texture = VfxTextures::get(VfxTextures::BLACK_HOLE_FACE);
    _sprite.texture_size = _sprite.texture ? _sprite.texture->width() : 128.0;
    if (!_sprite.material) {
        _sprite.material = VfxShaders::make_material(SHADER_PATH);
    }
    // The program clears everything past 2.2 of its units, which lie UV_SCALE / 2.2 to a half side.
    _sprite.reach = 2.2 * 2.2 / UV_SCALE;
}

void AmbientBlackHoleVfx::_advance(double time, double delta, double base_sprite_scale, const PegItem* item,
                                   bool hit, int64_t) {
    int64_t absorbed = 0;
    // Without an item or a rule state slot the hole looks as if it had absorbed nothing.
    if (item != nullptr && !item->rule_state.empty()) {
        absorbed = item->rule_state.front().get("absorbed_count", int64_t{0}).as_int();
    }
    const auto n = static_cast<double>(absorbed);
    // A hit sets the pulse to 1, and it fades in a straight line to 0 within a third of a second.
    _pulse = hit ? 1.0 : std::max(0.0, _pulse - 3.0 * delta);
    _sprite.scale = base_sprite_scale * 5.0;
    _sprite.set_param("spin_phase", time * (0.2 + 0.02 * n));
    _sprite.set_param("alpha_multiplier", 1.0);
    _sprite.set_param("hit_pulse", _pulse);
    // The distortion stops growing at 10 balls (0.23) and the swirl at 12 (5.6); the spin rate has
    // no cap and doubles at 10.
    _sprite.set_param("distortion_strength", 0.08 + std::min(0.015 * n, 0.15));
    _sprite.set_param("screen_swirl_strength", 1.6 + std::min(0.35 * n, 4.0));
    _sprite.set_param("uv_scale", UV_SCALE);
}

void AmbientBlackHoleVfx::draw(eng::DrawList& list) {
    _sprite.draw(list);
}

}  // namespace game
