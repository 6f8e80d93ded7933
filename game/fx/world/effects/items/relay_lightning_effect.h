#pragma once

#include <string>

#include "game/fx/world/framework/vfx_effect.h"
#include "game/fx/world/framework/vfx_play_counters.h"

namespace game {

/// What both "peg.relay_lightning" backends (RelayLightningBatchVfx, RelayLightningShaderVfx)
/// share: the bolt cap ("brimwold/performance/relay_bolt_capacity", 12) and the bolt life
/// ("brimwold/performance/relay_animation_seconds", 0.4 s, the relay chain's own wait), read when
/// the node is made; `play` and `append_play` without completions (the pool completes merged
/// requests at once); and the counters, a bolt beyond the cap being dropped and counted
/// simplified. Placed at the canvas origin. Pooled by `VfxPool`.
class RelayLightningEffect : public VfxEffect {
public:
    static constexpr const char* CAPACITY_SETTING = "brimwold/performance/relay_bolt_capacity";
    static constexpr const char* LIFETIME_SETTING = "brimwold/performance/relay_animation_seconds";

    bool has_append_play() const override { return true; }
    bool has_debug_metrics() const override { return true; }
    eng::Dictionary debug_metrics() const override;
    void reset_debug_metrics() override;

    int max_active_bolts() const { return _max_active; }
    double bolt_lifetime() const { return _lifetime; }
    virtual int active_bolt_count() const = 0;

protected:
    RelayLightningEffect(std::string name, std::string backend);

    int _max_active = 12;
    double _lifetime = 0.4;
    VfxPlayCounters _counters;

private:
    std::string _backend;
};

}  // namespace game
