#pragma once

#include "game/fx/world/effects/items/echo_refire_effect.h"
#include "game/fx/world/framework/vfx_batch_program.h"
#include "game/fx/world/framework/vfx_slot_stack.h"

namespace game {

/// "ball.echo_refire" on the shader backend: the same stars as the legacy backend, but each play
/// is written once into two instanced batches (91 sharp and 48 soft stars a slot: particles with
/// four trail samples, burst and core stars) and the echo program animates the burst, the weave,
/// the spiral and the final burst from the effect clock. 0.55 s a play by default. A slot goes
/// back unwritten when its play ends. Pooled by `VfxPool`.
class EchoRefireShaderVfx : public EchoRefireEffect {
public:
    static constexpr const char* SCENE_PATH = "scenes/game/fx/echo_refire_shader_vfx";
    static constexpr const char* SHADER_PATH = "fx/world/echo_refire_shader";
    static constexpr int SHARP_PARTICLES = 16;
    static constexpr int GLOW_PARTICLES = 8;
    static constexpr int TRAIL_SAMPLE_COUNT = 4;
    static constexpr int SHARP_BURST_PARTICLES = 10;
    static constexpr int GLOW_BURST_PARTICLES = 6;
    static constexpr int SHARP_CORE_PARTICLES = 1;
    static constexpr int GLOW_CORE_PARTICLES = 2;
    static constexpr int SHARP_INSTANCES_PER_ENTRY =
        SHARP_PARTICLES * (TRAIL_SAMPLE_COUNT + 1) + SHARP_BURST_PARTICLES + SHARP_CORE_PARTICLES;
    static constexpr int GLOW_INSTANCES_PER_ENTRY =
        GLOW_PARTICLES * (TRAIL_SAMPLE_COUNT + 1) + GLOW_BURST_PARTICLES + GLOW_CORE_PARTICLES;

    EchoRefireShaderVfx();

    double clock() const { return _program.clock(); }
    const eng::InstanceBatch& sharp_batch() const { return _sharp; }
    const eng::InstanceBatch& glow_batch() const { return _glow; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;
    bool _claim(Play& play) override;
    void _release(Play& play) override;

private:
    void _write_group(eng::InstanceBatch& batch, int first, double offset, int particles, int bursts,
                      int cores, const Play& play);

    eng::InstanceBatch _sharp;
    eng::InstanceBatch _glow;
    VfxBatchProgram _program;
    eng::TextureRef _sharp_texture;
    eng::TextureRef _glow_texture;
    VfxSlotStack _free;
};

}  // namespace game
