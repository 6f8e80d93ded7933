/*
 * Simulates droplets on the CPU and shows them as the first instances of one batch. The droplets
 * live in five parallel vectors where one index means the same droplet, so each change must touch
 * all five. emit_impact appends droplets, update ages, moves and removes them, and both then call
 * _rebuild to write the instances anew. _bulk_supported decides whether _rebuild goes through
 * _buffer in one upload or sets instances one at a time.
 */
#include "game/fx/world/effects/items/slime_impact_batch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rng.h"
#include "engine/render/draw_list.h"
#include "game/fx/world/framework/vfx_random.h"

namespace game {

namespace {
constexpr double TAU = 6.28318530717958647692;
}  // namespace

SlimeImpactBatch::SlimeImpactBatch() : SlimeImpactEffect("SlimeImpactBatch", "legacy", false) {
    _batch.set_visible_count(0);
    _batch.set_quad_size(eng::Vector2(TEXTURE_SIZE, TEXTURE_SIZE));
    // Each droplet takes 12 floats, 8 for the transform and 4 for the colour, so 768 droplets need
    // 9216.
    _buffer.assign(static_cast<size_t>(_max_particles) * STRIDE, 0.0f);
}

void SlimeImpactBatch::on_ready() {
    SlimeImpactEffect::on_ready();
    // Instance 0 once, identity and transparent, so the batch's own buffer exists to be measured.
    _batch.set_instance_transform(0, eng::Transform());
    _batch.set_instance_color(0, eng::Color(0, 0, 0, 0));
    // The one-call path is valid only if the batch's own buffer has exactly the size of _buffer.
    _bulk_supported = _batch.buffer().size() == static_cast<size_t>(_max_particles) * STRIDE;
    _bulk_checked_after_frame = false;
    // Droplets emitted before the node was ready keep it updating.
    set_update_enabled(!_positions.empty());
}

void SlimeImpactBatch::_drop_all() {
    _positions.clear();
    _velocities.clear();
    _ages.clear();
    _lives.clear();
    _sizes.clear();
    _batch.set_visible_count(0);
}

void SlimeImpactBatch::emit_impact(eng::Vector2 world_position) {
    const int count = _admit_impact(_max_particles - active_particle_count());
    eng::Vector2 local;
    // A position that is not finite spawns nothing, which keeps NaN and infinity out of the
    // simulation and the instances.
    if (count == 0 || !_to_local(world_position, local)) {
        return;
    }
    eng::Rng& rng = VfxRandom::get();
    for (int i = 0; i < count; ++i) {
        const double angle = rng.randf_range(0.0, TAU);
        const double speed = rng.randf_range(35.0, 90.0);
        _positions.push_back(local);
        _velocities.push_back(eng::Vector2(std::cos(angle), std::sin(angle)) * speed);
        _ages.push_back(0.0);
        _lives.push_back(rng.randf_range(0.45, 0.6));
        _sizes.push_back(rng.randf_range(6.0, 12.0));
    }
    _note_spawned();
    _rebuild();
}

// The index must be below the live count, since size() - 1 wraps around on empty vectors. If it is
// the last index, the copies change nothing and the pops alone remove the droplet.
void SlimeImpactBatch::_remove(size_t index) {
    // Dense and unordered: the last droplet takes the place of the one that ended.
    const size_t last = _positions.size() - 1;
    _positions[index] = _positions[last];
    _velocities[index] = _velocities[last];
    _ages[index] = _ages[last];
    _lives[index] = _lives[last];
    _sizes[index] = _sizes[last];
    _positions.pop_back();
    _velocities.pop_back();
    _ages.pop_back();
    _lives.pop_back();
    _sizes.pop_back();
}

void SlimeImpactBatch::update(double delta) {
    // The buffer is measured a second time on the first update, and that result replaces the one
    // from on_ready.
    if (!_bulk_checked_after_frame) {
        _bulk_checked_after_frame = true;
        _bulk_supported = _batch.buffer().size() == static_cast<size_t>(_max_particles) * STRIDE;
    }
    size_t i = 0;
    while (i < _positions.size()) {
        _ages[i] += delta;
        if (_ages[i] >= _lives[i]) {
            // The index stays put, because the droplet moved into this place has not been aged yet
            // in this update.
            _remove(i);
            continue;
        }
        // Velocity changes before position, so the move already uses the new speed: with a delta
        // of 0.1, y velocity grows by 16 and the droplet moves by a tenth of the result.
        _velocities[i].y += GRAVITY * delta;
        _positions[i] = _positions[i] + _velocities[i] * delta;
        ++i;
    }
    // Runs before the empty check, so the visible count drops to 0 when the last droplet ends.
    _rebuild();
    if (_positions.empty()) {
        finish();
    }
}

void SlimeImpactBatch::_rebuild() {
    const int live = active_particle_count();
    for (int i = 0; i < live; ++i) {
        // Lives are at least 0.45, so the division is sound. A droplet of size 8 at age 0.15 of
        // 0.6 has p = 0.25, scale 8 * 0.75 / 16 = 0.375 and alpha 0.7125.
        const double p = std::clamp(_ages[static_cast<size_t>(i)] / _lives[static_cast<size_t>(i)], 0.0, 1.0);
        const float scale = static_cast<float>(_sizes[static_cast<size_t>(i)] * (1.0 - p) / TEXTURE_SIZE);
        const eng::Vector2 at = _positions[static_cast<size_t>(i)];
        const eng::Color color(0.16f, 0.78f, 0.08f, static_cast<float>(0.95 * (1.0 - p)));
        if (_bulk_supported) {
            float* out = _buffer.data() + static_cast<size_t>(i) * STRIDE;
            // The transform is stored as two rows of four: scale sits at 0 and 5, position at 3
            // and 7.
            out[0] = scale;
            out[1] = 0.0f;
            out[2] = 0.0f;
            out[3] = static_cast<float>(at.x);
            out[4] = 0.0f;
            out[5] = scale;
            out[6] = 0.0f;
            out[7] = static_cast<float>(at.y);
            out[8] = color.r;
            out[9] = color.g;
            out[10] = color.b;
            out[11] = color.a;
        } else {
            _batch.set_instance_transform(i, eng::Transform::from_parts(at, 0.0, eng::Vector2(scale, scale)));
            _batch.set_instance_color(i, color);
        }
    }
    // The whole buffer is sent each time. Rows past the live count may hold old droplets, which
    // the visible count set below leaves out.
    if (_bulk_supported && !_batch.set_buffer(_buffer.data(), _buffer.size())) {
        // The layout changed under us: fall back to writing instances one by one from now on.
        _bulk_supported = false;
        // Recurses once at most, as the cleared flag sends the second pass down the other branch.
        _rebuild();
        return;
    }
    _batch.set_visible_count(live);
    request_redraw();
}

void SlimeImpactBatch::draw(eng::DrawList& list) {
    if (_batch.visible_count() <= 0) {
        return;
    }
    list.draw_instances(_batch, _texture);
}

void SlimeImpactBatch::_add_debug_metrics(eng::Dictionary& metrics) const {
    metrics.set("bulk_buffer_supported", _bulk_supported);
}

}  // namespace game
