#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/instance_batch.h"
#include "engine/render/texture.h"
#include "game/fx/world/vfx_effect.h"

namespace game {

/// The slime ball's contact splash ("ball.slime_impact_batch", legacy backend): eight small
/// green droplets per impact that fall, shrink and fade, all of them instances of one batch the
/// node rebuilds once a frame and uploads in one call. At most `max_particles` droplets live at
/// once and at most the impact budget of impacts is accepted per rendered frame; anything beyond
/// is counted simplified and not drawn. Pooled and merged by the world effect layer's pool (one
/// node, permanent); it never frees itself unless made outside a pool.
class SlimeImpactBatch : public VfxEffect {
public:
    static constexpr const char* SCENE_PATH = "items/balls/_core/scenes/slime_impact_batch";
    static constexpr const char* CAPACITY_SETTING = "brimwold/performance/slime_impact_particle_capacity";
    static constexpr const char* BUDGET_SETTING = "brimwold/performance/slime_impact_visuals_per_frame";
    static constexpr int PARTICLES_PER_IMPACT = 8;
    static constexpr int TEXTURE_SIZE = 16;
    static constexpr double GRAVITY = 160.0;
    static constexpr int STRIDE = 12;

    /// Reads the capacity and the budget now.
    SlimeImpactBatch();

    /// Drops every droplet, then one impact at the param "world_position" (canvas; default the
    /// origin).
    void play(const eng::Dictionary& params) override;
    bool has_append_play() const override { return true; }
    /// One more impact at `canvas_position`; the params are not read.
    void append_play(eng::Vector2 canvas_position, const eng::Dictionary& params) override;
    /// One impact at a canvas position, within the budget and the room left.
    void emit_impact(eng::Vector2 world_position);

    bool has_debug_metrics() const override { return true; }
    eng::Dictionary debug_metrics() const override;
    void reset_debug_metrics() override;

    int max_particles() const { return _max_particles; }
    int impact_budget() const { return _budget; }
    int active_particle_count() const { return static_cast<int>(_positions.size()); }
    /// Whether the batch's buffer has the one-call layout (`max_particles` × 12 floats).
    bool bulk_buffer_supported() const { return _bulk_supported; }
    const eng::InstanceBatch& batch() const { return _batch; }
    /// Droplets in the node's space, for tests.
    const std::vector<eng::Vector2>& particle_positions() const { return _positions; }
    const std::vector<double>& particle_sizes() const { return _sizes; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;

private:
    void _clear();
    void _remove(size_t index);
    void _rebuild();
    bool _take_budget();

    int _max_particles = 768;
    int _budget = 16;
    eng::InstanceBatch _batch{true, false};
    eng::TextureRef _texture;
    std::vector<eng::Vector2> _positions;
    std::vector<eng::Vector2> _velocities;
    std::vector<double> _ages;
    std::vector<double> _lives;
    std::vector<double> _sizes;
    std::vector<float> _buffer;
    bool _bulk_supported = false;
    bool _bulk_checked_after_frame = false;
    uint64_t _budget_frame = UINT64_MAX;
    int _impacts_this_frame = 0;
    int64_t _full = 0;
    int64_t _simplified = 0;
    int _peak = 0;
};

}  // namespace game
