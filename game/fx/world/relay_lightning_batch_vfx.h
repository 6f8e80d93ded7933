#pragma once

#include <cstdint>
#include <vector>

#include "game/fx/world/lightning_bolt.h"
#include "game/fx/world/vfx_effect.h"

namespace game {

/// "peg.relay_lightning" on the legacy backend: golden bolts from a relay peg to every peg it
/// passes a hit on to, all alive at once in this one node (singleton merge), each rebuilt every
/// 0.04 s and drawn every frame, capped by "brimwold/performance/relay_bolt_capacity" and living
/// "brimwold/performance/relay_animation_seconds" - the relay chain's own wait, so the bolts fade
/// as the passed-on hits land. Placed at the canvas origin. Pooled by `VfxPool`.
class RelayLightningBatchVfx : public VfxEffect {
public:
    static constexpr const char* SCENE_PATH = "items/pegs/relay_peg/relay_lightning_batch_vfx";
    static constexpr const char* CAPACITY_SETTING = "brimwold/performance/relay_bolt_capacity";
    static constexpr const char* LIFETIME_SETTING = "brimwold/performance/relay_animation_seconds";
    static constexpr double FLICKER_INTERVAL = LightningBolt::FLICKER_INTERVAL;

    RelayLightningBatchVfx();

    static const LightningBolt::Palette& palette();

    /// Drops every bolt, then one from "origin" to "target".
    void play(const eng::Dictionary& params) override;
    bool has_append_play() const override { return true; }
    /// One more bolt; the canvas position is not read.
    void append_play(eng::Vector2 canvas_position, const eng::Dictionary& params) override;
    bool has_debug_metrics() const override { return true; }
    eng::Dictionary debug_metrics() const override;
    void reset_debug_metrics() override;

    int max_active_bolts() const { return _max_active; }
    double bolt_lifetime() const { return _lifetime; }
    int active_bolt_count() const { return static_cast<int>(_bolts.size()); }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

private:
    struct Active {
        LightningBolt bolt;
        double elapsed = 0.0;
        double regen = 0.0;
    };
    void _add(const eng::Dictionary& params);

    int _max_active = 12;
    double _lifetime = 0.4;
    std::vector<Active> _bolts;
    int64_t _full = 0;
    int64_t _dropped = 0;
    int _peak = 0;
};

}  // namespace game
