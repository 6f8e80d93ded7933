#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/material.h"
#include "game/fx/world/effects/items/slime_impact_effect.h"

namespace game {

/// The slime ball's contact splash on the shader backend ("ball.slime_impact_batch" when
/// "brimwold/performance/vfx_backend" is "shader"): the same droplets as SlimeImpactBatch, but
/// each one's instance is written once when it spawns (start point, colour and size, velocity,
/// start time and life) and the shader program animates it from the effect clock; afterwards
/// only the clock moves. One slot per droplet, taken from a free-slot stack (highest first);
/// a slot whose droplet expired goes back without being rewritten, since the program hides it
/// by age. Pooled like its legacy sibling.
class SlimeImpactShader : public SlimeImpactEffect {
public:
    static constexpr const char* SCENE_PATH = "items/balls/_core/scenes/slime_impact_shader";
    static constexpr const char* SHADER_PATH = "fx/world/slime_impact_shader";
    static constexpr double MIN_LIFETIME = 0.45;
    static constexpr double MAX_LIFETIME = 0.6;
    /// The start time that keeps a free instance's age beyond any life.
    static constexpr float HIDDEN_START = -1000.0f;

    SlimeImpactShader();

    /// Expired droplets give their slots back first, so they count as room.
    void emit_impact(eng::Vector2 world_position) override;
    int active_particle_count() const override { return static_cast<int>(_entries.size()); }
    int free_slot_count() const { return static_cast<int>(_free.size()); }
    double clock() const { return _clock; }
    const eng::MaterialRef& material() const { return _material; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;
    /// Hides and frees every live droplet and moves to the canvas origin, so a play's impact
    /// lands where it was asked.
    void _drop_all() override;

private:
    struct Entry {
        int slot = -1;
        double expiry = 0.0;
    };

    void _write_hidden(int slot);
    void _return_expired();

    eng::MaterialRef _material;
    std::vector<int> _free;
    std::vector<Entry> _entries;
    double _clock = 0.0;
};

}  // namespace game
