/*
 * Runs many timed plays inside one instance batch. A play takes a slot, is recorded and then ages
 * in update, which compares its expiry with the program clock, frees the slot and calls the
 * completion. finish is called once an update leaves no plays. A play with slot -1 follows the
 * same path without touching the batch or the free stack.
 */
#include "game/fx/world/framework/slot_batch_vfx.h"

#include <algorithm>

#include "engine/core/project_settings.h"
#include "engine/render/draw_list.h"
#include "game/fx/world/framework/vfx_textures.h"

namespace game {

SlotBatchVfx::SlotBatchVfx(std::string name, const char* capacity_setting, int64_t default_capacity,
                           std::string shader_path, std::string live_key, std::string peak_key)
    : MultiPlayVfx(std::move(name)),
      _batch(true, true),
      _shader_path(std::move(shader_path)),
      _live_key(std::move(live_key)),
      _peak_key(std::move(peak_key)) {
    _capacity = static_cast<int>(
        std::max<int64_t>(1, eng::ProjectSettings::get_int(capacity_setting, default_capacity)));
    _batch.set_instance_count(_capacity);
    _batch.set_quad_size(eng::Vector2(1.0, 1.0));
    _free.fill(_capacity, VfxSlotStack::Order::LOWEST_FIRST);
    set_update_enabled(false);
}

void SlotBatchVfx::on_ready() {
    // Done here because the constructor cannot reach a deriving class's _write_hidden. The flag
    // keeps a later on_ready from hiding slots that are in use.
    if (!_hidden_written) {
        _hidden_written = true;
        for (int slot = 0; slot < _capacity; ++slot) {
            _write_hidden(slot);
        }
        _batch.set_visible_count(_capacity);
    }
    _program.load(_shader_path);
    _texture = VfxTextures::get(VfxTextures::WHITE);
}

int SlotBatchVfx::_take_slot() {
    const int slot = _free.pop();
    if (slot < 0) {
        _counters.count_simplified();
    } else {
        _counters.count_full();
    }
    return slot;
}

void SlotBatchVfx::_record(Play play) {
    _plays.push_back(std::move(play));
    _counters.raise_peak(live_play_count());
    set_update_enabled(true);
    request_redraw();
}

void SlotBatchVfx::_restart() {
    std::vector<Play> ended;
    // The entries are moved out and all slots freed before any completion runs, so a completion
    // that starts a new play adds to an empty list rather than the one being walked.
    ended.swap(_plays);
    for (Play& play : ended) {
        if (play.slot >= 0) {
            _write_hidden(play.slot);
            _free.push(play.slot);
        }
    }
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
    _program.advance(delta);
    // Walks backwards, so erasing entry i shifts only entries already visited.
    for (size_t i = _plays.size(); i-- > 0;) {
        _on_frame(_plays[i]);
        if (_plays[i].expiry <= _program.clock()) {
            // The entry is gone and its slot free before the completion is called, so a play
            // started from there can reuse the slot.
            Play ended = std::move(_plays[i]);
            _plays.erase(_plays.begin() + static_cast<std::ptrdiff_t>(i));
            if (ended.slot >= 0) {
                _write_hidden(ended.slot);
                _free.push(ended.slot);
            }
            if (ended.completion) {
                ended.completion();
            }
        }
    }
    request_redraw();
    // Checked after the completions, so a play started by one of them keeps the effect running.
    if (_plays.empty()) {
        finish();
    }
}

void SlotBatchVfx::draw(eng::DrawList& list) {
    if (!_plays.empty()) {
        _program.draw(list, _batch, _texture);
    }
}

eng::Dictionary SlotBatchVfx::debug_metrics() const {
    eng::Dictionary metrics =
        _counters.metrics("shader_batch", _capacity, _live_key, live_play_count(), _peak_key);
    metrics.set("free_slot_count", static_cast<int64_t>(free_slot_count()));
    return metrics;
}

void SlotBatchVfx::reset_debug_metrics() {
    _counters.reset(live_play_count());
}

}  // namespace game
