#pragma once

#include <string>

#include "engine/render/cpu_particles.h"
#include "engine/render/material.h"
#include "engine/scene/node.h"

namespace game {

/// What the score expression's once-per-process warm-up draws so the first real landing finds
/// the glow-particle and burn programs already built: one legacy emitter of a couple of sparks
/// and, once `show_burn_label` is called, a "+999999" through a copy of the burn material. Made
/// by ScoreExpressionFloat::prewarm_runtime_resources inside a 1 × 1 px clipping container at
/// alpha 0.01 and freed with it two drawn frames later; nothing of it is ever seen.
class ScoreExpressionWarmup : public eng::Node {
public:
    static constexpr int WARMUP_PARTICLE_COUNT = 2;
    static constexpr double WARMUP_PARTICLE_LIFETIME = 0.08;
    static constexpr const char* BURN_LABEL_TEXT = "+999999";

    /// `particle_material` may be null (plain sparks); the emitter starts at once.
    explicit ScoreExpressionWarmup(eng::MaterialRef particle_material);

    /// Adds the label; `burn_material` is the copy it draws through (null: plain text).
    void show_burn_label(eng::MaterialRef burn_material);

    const eng::CpuParticles& particles() const { return _particles; }
    bool has_burn_label() const { return _label_shown; }
    const eng::MaterialRef& burn_material() const { return _burn_material; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

private:
    eng::CpuParticles _particles;
    eng::MaterialRef _burn_material;
    bool _label_shown = false;
};

}  // namespace game
