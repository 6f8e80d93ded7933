/*
 * Draws each beam as a block of instances in one batch and calls the beam's completion when its
 * launch time comes. _start takes a slot, writes the block and appends a Beam; update advances the
 * clock, collects due completions, frees ended slots, uploads, and only then runs the completions.
 * Writes go to _buffer while _bulk holds, with _dirty marking that an upload is due, and otherwise
 * straight to the batch. A beam that finds no free slot is still tracked, so its completion is
 * called although nothing is drawn for it.
 */
#include "game/fx/world/effects/items/solar_flare_beam_vfx.h"

#include <algorithm>

#include "engine/core/project_settings.h"
#include "game/fx/world/framework/vfx_params.h"
#include "game/fx/world/framework/vfx_random.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

SolarFlareBeamVfx::SolarFlareBeamVfx() : MultiPlayVfx("SolarFlareBeamVfx"), _batch(true, true) {
    _capacity = static_cast<int>(std::max<int64_t>(1, eng::ProjectSettings::get_int(CAPACITY_SETTING, 128)));
    _batch.set_instance_count(_capacity * INSTANCES_PER_BEAM);
    _batch.set_visible_count(0);
    _batch.set_quad_size(eng::Vector2(1.0, 1.0));
    _buffer.assign(static_cast<size_t>(_capacity) * INSTANCES_PER_BEAM * STRIDE, 0.0f);
    // Taking the lowest slot first keeps live beams near the front, which keeps the visible count
    // small.
    _free.fill(_capacity, VfxSlotStack::Order::LOWEST_FIRST);
    set_update_enabled(false);
}

void SolarFlareBeamVfx::on_ready() {
    _program.load(SHADER_PATH);
    _texture = VfxTextures::get(VfxTextures::WHITE);
    // Must be settled before the slots are hidden below, since _hide_slot and _write choose their
    // path by it.
    _bulk = _batch.buffer().size() == _buffer.size();
    // Every slot starts hidden, so slots below the highest live one never draw stale pieces.
    for (int slot = 0; slot < _capacity; ++slot) {
        _hide_slot(slot);
    }
    _upload();
}

// Fills one instance with an unscaled transform at the anchor, the size in the red channel, and
// the vector, start time and seeded code as custom data. Both branches store the same values and
// must be kept in step.
void SolarFlareBeamVfx::_write(int index, eng::Vector2 anchor, eng::Vector2 vector, double size,
                               double code) {
    const float start = static_cast<float>(_program.clock());
    // The random part stays below 1, so the whole part still names the piece: code 3 with a draw
    // of 0.5 becomes 3.4995.
    const float code_seed = static_cast<float>(code + VfxRandom::get().randf() * 0.999);
    if (_bulk) {
        float* out = _buffer.data() + static_cast<size_t>(index) * STRIDE;
        const float values[STRIDE] = {1.0f,
                                      0.0f,
                                      0.0f,
                                      static_cast<float>(anchor.x),
                                      0.0f,
                                      1.0f,
                                      0.0f,
                                      static_cast<float>(anchor.y),
                                      static_cast<float>(size),
                                      1.0f,
                                      1.0f,
                                      1.0f,
                                      static_cast<float>(vector.x),
                                      static_cast<float>(vector.y),
                                      start,
                                      code_seed};
        std::copy(values, values + STRIDE, out);
        _dirty = true;
    } else {
        _batch.set_instance_transform(index, eng::Transform(eng::Vector2(1, 0), eng::Vector2(0, 1), anchor));
        _batch.set_instance_color(index, eng::Color(static_cast<float>(size), 1.0f, 1.0f, 1.0f));
        _batch.set_instance_custom_data(index, static_cast<float>(vector.x), static_cast<float>(vector.y),
                                        start, code_seed);
    }
}

// Changes just the start time and the code in the buffer. The other values of the row stay until
// _write next fills the slot.
void SolarFlareBeamVfx::_hide_slot(int slot) {
    for (int i = slot * INSTANCES_PER_BEAM; i < (slot + 1) * INSTANCES_PER_BEAM; ++i) {
        if (_bulk) {
            float* out = _buffer.data() + static_cast<size_t>(i) * STRIDE;
            out[14] = -1000.0f;
            out[15] = -1.0f;
            _dirty = true;
        } else {
            _batch.set_instance_custom_data(i, 0.0f, 0.0f, -1000.0f, -1.0f);
        }
    }
}

// Does nothing when no row has changed, so callers may call it freely after a group of writes. In
// the mode without bulk upload the writes have already reached the batch.
void SolarFlareBeamVfx::_upload() {
    if (_bulk && _dirty) {
        _dirty = false;
        if (!_batch.set_buffer(_buffer.data(), _buffer.size())) {
            _bulk = false;
        }
    }
}

// The visible count is a prefix of the batch: with live slots 0 and 3, the blocks of slots 0 to 3
// are all submitted, so freed slots in between must have been hidden. Beams without a slot hold a
// negative number and add nothing, and with no live slot the count is 0.
void SolarFlareBeamVfx::_set_visible_from_slots() {
    int highest = -1;
    for (const Beam& beam : _beams) {
        highest = std::max(highest, beam.slot);
    }
    _batch.set_visible_count((highest + 1) * INSTANCES_PER_BEAM);
}

