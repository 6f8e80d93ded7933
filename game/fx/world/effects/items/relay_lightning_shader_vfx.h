#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/instance_batch.h"
#include "engine/render/texture.h"
#include "game/fx/world/effects/items/relay_lightning_effect.h"
#include "game/fx/world/framework/vfx_batch_program.h"
#include "game/fx/world/framework/vfx_slot_stack.h"

namespace game {

/// "peg.relay_lightning" on the shader backend: the same golden bolts as the legacy backend, but
/// each bolt's 92 instances (48 main segments, 8 branches of 3 segments, 20 sparks) are written
/// once into one instanced batch and the relay program draws, flickers and fades them from the
/// effect clock; afterwards only the clock moves. A bolt's slot goes back unwritten when it ends,
/// since the program hides it by age. Pooled by `VfxPool`.
class RelayLightningShaderVfx : public RelayLightningEffect {
public:
    static constexpr const char* SCENE_PATH = "items/pegs/relay_peg/relay_lightning_shader_vfx";
    static constexpr const char* SHADER_PATH = "fx/world/relay_lightning_shader";
    static constexpr int MAIN_SEGMENT_CAPACITY = 48;
    static constexpr int BRANCH_CAPACITY = 8;
    static constexpr int BRANCH_SEGMENTS = 3;
    static constexpr int SPARK_COUNT = 20;
    static constexpr int INSTANCES_PER_BOLT =
        MAIN_SEGMENT_CAPACITY + BRANCH_CAPACITY * BRANCH_SEGMENTS + SPARK_COUNT;
    static constexpr int BRANCH_CODE_BASE = 100;
    static constexpr int SPARK_CODE_BASE = 200;
    static constexpr float HIDDEN_START = -1000.0f;

    RelayLightningShaderVfx();

    /// Frees every bolt's slot (unwritten), moves to the canvas origin, then one bolt.
    void play(const eng::Dictionary& params) override;
    /// One more bolt; `canvas_position` stands for a missing "origin".
    void append_play(eng::Vector2 canvas_position, const eng::Dictionary& params) override;
    int active_bolt_count() const override { return static_cast<int>(_bolts.size()); }
    double clock() const { return _program.clock(); }
    const eng::InstanceBatch& batch() const { return _batch; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;

private:
    struct Bolt {
        int slot = -1;
        double elapsed = 0.0;
    };
    void _add(eng::Vector2 origin, eng::Vector2 target);

    eng::InstanceBatch _batch;
    VfxBatchProgram _program;
    eng::TextureRef _texture;
    VfxSlotStack _free;
    std::vector<Bolt> _bolts;
};

}  // namespace game
