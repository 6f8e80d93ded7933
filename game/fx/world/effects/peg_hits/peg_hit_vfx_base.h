#pragma once

// Peg hit and destroy effects (game/fx/world/effects/peg_hits/): the scenes a peg definition's
// "hit_vfx_config" or destroy config names, pooled and played by PegVfxFactory, with the config
// record and the base most of them share.

#include <optional>
#include <string>

#include "game/fx/world/effects/peg_hits/peg_hit_vfx_config.h"
#include "game/fx/world/framework/peg_vfx_effect.h"

namespace game {

/// What the drawn peg hit effects share: the effect clock of the current play, its end time, the
/// default config read from the content on first need (used when a play brings an empty config)
/// and the frame step that advances the clock, lets the member move its pieces, redraws and ends
/// the effect once the clock reaches the end time. Pooled by `PegVfxFactory`.
class PegHitVfxBase : public PegVfxEffect {
public:
    /// Seconds since the current play started.
    double clock() const { return _clock; }
    /// When the current play ends, on its clock.
    double end_time() const { return _end_time; }

    void update(double delta) override;

protected:
    /// `default_config` is the content path of the member's default config ("" for none).
    PegHitVfxBase(std::string name, std::string default_config);

    /// The look to play with: `config` when it holds anything, else the default config; nothing
    /// when neither exists.
    std::optional<PegHitVfxConfig> _pick_config(const eng::Dictionary& config);
    /// Clock to 0, the end time, processing on, a redraw.
    void _start(double end_time);
    /// Moves the pieces by one frame (the clock has already advanced).
    virtual void _step(double) {}

    double _clock = 0.0;
    double _end_time = 0.0;

private:
    std::string _default_config_path;
    bool _default_loaded = false;
    std::optional<PegHitVfxConfig> _default_config;
};

}  // namespace game