void SolarFlareBeamVfx::_start(eng::Vector2, const eng::Dictionary& params, Completion completion) {
    Beam beam;
    beam.completion = std::move(completion);
    beam.slot = _free.pop();
    if (beam.slot < 0) {
        _counters.count_simplified();
    } else {
        const eng::Vector2 origin = VfxParams::point(params, "origin");
        const eng::Vector2 wall = VfxParams::point(params, "wall_hit");
        const eng::Vector2 reflected = VfxParams::point(params, "reflected_direction");
        const eng::Transform to_local = get_global_transform().affine_inverse();
        const eng::Vector2 origin_local = to_local.xform(origin);
        const eng::Vector2 wall_local = to_local.xform(wall);
        // The eight fixed pieces come first and the sparks follow. INSTANCES_PER_BEAM must cover 8
        // plus both spark counts, or the writes would run into the next slot's block.
        int index = beam.slot * INSTANCES_PER_BEAM;
        // These four pieces start at the origin and carry the vector to the wall; the next two
        // start at the wall and carry the reflected direction, and the last two sit at the wall
        // with no vector.
        for (const double code : {0.0, 1.0, 4.0, 5.0}) {
            _write(index++, origin_local, wall - origin, 1.0, code);
        }
        for (const double code : {2.0, 3.0}) {
            _write(index++, wall_local, reflected, 1.0, code);
        }
        for (const double code : {6.0, 7.0}) {
            _write(index++, wall_local, eng::Vector2(), 1.0, code);
        }
        eng::Rng& rng = VfxRandom::get();
        for (int i = 0; i < INITIAL_SPARK_COUNT + CONTINUOUS_SPARK_COUNT; ++i) {
            // Spark codes run on without a gap from the initial sparks into the continuous ones,
            // so the position in this loop decides which kind a spark is.
            _write(index++, wall_local, reflected, rng.randf_range(2.6, 5.8), SPARK_CODE_BASE + i);
        }
        // Starting a beam can only raise the count, because higher slots may still be live; update
        // lowers it.
        _batch.set_visible_count(std::max(_batch.visible_count(), (beam.slot + 1) * INSTANCES_PER_BEAM));
        _counters.count_full();
        // The new beam joins _beams only after this block, so it is added by hand.
        _counters.raise_peak(live_beam_count() + 1);
    }
    // Done with or without a slot, because update needs the entry to call the completion on time.
    _beams.push_back(std::move(beam));
    _upload();
    set_update_enabled(true);
    request_redraw();
}

void SolarFlareBeamVfx::_restart() {
    // The reset's beams never launch their balls through us; the board's wait runs out by itself.
    for (const Beam& beam : _beams) {
        // The contains check keeps a slot from being pushed twice and later given to two beams.
        if (beam.slot >= 0 && !_free.contains(beam.slot)) {
            _hide_slot(beam.slot);
            _free.push(beam.slot);
        }
    }
    // Completions not yet called are discarded here with their beams.
    _beams.clear();
    _batch.set_visible_count(0);
    _dirty = true;
    _upload();
}

void SolarFlareBeamVfx::update(double delta) {
    _program.advance(delta);
    std::vector<Completion> launched;
    // Backwards, so erasing is sound while looping. Beams that fall due in the same update
    // therefore launch newest first.
    for (size_t i = _beams.size(); i-- > 0;) {
        Beam& beam = _beams[i];
        beam.elapsed += delta;
        // Launch before the end check, so a long frame still launches the ball first.
        if (!beam.completion_called && beam.elapsed >= LAUNCH_TIME) {
            beam.completion_called = true;
            if (beam.completion) {
                // Moved out of the beam, because the entry may be erased a few lines below, before
                // the completion runs.
                launched.push_back(std::move(beam.completion));
            }
        }
        if (beam.elapsed >= LIFETIME) {
            if (beam.slot >= 0) {
                _hide_slot(beam.slot);
                _free.push(beam.slot);
            }
            _beams.erase(_beams.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    _set_visible_from_slots();
    _upload();
    // Run after the loop and the upload, since a completion may start another beam and so change
    // _beams. The empty check below comes later still, so a beam started here keeps the effect
    // from finishing.
    for (Completion& completion : launched) {
        completion();
    }
    request_redraw();
    if (_beams.empty()) {
        finish();
    }
}

void SolarFlareBeamVfx::draw(eng::DrawList& list) {
    if (_batch.visible_count() > 0) {
        _program.draw(list, _batch, _texture);
    }
}

eng::Dictionary SolarFlareBeamVfx::debug_metrics() const {
    eng::Dictionary metrics = _counters.metrics("shader", _capacity, "active_beam_count", live_beam_count(),
                                                "peak_active_beam_count");
    metrics.set("bulk_buffer_supported", _bulk);
    return metrics;
}

void SolarFlareBeamVfx::reset_debug_metrics() {
    // The live count is passed in so that the counters restart from the beams still running.
    _counters.reset(live_beam_count());
}

}  // namespace game
