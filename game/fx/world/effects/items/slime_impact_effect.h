#pragma once

#include <cstdint>
#include <string>

#include "engine/render/instance_batch.h"
#include "engine/render/texture.h"
#include "game/fx/world/framework/vfx_effect.h"

namespace game {

/// What both slime splash backends (SlimeImpactBatch, SlimeImpactShader) share: the particle
/// capacity and the per-frame impact budget read from the project settings, one instance batch of
/// `max_particles` soft dots, how an impact is admitted (budget first, then the room left) and the
/// full/simplified/peak counters behind `debug_metrics`. The backends decide how droplets are
/// stored, animated and drawn. Pooled and owned like any VfxEffect.
class SlimeImpactEffect : public VfxEffect {
public:
    static constexpr const char* CAPACITY_SETTING = "brimwold/performance/slime_impact_particle_capacity";
    static constexpr const char* BUDGET_SETTING = "brimwold/performance/slime_impact_visuals_per_frame";
    static constexpr int PARTICLES_PER_IMPACT = 8;
    static constexpr int TEXTURE_SIZE = 16;

    /// Drops every live droplet (as the backend does it), then one impact at the param
    /// "world_position" (canvas; default the origin).
    void play(const eng::Dictionary& params) final;
    bool has_append_play() const final { return true; }
    /// One more impact at `canvas_position`; the params are not read.
    void append_play(eng::Vector2 canvas_position, const eng::Dictionary& params) final;
    /// One impact at a canvas position, within the budget and the room left.
    virtual void emit_impact(eng::Vector2 world_position) = 0;

    bool has_debug_metrics() const final { return true; }
    eng::Dictionary debug_metrics() const final;
    void reset_debug_metrics() final;

    int max_particles() const { return _max_particles; }
    int impact_budget() const { return _budget; }
    virtual int active_particle_count() const = 0;
    const eng::InstanceBatch& batch() const { return _batch; }

protected:
    /// Reads the capacity and the budget now and sizes the batch to the capacity. `backend` is
    /// the metrics' "backend" value.
    SlimeImpactEffect(std::string name, std::string backend, bool use_custom_data);

    /// Makes the droplet texture; a backend's own `on_ready` calls this first.
    void on_ready() override;

    /// What `play` drops before its impact.
    virtual void _drop_all() = 0;
    /// Metrics only this backend has, added after the shared ones.
    virtual void _add_debug_metrics(eng::Dictionary&) const {}

    /// Counts one impact against this frame's budget and tallies it full or simplified; returns
    /// how many droplets to spawn (0 when the budget or the room is spent).
    int _admit_impact(int room);
    /// `world_position` in the node's space; false when that is not a finite point.
    bool _to_local(eng::Vector2 world_position, eng::Vector2& local) const;
    /// After droplets were spawned: the peak, processing on, visible.
    void _note_spawned();

    int _max_particles = 768;
    int _budget = 16;
    eng::InstanceBatch _batch;
    eng::TextureRef _texture;

private:
    bool _take_budget();

    std::string _backend;
    uint64_t _budget_frame = UINT64_MAX;
    int _impacts_this_frame = 0;
    int64_t _full = 0;
    int64_t _simplified = 0;
    int _peak = 0;
};

}  // namespace game
