#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/instance_batch.h"
#include "engine/render/texture.h"
#include "game/fx/world/framework/multi_play_vfx.h"
#include "game/fx/world/framework/vfx_play_counters.h"

namespace game {

/// What both echo refire backends (EchoRefireVfx, EchoRefireShaderVfx) share: the play length
/// ("brimwold/performance/refire_animation_seconds", each backend with its own default) and the
/// drawn-plays cap ("brimwold/performance/refire_visual_capacity"), the list of live plays each
/// completed when its own time is up (newest first within a frame), the four play operations of
/// the pooled-effect contract with per-play completion, and the counters. A play beyond the cap
/// keeps its time and completion and draws nothing. A new `play_with_completion` drops the
/// running plays without completing them. The node stands at the canvas origin; params carry
/// canvas positions. Pooled by `VfxPool`.
class EchoRefireEffect : public MultiPlayVfx {
public:
    static constexpr const char* DURATION_SETTING = "brimwold/performance/refire_animation_seconds";
    static constexpr const char* CAPACITY_SETTING = "brimwold/performance/refire_visual_capacity";

    struct Play {
        eng::Vector2 origin;
        eng::Vector2 target;
        eng::Color color;
        double elapsed = 0.0;
        double duration = 0.4;
        bool drawn = false;
        /// The shader backend's slot, -1 when none; the legacy backend's first particle.
        int slot = -1;
        Completion completion;
    };

    eng::Dictionary debug_metrics() const override;
    void reset_debug_metrics() override;

    double animation_seconds() const { return _animation_seconds; }
    int visual_capacity() const { return _capacity; }
    int live_play_count() const { return static_cast<int>(_plays.size()); }
    const std::vector<Play>& plays() const { return _plays; }

    void update(double delta) override;

protected:
    EchoRefireEffect(std::string name, std::string backend, double default_seconds);

    void _start(eng::Vector2 canvas_position, const eng::Dictionary& params, Completion completion) override;
    /// Drops the running plays without their completions (the board's wait for them ends by its
    /// own time-out) and moves the node to the canvas origin.
    void _restart() override;
    /// A plain `play` adds to what runs, from the node's own position.
    void _restart_for_play() override {}

    /// Claims drawing room for `play` (sets `drawn`, and the shader's slot); false when none.
    virtual bool _claim(Play& play) = 0;
    /// Gives an ended or dropped play's room back.
    virtual void _release(Play& play) = 0;
    /// After the plays moved by a frame (not called on the frame the last one ends).
    virtual void _after_frame(double) {}
    /// When the last play ended: show nothing.
    virtual void _clear_visuals() {}
    virtual void _add_debug_metrics(eng::Dictionary&) const {}

    static eng::Color palette(double roll, eng::Color base);

    std::vector<Play> _plays;
    double _animation_seconds = 0.4;
    int _capacity = 16;

private:
    std::string _backend;
    VfxPlayCounters _counters;
};

}  // namespace game
