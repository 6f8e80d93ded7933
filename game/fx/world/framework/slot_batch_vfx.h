#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/instance_batch.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/fx/world/framework/multi_play_vfx.h"
#include "game/fx/world/framework/vfx_batch_program.h"
#include "game/fx/world/framework/vfx_play_counters.h"
#include "game/fx/world/framework/vfx_slot_stack.h"

namespace game {

/// The instanced batch scheme for effects with one instance per play, each play timed by an
/// expiry on the effect clock and completed on its own (singleton merge with per-play
/// completion): the capacity from a project setting, a batch of that many instances drawn
/// through the effect's shader program over a generated white quad, the free-slot stack (slot 0
/// first), the play entries, the effect clock set as "current_time", and the full / simplified /
/// peak counters. A play with no free slot keeps its timing and completion and draws nothing. A
/// reset (a new `play` on a live node) hides every slot and calls every pending completion.
/// Members say how a play is written and how a hidden slot looks. Pooled by `VfxPool`.
class SlotBatchVfx : public MultiPlayVfx {
public:
    /// One live play.
    struct Play {
        int slot = -1;
        double start = 0.0;
        double expiry = 0.0;
        Completion completion;
        /// Member data (the redirect pulse's curve).
        double side = 0.0;
        double strength = 0.0;
    };

    eng::Dictionary debug_metrics() const override;
    void reset_debug_metrics() override;

    int visual_capacity() const { return _capacity; }
    int live_play_count() const { return static_cast<int>(_plays.size()); }
    int free_slot_count() const { return _free.size(); }
    const std::vector<Play>& plays() const { return _plays; }
    double clock() const { return _program.clock(); }
    const eng::InstanceBatch& batch() const { return _batch; }
    const eng::MaterialRef& material() const { return _program.material(); }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

protected:
    /// `live_key` and `peak_key` name the live and peak counts in the metrics.
    SlotBatchVfx(std::string name, const char* capacity_setting, int64_t default_capacity,
                 std::string shader_path, std::string live_key, std::string peak_key);

    void on_ready() override;

    /// Writes and records one play (through `_take_slot` and `_record`).
    void _start(eng::Vector2 canvas_position, const eng::Dictionary& params,
                Completion completion) override = 0;
    /// Hides and frees every live slot, calls every pending completion, drops the entries.
    void _restart() override;
    virtual void _write_hidden(int slot) = 0;
    /// Called for every live play once a frame, before its expiry is checked.
    virtual void _on_frame(Play&) {}

    /// A free slot counted full, else -1 counted simplified.
    int _take_slot();
    /// Adds the entry, raises the peak and turns processing on.
    void _record(Play play);
    eng::Vector2 _to_local(eng::Vector2 canvas_position) const;

    int _capacity = 1;
    eng::InstanceBatch _batch;
    VfxBatchProgram _program;
    eng::TextureRef _texture;
    VfxSlotStack _free;
    std::vector<Play> _plays;
    VfxPlayCounters _counters;

private:
    std::string _shader_path;
    std::string _live_key;
    std::string _peak_key;
    bool _hidden_written = false;
};

}  // namespace game
