#pragma once

#include <cstdint>
#include <vector>

#include "game/fx/world/effects/items/slime_impact_effect.h"

namespace game {

/// The slime ball's contact splash ("ball.slime_impact_batch", legacy backend): eight small
/// green droplets per impact that fall, shrink and fade, all of them instances of one batch the
/// node rebuilds once a frame and uploads in one call. At most `max_particles` droplets live at
/// once and at most the impact budget of impacts is accepted per rendered frame; anything beyond
/// is counted simplified and not drawn. Pooled and merged by the world effect layer's pool (one
/// node, permanent); it never frees itself unless made outside a pool.
class SlimeImpactBatch : public SlimeImpactEffect {
public:
    static constexpr const char* SCENE_PATH = "items/balls/_core/scenes/slime_impact_batch";
    static constexpr double GRAVITY = 160.0;
    static constexpr int STRIDE = 12;

    /// Reads the capacity and the budget now.
    SlimeImpactBatch();

    void emit_impact(eng::Vector2 world_position) override;
    int active_particle_count() const override { return static_cast<int>(_positions.size()); }
    /// Whether the batch's buffer has the one-call layout (`max_particles` × 12 floats).
    bool bulk_buffer_supported() const { return _bulk_supported; }
    /// Droplets in the node's space, for tests.
    const std::vector<eng::Vector2>& particle_positions() const { return _positions; }
    const std::vector<double>& particle_sizes() const { return _sizes; }

    void update(double delta) override;
    void draw(eng::DrawList& list) override;

protected:
    void on_ready() override;
    /// Every droplet, at once.
    void _drop_all() override;
    void _add_debug_metrics(eng::Dictionary& metrics) const override;

private:
    void _remove(size_t index);
    void _rebuild();

    std::vector<eng::Vector2> _positions;
    std::vector<eng::Vector2> _velocities;
    std::vector<double> _ages;
    std::vector<double> _lives;
    std::vector<double> _sizes;
    std::vector<float> _buffer;
    bool _bulk_supported = false;
    bool _bulk_checked_after_frame = false;
};

}  // namespace game
