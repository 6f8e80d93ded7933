#pragma once

#include "game/fx/world/framework/slot_batch_vfx.h"

namespace game {

/// "imperishable_shield": a shield flash over a peg that holds imperishable charges, one instance
/// per flash, 1.45 s each. A knocked peg flashes small and silent ("scale" 0.7); a spent charge
/// ("prevent_destroy") flashes at 40 px and asks the run's event bus for a screen shake (8.5,
/// 0.22) and the shield sound, drawn or not. Stands at the request's canvas position; every
/// flash alive at once is drawn by this one node. Pooled by `VfxPool`.
class ImperishableShieldVfx : public SlotBatchVfx {
public:
    static constexpr const char* SCENE_PATH = "scenes/game/fx/imperishable_shield_vfx";
    static constexpr const char* SHADER_PATH = "fx/world/imperishable_shield_batch";
    static constexpr const char* CAPACITY_SETTING = "brimwold/performance/imperishable_shield_capacity";
    static constexpr double LIFETIME_SECONDS = 1.45;
    static constexpr double DEFAULT_SIZE = 33.0;
    static constexpr double PREVENT_DESTROY_SIZE = 40.0;
    static constexpr double SHAKE_AMPLITUDE = 8.5;
    static constexpr double SHAKE_DURATION = 0.22;

    ImperishableShieldVfx();

protected:
    void _start(eng::Vector2 canvas_position, const eng::Dictionary& params, Completion completion) override;
    void _write_hidden(int slot) override;

private:
    void _send_feedback(const eng::Dictionary& params);
};

}  // namespace game
