/*
 * Draws one textured quad with the list's material and blend mode switched for it, then put back
 * so that later draws are unaffected.
 */
#include "game/fx/world/framework/vfx_shader_sprite.h"

#include "game/fx/world/framework/vfx_draw.h"

namespace game {

void VfxShaderSprite::set_param(const std::string& name, eng::Material::Uniform value) {
    if (material) {
        material->set_uniform(name, value);
    }
}

void VfxShaderSprite::set_param(const std::string& name, double value) {
    if (material) {
        material->set_uniform(name, value);
    }
}

void VfxShaderSprite::draw(eng::DrawList& list) const {
    if (!texture || alpha <= 0.0 || scale <= 0.0) {
        return;
    }
    const eng::MaterialRef previous_material = list.material();
    const eng::BlendMode previous_blend = list.blend_mode();
    // Set even when null, so a material left by an earlier draw does not colour this sprite.
    list.set_material(material);
    // Otherwise the list's current blend mode stays in force.
    if (additive) {
        list.set_blend_mode(eng::BlendMode::ADD);
    }
    // Full side length: 256 at scale 0.5 covers 128 px.
    const double size = texture_size * scale;
    if (reach > 0.0) {
        VfxDraw::round_quad(list, position, size, rotation, VfxDraw::faded(tint, alpha), texture,
                            eng::Rect(0.0, 0.0, 1.0, 1.0), reach);
    } else {
        VfxDraw::quad(list, position, size, rotation, VfxDraw::faded(tint, alpha), texture);
    }
    list.set_material(previous_material);
    list.set_blend_mode(previous_blend);
}

}  // namespace game
