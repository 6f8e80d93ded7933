/*
 * Deals and spins the starting balls onto cards, then holds the player until the result may be
 * confirmed. `open` runs the whole sequence on timed waits computed from the cards' own durations,
 * so the waits and the card animations have to stay in step. Confirming needs the animation
 * finished, the outside party ready if one is awaited, and no confirmation under way. It then
 * plays the exit, and a deferred call frees the overlay and announces the result on the run's bus.
 */
#include "game/flow/start_roll_overlay.h"

#include <algorithm>
#include <string>

#include "engine/core/deferred_calls.h"
#include "engine/core/object_id.h"
#include "engine/core/translation.h"
#include "engine/time/wait.h"
#include "engine/ui/box_style.h"
#include "engine/ui/panel.h"
#include "game/flow/overlay_card_deck.h"
#include "game/flow/overlay_card_row.h"
#include "game/fx/screen/overlay_popup_motion.h"
#include "game/items/ball_item.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/screens/widgets/roll_slot.h"
#include "game/screens/widgets/screen_style.h"

namespace game {

namespace {

constexpr double CARD_GAP = 12.0;
constexpr double SLOTS_TOP = 400.0;
constexpr double DECK_TOP = 820.0;

}  // namespace

// ---- StartBallRollOverlay -------------------------------------------------------------------

StartBallRollOverlay::StartBallRollOverlay() : eng::Widget("StartBallRollOverlay") {
    OverlayCardRow::Layout layout;
    layout.count = SLOT_COUNT;
    layout.card_width = CARD_WIDTH;
    layout.card_height = CARD_HEIGHT;
    layout.gap = CARD_GAP;
    layout.slots_top = SLOTS_TOP;
    layout.deck_top = DECK_TOP;
    // `slot` finds cards by this prefix plus their index, so the two must change together.
    layout.slot_prefix = "StartSlot";
    eng::Widget* deck_slot = OverlayCardRow::build(*this, layout);
    // The starting roll only shows the balls; its cards never take a touch.
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (RollSlot* card = slot(i)) {
            card->set_pointer_filter(eng::PointerFilter::IGNORE);
        }
    }
    // The name and the parent form the path that `confirm_button` looks up.
    eng::Button* confirm_button = ScreenStyle::make_button(
        *deck_slot, "ConfirmButton", eng::Rect(240, 190, 240, 80), ScreenStyle::AMBER, ScreenStyle::INK);
    confirm_button->set_text(eng::Translation::instance().tr(CONFIRM_TEXT_KEY));
    confirm_button->set_disabled(true);
}

eng::Button* StartBallRollOverlay::confirm_button() const {
    return get_node_as<eng::Button>("Margin/VBox/DeckSlot/ConfirmButton");
}

eng::Widget* StartBallRollOverlay::deck() const {
    return get_node_as<eng::Widget>("Margin/VBox/DeckSlot/CardDeck");
}

RollSlot* StartBallRollOverlay::slot(int index) const {
    return get_node_as<RollSlot>("Margin/VBox/Slots/StartSlot" + std::to_string(index));
}

double StartBallRollOverlay::deal_wait_seconds(int64_t card_count) {
    // The last card starts count - 1 staggers late, so three cards need two staggers plus one
    // deal. The clamp makes zero cards wait as long as one.
    return static_cast<double>(std::max<int64_t>(card_count - 1, 0)) * DEAL_STAGGER + RollSlot::DEAL_DURATION;
}

double StartBallRollOverlay::spin_wait_seconds(int64_t card_count) {
    // Follows the last card: the base spin, its extra delay for being last, then both halves of
    // the flip.
    return RollSlot::SPIN_BASE_DURATION +
           static_cast<double>(std::max<int64_t>(card_count - 1, 0)) * RollSlot::SPIN_INDEX_DELAY +
           RollSlot::FLIP_HIDE_DURATION + RollSlot::FLIP_REVEAL_DURATION;
}

void StartBallRollOverlay::bind(std::shared_ptr<GameContext> run_context) {
    context = std::move(run_context);
    // A context bound before the node is ready leaves the connecting to `on_ready`.
    if (is_ready()) {
        connect_controls();
    }
}

void StartBallRollOverlay::on_ready() {
    hide();
    if (!context) {
        // Opened on its own (no flow around it): a debug run to show.
        context = GameContext::create_debug_default();
        connect_controls();
        start_task(open());
        return;
    }
    // With a context bound, the overlay stays hidden until its owner calls `open`.
    connect_controls();
}

