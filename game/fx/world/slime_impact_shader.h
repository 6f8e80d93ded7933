#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/instance_batch.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/fx/world/vfx_effect.h"

namespace game {

/// The slime ball's contact splash on the shader backend ("ball.slime_impact_batch" when
/// "brimwold/performance/vfx_backend" is "shader"): the same droplets as SlimeImpactBatch, but
/// each one's instance is written once when it spawns (start point, colour and size, velocity,
/// start time and life) and the shader program animates it from the effect clock; afterwards
/// only the clock moves. One slot per droplet, taken from a free-slot stack (highest first);
/// a slot whose droplet expired goes back without being rewritten, since the program hides it
/// by age. Pooled like its legacy sibling.
class SlimeImpactShader : public VfxEffect {
public:
    static constexpr const char* SCENE_PATH = "items/balls/_core/scenes/slime_impact_shader";
    static constexpr const char* SHADER_PATH = "fx/world/slime_impact_shader";
    static constexpr int PARTICLES_PER_IMPACT = 8;
    static constexpr int TEXTURE_SIZE = 16;
    static constexpr double MIN_LIFETIME = 0.45;
    static constexpr double MAX_LIFETIME = 0.6;
    /// The start time that keeps a free instance's age beyond any life.
    static constexpr float HIDDEN_START = -1000.0f;

    SlimeImpactShader();

    /// Hides and frees every live droplet, moves to the canvas origin, then one impact at the
    /// param "world_position" (default the origin).
    void play(const eng::Dictionary& params) override;
    bool has_append_play() const override { return true; }
    void append_play(eng::Vector2 canvas_position, const eng::Dictionary& params) override;
    void emit_impact(eng::Vector2 world_position);

    bool has_debug_metrics() const override { return true; }
    eng::Dictionary debug_metrics() const override;
    void reset_debug_metrics() override;

    int max_particles() const { return _max_particles; }
    int impact_budget() const { return _budget; }
    int active_particle_count() const { return static_cast<int>(_entries.size()); }
    int free_slot_count() const { return static_cast<int>(_free.size()); }
    double clock() const { return _clock; }
    const eng::InstanceBatch& batch() const { return _batch; }
    const eng::MaterialRef& material() const { return _material; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;

private:
    struct Entry {
        int slot = -1;
        double expiry = 0.0;
    };

    void _write_hidden(int slot);
    void _return_expired();
    bool _take_budget();

    int _max_particles = 768;
    int _budget = 16;
    eng::InstanceBatch _batch{true, true};
    eng::TextureRef _texture;
    eng::MaterialRef _material;
    std::vector<int> _free;
    std::vector<Entry> _entries;
    double _clock = 0.0;
    uint64_t _budget_frame = UINT64_MAX;
    int _impacts_this_frame = 0;
    int64_t _full = 0;
    int64_t _simplified = 0;
    int _peak = 0;
};

}  // namespace game
