#pragma once

#include <vector>

#include "game/fx/world/effects/items/lightning_bolt.h"
#include "game/fx/world/effects/items/relay_lightning_effect.h"

namespace game {

/// "peg.relay_lightning" on the legacy backend: golden bolts from a relay peg to every peg it
/// passes a hit on to, all alive at once in this one node (singleton merge), each rebuilt every
/// 0.04 s and drawn every frame, fading over the bolt life as the passed-on hits land. Pooled by
/// `VfxPool`.
class RelayLightningBatchVfx : public RelayLightningEffect {
public:
    static constexpr const char* SCENE_PATH = "items/pegs/relay_peg/relay_lightning_batch_vfx";
    static constexpr double FLICKER_INTERVAL = LightningBolt::FLICKER_INTERVAL;

    RelayLightningBatchVfx();

    static const LightningBolt::Palette& palette();

    /// Drops every bolt, then one from "origin" to "target".
    void play(const eng::Dictionary& params) override;
    /// One more bolt; the canvas position is not read.
    void append_play(eng::Vector2 canvas_position, const eng::Dictionary& params) override;
    int active_bolt_count() const override { return static_cast<int>(_bolts.size()); }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

private:
    struct Active {
        LightningBolt bolt;
        double elapsed = 0.0;
        double regen = 0.0;
    };
    void _add(const eng::Dictionary& params);

    std::vector<Active> _bolts;
};

}  // namespace game
