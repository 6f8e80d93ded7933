/*
 * Keeps an effect's clock and material in step and draws its batches additively. The clock runs
 * even without a material, and load hands its present value to a new one.
 */
#include "game/fx/world/framework/vfx_batch_program.h"

#include "game/fx/world/framework/vfx_shaders.h"

namespace game {

bool VfxBatchProgram::load(const std::string& shader_path) {
    // A failed load leaves the material null, so the next call tries again.
    if (!_material) {
        _material = VfxShaders::make_material(shader_path);
        set("current_time", _clock);
    }
    return _material != nullptr;
}

void VfxBatchProgram::advance(double delta) {
    _clock += delta;
    set("current_time", _clock);
}

void VfxBatchProgram::set(const std::string& name, double value) {
    // Values set before the material exists are dropped, not kept for later.
    if (_material) {
        _material->set_uniform(name, value);
    }
}

void VfxBatchProgram::draw(eng::DrawList& list, const eng::InstanceBatch& batch,
                           const eng::TextureRef& texture) const {
    draw_with(list, _material, batch, texture);
}

void VfxBatchProgram::draw_with(eng::DrawList& list, const eng::MaterialRef& material,
                                const eng::InstanceBatch& batch, const eng::TextureRef& texture) {
    if (!material) {
        return;
    }
    // Saved so that later draws in the same list keep their own material and blend mode.
    const eng::MaterialRef previous = list.material();
    const eng::BlendMode blend = list.blend_mode();
    list.set_blend_mode(eng::BlendMode::ADD);
    list.set_material(material);
    list.draw_instances(batch, texture);
    list.set_material(previous);
    list.set_blend_mode(blend);
}

}  // namespace game
