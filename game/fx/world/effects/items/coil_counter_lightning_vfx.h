#pragma once

#include "game/fx/world/effects/items/lightning_bolt.h"
#include "game/fx/world/framework/vfx_effect.h"

namespace game {

/// "peg.coil_counter_lightning": one short blue bolt from a peg that was hit to the coil peg
/// whose aura scored the hit, flickering every 0.04 s and gone after 0.25 s whatever its length.
/// A node of its own per request, placed at the canvas origin (params are canvas positions);
/// its request completes when it finishes. Pooled by `VfxPool`.
class CoilCounterLightningVfx : public VfxEffect {
public:
    static constexpr const char* SCENE_PATH = "items/pegs/coil_counter_peg/coil_counter_lightning_vfx";
    static constexpr double LIFETIME = 0.25;

    CoilCounterLightningVfx();

    static const LightningBolt::Palette& palette();

    /// "origin" and "target" (canvas; (0, 0) each when missing); a running bolt is replaced.
    void play(const eng::Dictionary& params) override;
    void update(double delta) override;
    void draw(eng::DrawList& list) override;
    const LightningBolt& bolt() const { return _bolt; }
    double elapsed() const { return _elapsed; }

private:
    LightningBolt _bolt;
    double _elapsed = 0.0;
    double _regen = 0.0;
    bool _playing = false;
};

}  // namespace game
