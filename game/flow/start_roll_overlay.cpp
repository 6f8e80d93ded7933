#include "game/flow/start_roll_overlay.h"

#include <algorithm>
#include <string>

#include "engine/core/deferred_calls.h"
#include "engine/core/object_id.h"
#include "engine/core/translation.h"
#include "engine/time/tween.h"
#include "engine/time/tween_track.h"
#include "engine/time/wait.h"
#include "engine/ui/panel.h"
#include "game/flow/overlay_popup_motion.h"
#include "game/items/ball_item.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"

namespace game {

namespace {

constexpr double CARD_WIDTH = 150.0;
constexpr double CARD_HEIGHT = 220.0;
constexpr double CARD_GAP = 20.0;
constexpr double SLOTS_TOP = 420.0;
constexpr double DECK_TOP = 820.0;

eng::Widget* make_box(eng::Node* parent, const char* name, eng::Rect2 rect) {
    auto* box = parent->make_child<eng::Widget>(name);
    box->set_rect(rect);
    box->set_pointer_filter(eng::PointerFilter::PASS);
    return box;
}

}  // namespace

// ---- StandInRollSlot ------------------------------------------------------------------------

StandInRollSlot::StandInRollSlot(std::string name) : eng::Button(std::move(name), "") {
    set_custom_minimum_size(eng::Vector2(CARD_WIDTH, CARD_HEIGHT));
    set_size(eng::Vector2(CARD_WIDTH, CARD_HEIGHT));
    label().set_autowrap_mode(eng::WrapMode::WORD);
    pressed.connect(id(), [this] { on_tapped(); });
}

void StandInRollSlot::prepare_for_deal() {
    _face_up = false;
    _item = nullptr;
    set_text("");
    set_selected(false);
    set_card_disabled(true);
    eng::Color color = get_modulate();
    color.a = 0.0f;
    set_modulate(color);
    set_pivot_offset(get_size() * 0.5);
    set_scale(eng::Vector2(0.3, 0.3));
}

void StandInRollSlot::set_card_disabled(bool value) {
    disabled = value;
    set_disabled(value);
}

eng::Task StandInRollSlot::deal_in(eng::Vector2 /*from_global_center*/, double delay) {
    if (delay > 0.0) {
        co_await eng::Wait::seconds(delay);
    }
    deal_started.emit();
    const eng::ObjectId self = id();
    std::shared_ptr<eng::Tween> tween = create_tween();
    tween->set_parallel(true);
    std::function<void(eng::Vector2)> scale_setter = [self](eng::Vector2 value) {
        if (auto* card = eng::object_cast<eng::Widget>(self)) {
            card->set_scale(value);
        }
    };
    std::function<void(double)> alpha_setter = [self](double alpha) {
        if (auto* card = eng::object_cast<eng::Widget>(self)) {
            eng::Color color = card->get_modulate();
            color.a = static_cast<float>(alpha);
            card->set_modulate(color);
        }
    };
    tween
        ->tween_method(scale_setter, eng::Vector2(DEAL_START_SCALE, DEAL_START_SCALE), eng::Vector2(1.0, 1.0),
                       DEAL_DURATION)
        .set_trans(eng::TransitionType::BACK)
        .set_ease(eng::EaseType::OUT);
    tween->tween_method(alpha_setter, 0.0, 1.0, DEAL_FADE_DURATION);
    co_await eng::Wait::tween(tween);
}

eng::Task StandInRollSlot::spin_to(ItemRef item, bool enable_after_reveal) {
    set_card_disabled(true);
    co_await eng::Wait::seconds(SPIN_BASE_DURATION + static_cast<double>(index) * SPIN_INDEX_DELAY);
    co_await eng::Wait::seconds(FLIP_HIDE_DURATION);
    _item = std::move(item);
    _face_up = true;
    set_text(_item ? _item->display_name : std::string());
    flip_revealed.emit();
    co_await eng::Wait::seconds(FLIP_REVEAL_DURATION);
    if (enable_after_reveal) {
        set_card_disabled(false);
    }
}

void StandInRollSlot::set_selected(bool value) {
    if (_selected == value) {
        return;
    }
    _selected = value;
    selection_changed.emit(index, value);
}

void StandInRollSlot::set_text_sizes(int name_font_size, int /*description_font_size*/,
                                     int /*name_min_font_size*/) {
    label().set_font_size(name_font_size);
}

void StandInRollSlot::on_tapped() {
    if (disabled || !_face_up || !selectable) {
        return;
    }
    set_selected(!_selected);
}

// ---- StartBallRollOverlay -------------------------------------------------------------------

StartBallRollOverlay::StartBallRollOverlay() : eng::Widget("StartBallRollOverlay") {
    set_anchors_and_offsets_preset(eng::AnchorPreset::FULL_RECT);
    auto* backdrop = make_child<eng::Panel>("Backdrop");
    backdrop->set_anchors_and_offsets_preset(eng::AnchorPreset::FULL_RECT);
    eng::Widget* margin = make_box(this, "Margin", eng::Rect2(0, 0, 720, 1280));
    eng::Widget* vbox = make_box(margin, "VBox", eng::Rect2(0, 0, 720, 1280));
    eng::Widget* slots = make_box(vbox, "Slots", eng::Rect2(0, SLOTS_TOP, 720, CARD_HEIGHT));
    const double row_width = SLOT_COUNT * CARD_WIDTH + (SLOT_COUNT - 1) * CARD_GAP;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        auto* card = slots->make_child<StandInRollSlot>("StartSlot" + std::to_string(i));
        card->set_position(eng::Vector2((720.0 - row_width) * 0.5 + i * (CARD_WIDTH + CARD_GAP), 0.0));
        card->selectable = false;
    }
    eng::Widget* deck_slot = make_box(vbox, "DeckSlot", eng::Rect2(0, DECK_TOP, 720, 300));
    auto* deck = deck_slot->make_child<eng::Panel>("CardDeck");
    deck->set_rect(eng::Rect2(300, 0, 120, 160));
    auto* confirm_button =
        deck_slot->make_child<eng::Button>("ConfirmButton", eng::Translation::instance().tr("Confirm"));
    confirm_button->set_rect(eng::Rect2(240, 190, 240, 80));
    confirm_button->set_disabled(true);
}

