#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/instance_batch.h"
#include "engine/render/texture.h"
#include "game/fx/world/framework/multi_play_vfx.h"
#include "game/fx/world/framework/vfx_batch_program.h"
#include "game/fx/world/framework/vfx_play_counters.h"
#include "game/fx/world/framework/vfx_slot_stack.h"

namespace game {

/// "peg.sun_solar_flare_beam": a beam from a sun peg to a side wall that throws sparks along its
/// reflection, in the moment before the board launches a solar flare ball from the wall point.
/// Each beam reports its completion at its launch time, 0.52 s after it starts (the board waits
/// for that before the ball enters play), and lives 0.8 s. One node draws every beam: 54
/// instances a beam (8 shape pieces, 10 initial and 36 continuous sparks), written once into the
/// instance buffer when the beam starts and hidden when it ends, the buffer uploaded at most once
/// a frame; the beam program animates them from the effect clock. A beam beyond the capacity is
/// not drawn but still completes on time. Stands at the canvas origin. Pooled by `VfxPool`.
class SolarFlareBeamVfx : public MultiPlayVfx {
public:
    static constexpr const char* SCENE_PATH = "items/pegs/sun_peg/solar_flare_beam_vfx";
    static constexpr const char* SHADER_PATH = "fx/world/solar_flare_beam";
    static constexpr const char* CAPACITY_SETTING = "brimwold/performance/solar_flare_beam_capacity";
    static constexpr double LIFETIME = 0.8;
    static constexpr double LAUNCH_TIME = 0.52;
    static constexpr int SHAPE_INSTANCE_COUNT = 8;
    static constexpr int INITIAL_SPARK_COUNT = 10;
    static constexpr int CONTINUOUS_SPARK_COUNT = 36;
    static constexpr int INSTANCES_PER_BEAM =
        SHAPE_INSTANCE_COUNT + INITIAL_SPARK_COUNT + CONTINUOUS_SPARK_COUNT;
    static constexpr int SPARK_CODE_BASE = 10;
    static constexpr int STRIDE = 16;

    struct Beam {
        int slot = -1;
        double elapsed = 0.0;
        Completion completion;
        bool completion_called = false;
    };

    SolarFlareBeamVfx();

    /// `play` and `play_with_completion` reset first, dropping pending completions; a beam started
    /// with a completion reports it at its launch time. The canvas position is not read.
    eng::Dictionary debug_metrics() const override;
    void reset_debug_metrics() override;

    int visual_capacity() const { return _capacity; }
    int live_beam_count() const { return static_cast<int>(_beams.size()); }
    const std::vector<Beam>& beams() const { return _beams; }
    bool bulk_buffer_supported() const { return _bulk; }
    double clock() const { return _program.clock(); }
    const eng::InstanceBatch& batch() const { return _batch; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;
    void _start(eng::Vector2 canvas_position, const eng::Dictionary& params, Completion completion) override;
    void _restart() override;

private:
    void _write(int index, eng::Vector2 anchor, eng::Vector2 vector, double size, double code);
    void _hide_slot(int slot);
    void _set_visible_from_slots();
    void _upload();

    int _capacity = 128;
    eng::InstanceBatch _batch;
    std::vector<float> _buffer;
    bool _bulk = false;
    bool _dirty = false;
    VfxBatchProgram _program;
    eng::TextureRef _texture;
    VfxSlotStack _free;
    std::vector<Beam> _beams;
    VfxPlayCounters _counters;
};

}  // namespace game
