#pragma once

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "game/board/actors/peg_ambient_behavior.h"

namespace game {

/// Ambient peg behaviour "peg_ambient.glow": a soft halo behind the peg that breathes in size
/// and brightness. Tunables from the configuration, each with its default: "color" [r, g, b, a]
/// (1, 0.85, 0.35, 0.8), "radius" 30 (slot units; the peg is 38.25 across), "period" 1.6 s,
/// "pulse" 0.3 (0 holds still, 1 fades fully out at the low point).
class PegAmbientGlow : public PegAmbientBehavior {
public:
    explicit PegAmbientGlow(const eng::Dictionary& config);

    eng::Color color{1.0f, 0.85f, 0.35f, 0.8f};
    double radius = 30.0;
    double period = 1.6;
    double pulse = 0.3;

    /// The halo now: its radius and alpha after the last update.
    double current_radius() const { return _radius; }
    double current_alpha() const { return _alpha; }

    void update_vfx(double elapsed_seconds, double base_sprite_scale,
                    const std::shared_ptr<PegItem>& peg_item) override;
    void draw(eng::DrawList& list) override;

private:
    double _radius = 0.0;
    double _alpha = 0.0;
};

}  // namespace game
