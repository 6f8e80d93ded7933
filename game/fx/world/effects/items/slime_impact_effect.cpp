/*
 * Handles the steps of an impact that do not depend on how droplets are stored. play and
 * append_play both end in the backend's emit_impact, which is expected to ask _admit_impact for a
 * droplet count, convert the point with _to_local, and call _note_spawned once the droplets exist.
 * The settings are read in the constructor, so a later change does not reach a node already made.
 */
#include "game/fx/world/effects/items/slime_impact_effect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/project_settings.h"
#include "engine/render/texture_generator.h"
#include "engine/scene/stage.h"

namespace game {

SlimeImpactEffect::SlimeImpactEffect(std::string name, std::string backend, bool use_custom_data)
    : VfxEffect(std::move(name)), _batch(true, use_custom_data), _backend(std::move(backend)) {
    recycle_on_finish = true;
    // The floor of 8 leaves room for one complete impact even if the setting is 0 or negative.
    _max_particles = static_cast<int>(
        std::max<int64_t>(PARTICLES_PER_IMPACT, eng::ProjectSettings::get_int(CAPACITY_SETTING, 768)));
    _budget = static_cast<int>(std::max<int64_t>(1, eng::ProjectSettings::get_int(BUDGET_SETTING, 16)));
    _batch.set_instance_count(_max_particles);
    set_update_enabled(false);
}

void SlimeImpactEffect::on_ready() {
    _texture = eng::TextureGenerator::soft_dot(TEXTURE_SIZE, 2.0);
}

void SlimeImpactEffect::play(const eng::Dictionary& params) {
    _drop_all();
    const eng::Variant where = params.get("world_position", eng::Variant(eng::Vector2()));
    // A value that is not a Vector2 is treated like a missing one and lands at the origin.
    emit_impact(where.is_vector2() ? where.as_vector2() : eng::Vector2());
}

void SlimeImpactEffect::append_play(eng::Vector2 canvas_position, const eng::Dictionary&) {
    emit_impact(canvas_position);
}

// The count restarts when the stage's frame number changes. _budget_frame begins at UINT64_MAX, so
// the first call starts a fresh count; with a budget of 16, the 17th call in one frame is refused.
bool SlimeImpactEffect::_take_budget() {
    const uint64_t frame = get_stage() != nullptr ? get_stage()->get_frame_count() : 0;
    if (frame != _budget_frame) {
        _budget_frame = frame;
        _impacts_this_frame = 0;
    }
    if (_impacts_this_frame >= _budget) {
        return false;
    }
    ++_impacts_this_frame;
    return true;
}

// With room for 20 this returns 8 and counts full; with room for 5 it returns 5 and counts
// simplified. An impact with no room returns 0 but has still used up a place in the frame's
// budget.
int SlimeImpactEffect::_admit_impact(int room) {
    if (!_take_budget()) {
        ++_simplified;
        return 0;
    }
    const int count = std::clamp(room, 0, PARTICLES_PER_IMPACT);
    if (count == PARTICLES_PER_IMPACT) {
        ++_full;
    } else {
        ++_simplified;
    }
    return count;
}

// The output is written even when the result is false, so check the result before using it.
bool SlimeImpactEffect::_to_local(eng::Vector2 world_position, eng::Vector2& local) const {
    local = get_global_transform().affine_inverse().xform(world_position);
    return std::isfinite(local.x) && std::isfinite(local.y);
}

void SlimeImpactEffect::_note_spawned() {
    _peak = std::max(_peak, active_particle_count());
    set_update_enabled(true);
    show();
}

eng::Dictionary SlimeImpactEffect::debug_metrics() const {
    eng::Dictionary metrics;
    metrics.set("backend", _backend);
    metrics.set("visuals_per_frame_capacity", static_cast<int64_t>(_budget));
    metrics.set("particle_capacity", static_cast<int64_t>(_max_particles));
    metrics.set("active_particle_count", static_cast<int64_t>(active_particle_count()));
    metrics.set("peak_particle_count", static_cast<int64_t>(_peak));
    metrics.set("full_visual_count", _full);
    metrics.set("simplified_visual_count", _simplified);
    _add_debug_metrics(metrics);
    return metrics;
}

void SlimeImpactEffect::reset_debug_metrics() {
    _full = 0;
    _simplified = 0;
    // The peak restarts from what is live now, so it cannot fall below the current count.
    _peak = active_particle_count();
}

}  // namespace game
