/*
 * Starts shield flashes by writing one batch instance per flash, with its start time and lifetime
 * in the custom data, and recording a play that expires on the same clock. A flash for a prevented
 * destruction also sends a shake and a sound request over the run's event bus.
 */
#include "game/fx/world/effects/items/imperishable_shield_vfx.h"

#include "game/fx/world/framework/vfx_context_handle.h"
#include "game/fx/world/framework/world_vfx_layer.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"

namespace game {

ImperishableShieldVfx::ImperishableShieldVfx()
    : SlotBatchVfx("ImperishableShieldVfx", CAPACITY_SETTING, 256, SHADER_PATH, "active_play_count",
                   "peak_active_play_count") {}

// Hides a slot in several ways at once: collapsed axes leave the quad no area, the colour is
// transparent, and a start at -1000 puts the 1.45 s lifetime long in the past.
void ImperishableShieldVfx::_write_hidden(int slot) {
    _batch.set_instance_transform(slot, eng::Transform(eng::Vector2(), eng::Vector2(), eng::Vector2()));
    _batch.set_instance_color(slot, eng::Color(0, 0, 0, 0));
    _batch.set_instance_custom_data(slot, -1000.0f, static_cast<float>(LIFETIME_SECONDS), 0.0f, 0.0f);
}

void ImperishableShieldVfx::_start(eng::Vector2 canvas_position, const eng::Dictionary& params,
                                   Completion completion) {
    const bool prevent = params.get("prevent_destroy", false).as_bool();
    const double scale = params.get("scale", 1.0).as_float();
    const int slot = _take_slot();
    if (slot >= 0) {
        // A scale of 0.7 turns the default 33 into 23.1.
        const double size = (prevent ? PREVENT_DESTROY_SIZE : DEFAULT_SIZE) * scale;
        _batch.set_instance_transform(
            slot, eng::Transform::from_parts(_to_local(canvas_position), 0.0, eng::Vector2(size, size)));
        _batch.set_instance_color(slot, eng::Color(1, 1, 1, 1));
        _batch.set_instance_custom_data(slot, static_cast<float>(clock()),
                                        static_cast<float>(LIFETIME_SECONDS), 1.0f, 1.0f);
    }
    // The play is recorded even when no slot was free, so its completion is kept with a normal
    // expiry; `slot` is then negative.
    Play play;
    play.slot = slot;
    play.start = clock();
    play.expiry = clock() + LIFETIME_SECONDS;
    play.completion = std::move(completion);
    _record(std::move(play));
    if (prevent) {
        _send_feedback(params);
    }
}

void ImperishableShieldVfx::_send_feedback(const eng::Dictionary& params) {
    // The pool injects the run context into the params; the pool's field on the node and the
    // layer's own are the fallbacks. The home screen's prewarm layer has none, and a prewarm
    // flash shakes nothing.
    std::shared_ptr<GameContext> run = VfxContextHandle::resolve(params.get("context"));
    if (!run) {
        run = context;
    }
    if (!run) {
        // The cast yields null for a missing parent as well as for one of another type, so both
        // end in the quiet return below.
        if (const auto* layer = dynamic_cast<const WorldVfxLayer*>(get_parent())) {
            run = layer->context;
        }
    }
    if (!run || !run->bus) {
        return;
    }
    run->bus->screen_shake_requested.emit(SHAKE_AMPLITUDE, SHAKE_DURATION);
    run->bus->imperishable_shield_audio_requested.emit();
}

}  // namespace game
