#pragma once

#include <cstdint>
#include <string>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "game/core/vfx_handle.h"
#include "game/core/vfx_request.h"

namespace game {

/// The one hub of named signals of a run between game logic, screens and presentation: the flow
/// requests of the screens, the presentation requests of the play screen and the sound requests.
/// One per GameContext; listeners connect in their own `bind` (tied to their lifetime) and are
/// dropped with them. Signals are synchronous, in connection order. Main thread only.
class GameEventBus {
public:
    GameEventBus() = default;
    GameEventBus(const GameEventBus&) = delete;
    GameEventBus& operator=(const GameEventBus&) = delete;

    // ---- flow requests ----------------------------------------------------------------------
    eng::Signal<> start_balls_confirmed;
    eng::Signal<> drop_all_requested;
    /// After the clear cash, the clear sequence and `advance_round`.
    eng::Signal<> round_cleared;
    /// After the flow state became FAILED and the autosave was deleted.
    eng::Signal<> round_failed;
    /// Only while FAILED with a retry left.
    eng::Signal<> round_retry_requested;
    /// Index into the reward choices.
    eng::Signal<int64_t> reward_picked;
    eng::Signal<> reward_skipped;
    /// Index into the shop offers.
    eng::Signal<int64_t> shop_offer_buy_requested;
    eng::Signal<> shop_refresh_requested;
    eng::Signal<> shop_bag_requested;
    eng::Signal<> shop_edit_requested;
    eng::Signal<> shop_next_requested;
    eng::Signal<> edit_done_requested;
    eng::Signal<> bag_closed;
    eng::Signal<> loadout_changed;

    // ---- presentation requests --------------------------------------------------------------
    /// amount, canvas position.
    eng::Signal<double, eng::Vector2> money_text_requested;
    /// amount, canvas position, is_crit.
    eng::Signal<double, eng::Vector2, bool> score_text_requested;
    eng::Signal<const eng::Dictionary&> score_expression_requested;
    /// display text, canvas position, colour.
    eng::Signal<const std::string&, eng::Vector2, eng::Color> feedback_text_requested;
    /// Emitted by `emit_vfx` only.
    eng::Signal<const VfxRequestRef&> vfx_requested;
    eng::Signal<bool> screen_shake_enabled_changed;
    /// amplitude, duration in seconds.
    eng::Signal<double, double> screen_shake_requested;
    eng::Signal<double> haptic_feedback_requested;

    // ---- sound requests ---------------------------------------------------------------------
    eng::Signal<> peg_impact_audio_requested;
    eng::Signal<double> bucket_land_audio_requested;
    eng::Signal<> card_deal_audio_requested;
    eng::Signal<> card_flip_audio_requested;
    eng::Signal<> imperishable_shield_audio_requested;

    /// Emits `vfx_requested` with a new request. Returns its handle when `await_completion` is
    /// true (already completed with an empty result when nobody listened, so no waiter hangs),
    /// otherwise null.
    VfxHandleRef emit_vfx(const std::string& vfx_id, eng::Vector2 canvas_position = eng::Vector2(),
                          const eng::Dictionary& params = {}, bool await_completion = false);
};

}  // namespace game