eng::Button* StartBallRollOverlay::confirm_button() const {
    return get_node_as<eng::Button>("Margin/VBox/DeckSlot/ConfirmButton");
}

eng::Widget* StartBallRollOverlay::deck() const {
    return get_node_as<eng::Widget>("Margin/VBox/DeckSlot/CardDeck");
}

StandInRollSlot* StartBallRollOverlay::slot(int index) const {
    return get_node_as<StandInRollSlot>("Margin/VBox/Slots/StartSlot" + std::to_string(index));
}

double StartBallRollOverlay::deal_wait_seconds(int64_t card_count) {
    return static_cast<double>(std::max<int64_t>(card_count - 1, 0)) * DEAL_STAGGER +
           StandInRollSlot::DEAL_DURATION;
}

double StartBallRollOverlay::spin_wait_seconds(int64_t card_count) {
    return StandInRollSlot::SPIN_BASE_DURATION +
           static_cast<double>(std::max<int64_t>(card_count - 1, 0)) * StandInRollSlot::SPIN_INDEX_DELAY +
           StandInRollSlot::FLIP_HIDE_DURATION + StandInRollSlot::FLIP_REVEAL_DURATION;
}

void StartBallRollOverlay::bind(std::shared_ptr<GameContext> run_context) {
    context = std::move(run_context);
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
    connect_controls();
}

void StartBallRollOverlay::connect_controls() {
    if (_connected) {
        return;
    }
    _connected = true;
    if (eng::Button* button = confirm_button()) {
        button->pressed.connect(id(), [this] { confirm(); });
    }
    for (int i = 0; i < SLOT_COUNT; ++i) {
        StandInRollSlot* card = slot(i);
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
    external_ready = false;
    roll_animation_done = false;
    refresh_confirm();
    if (!context || !context->state) {
        co_return;
    }
    GameState& state = *context->state;
    if (state.start_roll_results.empty()) {
        state.roll_starting_balls();
    }
    const int64_t count =
        std::min<int64_t>(SLOT_COUNT, static_cast<int64_t>(state.start_roll_results.size()));
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (StandInRollSlot* card = slot(i)) {
            card->set_visible(i < count);
            card->set_card_disabled(true);
            if (i < count) {
                card->index = i;
                card->prepare_for_deal();
            }
        }
    }
    co_await OverlayPopupMotion::play_enter(this);
    co_await eng::Wait::next_frame();
    co_await eng::Wait::next_frame();
    eng::Vector2 deck_centre;
    if (eng::Widget* deck_picture = deck()) {
        deck_centre = deck_picture->get_global_rect().center();
    }
    for (int i = 0; i < count; ++i) {
        if (StandInRollSlot* card = slot(i)) {
            card->start_task(card->deal_in(deck_centre, static_cast<double>(i) * DEAL_STAGGER));
        }
    }
    co_await eng::Wait::seconds(deal_wait_seconds(count));
    for (int i = 0; i < count; ++i) {
        StandInRollSlot* card = slot(i);
        if (card != nullptr && static_cast<size_t>(i) < state.start_roll_results.size()) {
            card->start_task(card->spin_to(state.start_roll_results[static_cast<size_t>(i)], false));
        }
    }
    co_await eng::Wait::seconds(spin_wait_seconds(count));
    for (int i = 0; i < count; ++i) {
        if (StandInRollSlot* card = slot(i)) {
            card->set_card_disabled(true);
        }
    }
    roll_animation_done = true;
    roll_animation_finished.emit();
    refresh_confirm();
}

void StartBallRollOverlay::confirm() {
    if (_confirming || !roll_animation_done || (wait_for_external_ready && !external_ready)) {
        return;
    }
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
