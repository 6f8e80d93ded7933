/*
 * Runs timed plays that share one instance batch, one material and one clock. The play methods
 * hand over to `_add`; `_take_slot` supplies an instance and `_record` stores the play and wakes
 * the node. `update` ends plays by the clock, gives their slots back and calls their completions,
 * and `_reset` does the same for all of them at once. A play's slot may be negative, meaning it
 * has no instance, but it still expires and completes like the others.
 */
#include "game/fx/world/slot_batch_vfx.h"

#include <algorithm>

#include "engine/core/project_settings.h"
#include "engine/render/draw_list.h"
#include "game/fx/world/vfx_shaders.h"
#include "game/fx/world/vfx_textures.h"

namespace game {

SlotBatchVfx::SlotBatchVfx(std::string name, const char* capacity_setting, int64_t default_capacity,
                           std::string shader_path, std::string live_key, std::string peak_key)
    : VfxEffect(std::move(name)),
      _batch(true, true),
      _shader_path(std::move(shader_path)),
      _live_key(std::move(live_key)),
      _peak_key(std::move(peak_key)) {
    // A setting of zero or less still leaves one slot.
    _capacity = static_cast<int>(
        std::max<int64_t>(1, eng::ProjectSettings::get_int(capacity_setting, default_capacity)));
    _batch.set_instance_count(_capacity);
    _batch.set_quad_size(eng::Vector2(1.0, 1.0));
    _free.fill(_capacity, VfxSlotStack::Order::LOWEST_FIRST);
    set_update_enabled(false);
}

void SlotBatchVfx::on_ready() {
    // Done only once, so that a later `on_ready` does not wipe instances that live plays are
    // using.
    if (!_hidden_written) {
        _hidden_written = true;
        for (int slot = 0; slot < _capacity; ++slot) {
            _write_hidden(slot);
        }
        // Set after the loop, so the instances counted as visible already hold hidden data.
        _batch.set_visible_count(_capacity);
    }
    // A material that could not be made is tried again the next time the node becomes ready.
    if (!_material) {
        _material = VfxShaders::make_material(_shader_path);
        if (_material) {
            _material->set_uniform("current_time", _clock);
        }
    }
    _texture = VfxTextures::get(VfxTextures::WHITE);
}

void SlotBatchVfx::play(const eng::Dictionary& params) {
    // Earlier plays end here, completions included, before the new one is added.
    _reset();
    _add(get_global_position(), params, {});
}

void SlotBatchVfx::play_with_completion(eng::Vector2 canvas_position, const eng::Dictionary& params,
                                        Completion completion) {
    _reset();
    _add(canvas_position, params, std::move(completion));
}

void SlotBatchVfx::append_play_with_completion(eng::Vector2 canvas_position, const eng::Dictionary& params,
                                               Completion completion) {
    _add(canvas_position, params, std::move(completion));
}

void SlotBatchVfx::append_play(eng::Vector2 canvas_position, const eng::Dictionary& params) {
    _add(canvas_position, params, {});
}

// Returns a negative number when no slot is free and counts the play as simplified; the caller has
// to cope with that value.
int SlotBatchVfx::_take_slot() {
    const int slot = _free.pop();
    if (slot < 0) {
        ++_simplified;
    } else {
        ++_full;
    }
    return slot;
}

void SlotBatchVfx::_record(Play play) {
    _plays.push_back(std::move(play));
    _peak = std::max(_peak, live_play_count());
    set_update_enabled(true);
    queue_redraw();
}

// Ends every play at once. The list is swapped out first, so a completion that starts a new play
// here adds to a fresh list and not to the one being walked.
void SlotBatchVfx::_reset() {
    std::vector<Play> ended;
    ended.swap(_plays);
    for (Play& play : ended) {
        if (play.slot >= 0) {
            _write_hidden(play.slot);
            _free.push(play.slot);
        }
    }
    // Completions wait until all slots are back, so a play started by one of them can use any of
    // those slots.
    for (Play& play : ended) {
        if (play.completion) {
            play.completion();
        }
    }
}

eng::Vector2 SlotBatchVfx::_to_local(eng::Vector2 canvas_position) const {
    return get_global_transform().affine_inverse().xform(canvas_position);
}

void SlotBatchVfx::update(double delta) {
    _clock += delta;
    if (_material) {
        _material->set_uniform("current_time", _clock);
    }
    for (size_t i = _plays.size(); i-- > 0;) {
        // Called before the expiry test, so a play also gets this call in the update that ends it.
        _on_frame(_plays[i]);
        if (_plays[i].expiry <= _clock) {
            // Moved out before the erase, because the slot and the completion are still needed
            // afterwards.
            Play ended = std::move(_plays[i]);
            _plays.erase(_plays.begin() + static_cast<std::ptrdiff_t>(i));
            if (ended.slot >= 0) {
                _write_hidden(ended.slot);
                _free.push(ended.slot);
            }
            if (ended.completion) {
                // Runs after the play has left the list and its slot is free. A play appended from
                // here goes to the back, behind the index, and is first visited in the next
                // update.
                ended.completion();
            }
        }
    }
    queue_redraw();
    // Tested after the completions, so a play added by one of them keeps the node running.
    if (_plays.empty()) {
        finish();
    }
}

void SlotBatchVfx::draw(eng::DrawList& list) {
    // Without a material nothing is drawn, but `update` still ends plays and calls completions, so
    // code waiting for them is not held up.
    if (!_material || _plays.empty()) {
        return;
    }
    const eng::MaterialRef previous = list.material();
    const eng::BlendMode blend = list.blend_mode();
    // Additive blending is meant for this batch alone; the blend mode and material found on the
    // list are restored below.
    list.set_blend_mode(eng::BlendMode::ADD);
    list.set_material(_material);
    list.draw_instances(_batch, _texture);
    list.set_material(previous);
    list.set_blend_mode(blend);
}

eng::Dictionary SlotBatchVfx::debug_metrics() const {
    eng::Dictionary metrics;
    metrics.set("backend", "shader_batch");
    metrics.set("visual_capacity", static_cast<int64_t>(_capacity));
    metrics.set("full_visual_count", _full);
    metrics.set("simplified_visual_count", _simplified);
    metrics.set("free_slot_count", static_cast<int64_t>(free_slot_count()));
    // The names of the live and peak entries come from the constructor, so each effect reports
    // them under its own keys.
    metrics.set(_live_key, static_cast<int64_t>(live_play_count()));
    metrics.set(_peak_key, static_cast<int64_t>(_peak));
    return metrics;
}

void SlotBatchVfx::reset_debug_metrics() {
    _full = 0;
    _simplified = 0;
    _peak = live_play_count();
}

}  // namespace game
