#pragma once

#include "game/fx/world/framework/slot_batch_vfx.h"

namespace game {

/// "peg.substitute_redirect_pulse": a curved pulse drawn along the chord from the peg a destroy
/// was aimed at to the substitute peg that takes it, 0.52 s each, bending to alternate sides and
/// more for longer chords (0.22 + 0.18 x clamp(|d| / 420)). One instance per pulse on a quad that
/// spans the chord and 48 px across; its progress is rewritten each frame. Stands at the canvas
/// origin (params are canvas positions). Pooled by `VfxPool`.
class SubstituteRedirectPulseVfx : public SlotBatchVfx {
public:
    static constexpr const char* SCENE_PATH = "scenes/game/fx/substitute_redirect_pulse_vfx";
    static constexpr const char* SHADER_PATH = "fx/world/substitute_redirect_pulse";
    static constexpr const char* CAPACITY_SETTING = "brimwold/performance/substitute_redirect_pulse_capacity";
    static constexpr double LIFETIME_SECONDS = 0.52;
    static constexpr double BAND_WIDTH = 48.0;

    SubstituteRedirectPulseVfx();

    /// 0.22 for a zero chord, growing to 0.4 at 420 px and beyond.
    static double curve_strength(double chord_length);

protected:
    void _start(eng::Vector2 canvas_position, const eng::Dictionary& params, Completion completion) override;
    void _write_hidden(int slot) override;
    void _on_frame(Play& play) override;
};

}  // namespace game