void StartBallRollOverlay::connect_controls() {
    // Both `bind` and `on_ready` can lead here, and connecting twice would double every card
    // sound. The handlers read `context` when they fire, so a later `bind` takes effect without
    // reconnecting.
    if (_connected) {
        return;
    }
    _connected = true;
    eng::Translation::instance().locale_changed.connect(id(), [this](const std::string&) {
        if (eng::Button* button = confirm_button()) {
            button->set_text(eng::Translation::instance().tr(CONFIRM_TEXT_KEY));
        }
    });
    if (eng::Button* button = confirm_button()) {
        button->pressed.connect(id(), [this] { confirm(); });
    }
    for (int i = 0; i < SLOT_COUNT; ++i) {
        RollSlot* card = slot(i);
        if (card == nullptr) {
            continue;
        }
        card->deal_started.connect(id(), [this] {
            if (context && context->bus) {
                context->bus->card_deal_audio_requested.emit();
            }
        });
        card->flip_revealed.connect(id(), [this] {
            if (context && context->bus) {
                context->bus->card_flip_audio_requested.emit();
            }
        });
    }
}

void StartBallRollOverlay::refresh_confirm() {
    // `external_ready` counts only when `wait_for_external_ready` is set. With the animation done
    // but the outside party still pending, the button stays disabled until `mark_external_ready`.
    const bool allowed = roll_animation_done && (!wait_for_external_ready || external_ready) && !_confirming;
    if (eng::Button* button = confirm_button()) {
        button->set_disabled(!allowed);
    }
}

void StartBallRollOverlay::mark_external_ready() {
    external_ready = true;
    refresh_confirm();
}

eng::Task StartBallRollOverlay::open() {
    show();
    // Readiness reported before this point is discarded, so `mark_external_ready` has to come
    // after the overlay has begun to open.
    external_ready = false;
    roll_animation_done = false;
    refresh_confirm();
    // Leaves the animation flag false, so an overlay without a run can't be confirmed.
    if (!context || !context->state) {
        co_return;
    }
    GameState& state = *context->state;
    // Results that already exist are shown as they are; rolling again would change the player's
    // starting balls.
    if (state.start_roll_results.empty()) {
        state.roll_starting_balls();
    }
    // With two results the third card is hidden; results beyond the number of slots are not shown.
    const int64_t count =
        std::min<int64_t>(SLOT_COUNT, static_cast<int64_t>(state.start_roll_results.size()));
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (RollSlot* card = slot(i)) {
            card->set_visible(i < count);
            card->set_enabled(false);
            if (i < count) {
                card->index = i;
                card->prepare_for_deal();
            }
        }
    }
    co_await OverlayPopupMotion::play_enter(this);
    co_await eng::Wait::next_frame();
    co_await eng::Wait::next_frame();
    // Measured only after the entrance and two more frames, which gives layout time to place the
    // deck the cards fly out from.
    eng::Vector2 deck_centre;
    if (eng::Widget* deck_picture = deck()) {
        deck_centre = deck_picture->get_global_rect().center();
    }
    for (int i = 0; i < count; ++i) {
        if (RollSlot* card = slot(i)) {
            // Not awaited: each card sits out its own delay, and the single wait below covers them
            // all.
            card->deal_in(deck_centre, static_cast<double>(i) * DEAL_STAGGER);
        }
    }
    co_await eng::Wait::seconds(deal_wait_seconds(count));
    for (int i = 0; i < count; ++i) {
        RollSlot* card = slot(i);
        // The size is checked again because the list could have changed during the waits.
        if (card != nullptr && static_cast<size_t>(i) < state.start_roll_results.size()) {
            card->spin_to(state.start_roll_results[static_cast<size_t>(i)], false);
        }
    }
    co_await eng::Wait::seconds(spin_wait_seconds(count));
    for (int i = 0; i < count; ++i) {
        if (RollSlot* card = slot(i)) {
            card->set_enabled(false);
        }
    }
    // Set before the signal, so a listener that calls `confirm` straight away is not turned down
    // by this condition.
    roll_animation_done = true;
    roll_animation_finished.emit();
    refresh_confirm();
}

void StartBallRollOverlay::confirm() {
    // Repeats the conditions of `refresh_confirm`, so a call that doesn't come from the button is
    // held to them too. Keep both in step.
    if (_confirming || !roll_animation_done || (wait_for_external_ready && !external_ready)) {
        return;
    }
    // Set before the exit starts, so a second press during the motion does nothing. `open` does
    // not reset it.
    _confirming = true;
    refresh_confirm();
    start_task(confirm_task());
}

eng::Task StartBallRollOverlay::confirm_task() {
    co_await OverlayPopupMotion::play_exit(this);
    // Sent once this task is over: the flow's handler clears the overlay, which would otherwise
    // cancel the very task that is emitting.
    std::shared_ptr<GameContext> run = context;
    const eng::ObjectId self = id();
    // Captures the run and the id instead of `this`, since the overlay may be gone by the time the
    // call runs. The confirmation is sent even then, because only the freeing depends on the
    // overlay.
    eng::DeferredCalls::push([run, self] {
        if (auto* overlay = eng::object_cast<eng::Node>(self);
            overlay != nullptr && overlay->get_parent() != nullptr) {
            overlay->free_later();
        }
        if (run && run->bus) {
            run->bus->start_balls_confirmed.emit();
        }
    });
}

}  // namespace game
