#include "game/flow/reward_choice_overlay.h"

#include <algorithm>
#include <string>

#include "engine/core/deferred_calls.h"
#include "engine/core/text_filler.h"
#include "engine/core/translation.h"
#include "engine/time/wait.h"
#include "engine/ui/panel.h"
#include "game/board/hud/objectives_panel.h"
#include "game/flow/overlay_popup_motion.h"
#include "game/flow/start_roll_overlay.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/run_state.h"

namespace game {

namespace {

constexpr double CARD_WIDTH = 190.0;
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

RewardChoiceOverlay::RewardChoiceOverlay() : eng::Widget("RewardChoiceOverlay") {
    set_anchors_and_offsets_preset(eng::AnchorPreset::FULL_RECT);
    auto* backdrop = make_child<eng::Panel>("Backdrop");
    backdrop->set_anchors_and_offsets_preset(eng::AnchorPreset::FULL_RECT);
    eng::Widget* margin = make_box(this, "Margin", eng::Rect2(0, 0, 720, 1280));
    eng::Widget* vbox = make_box(margin, "VBox", eng::Rect2(0, 0, 720, 1280));
    eng::Widget* slots = make_box(vbox, "Slots", eng::Rect2(0, SLOTS_TOP, 720, 260));
    const double row_width = SLOT_COUNT * CARD_WIDTH + (SLOT_COUNT - 1) * CARD_GAP;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        auto* card = slots->make_child<StandInRollSlot>("RewardSlot" + std::to_string(i));
        card->set_custom_minimum_size(eng::Vector2(CARD_WIDTH, 260.0));
        card->set_size(eng::Vector2(CARD_WIDTH, 260.0));
        card->set_position(eng::Vector2((720.0 - row_width) * 0.5 + i * (CARD_WIDTH + CARD_GAP), 0.0));
    }
    eng::Widget* deck_slot = make_box(vbox, "DeckSlot", eng::Rect2(0, DECK_TOP, 720, 300));
    auto* deck = deck_slot->make_child<eng::Panel>("CardDeck");
    deck->set_rect(eng::Rect2(300, 0, 120, 160));
    auto* skip = deck_slot->make_child<eng::Button>("SkipButton", skip_text());
    skip->set_rect(eng::Rect2(240, 190, 240, 80));
    skip->set_disabled(true);
    auto* confirm_button =
        deck_slot->make_child<eng::Button>("ConfirmButton", eng::Translation::instance().tr("Confirm"));
    confirm_button->set_rect(eng::Rect2(240, 190, 240, 80));
    confirm_button->set_disabled(true);
    confirm_button->hide();
}

RewardChoiceOverlay::~RewardChoiceOverlay() = default;

std::string RewardChoiceOverlay::skip_text() {
    // The translated pattern is content: it is filled by the safe filler, never used as a format.
    const std::string pattern = eng::Translation::instance().tr(SKIP_TEXT_KEY);
    return eng::fill_text(pattern, {static_cast<int64_t>(GameState::REWARD_SKIP_CASH)});
}

double RewardChoiceOverlay::deal_wait_seconds(int64_t card_count) {
    return static_cast<double>(std::max<int64_t>(card_count - 1, 0)) * DEAL_STAGGER +
           StandInRollSlot::DEAL_DURATION;
}

double RewardChoiceOverlay::spin_wait_seconds(int64_t card_count) {
    return StartBallRollOverlay::spin_wait_seconds(card_count);
}

eng::Button* RewardChoiceOverlay::skip_button() const {
    return get_node_as<eng::Button>("Margin/VBox/DeckSlot/SkipButton");
}

eng::Button* RewardChoiceOverlay::confirm_button() const {
    return get_node_as<eng::Button>("Margin/VBox/DeckSlot/ConfirmButton");
}

StandInRollSlot* RewardChoiceOverlay::slot(int index) const {
    return get_node_as<StandInRollSlot>("Margin/VBox/Slots/RewardSlot" + std::to_string(index));
}

void RewardChoiceOverlay::bind(std::shared_ptr<GameContext> run_context) {
    context = std::move(run_context);
    if (eng::Button* skip = skip_button()) {
        skip->set_text(skip_text());
    }
    if (is_ready()) {
        connect_controls();
    }
}

void RewardChoiceOverlay::on_ready() {
    hide();
    if (!context) {
        context = GameContext::create_debug_default();
        connect_controls();
        start_task(open());
        return;
    }
    connect_controls();
}

void RewardChoiceOverlay::on_exit_tree() {
    return_objectives_panel();
}

void RewardChoiceOverlay::connect_controls() {
    if (_connected) {
        return;
    }
    _connected = true;
    eng::Translation::instance().locale_changed.connect(id(), [this](const std::string&) {
        if (eng::Button* skip = skip_button()) {
            skip->set_text(skip_text());
        }
    });
    if (eng::Button* skip = skip_button()) {
        skip->pressed.connect(id(), [this] { this->skip(); });
    }
    if (eng::Button* button = confirm_button()) {
        button->pressed.connect(id(), [this] { confirm(); });
    }
    for (int i = 0; i < SLOT_COUNT; ++i) {
        StandInRollSlot* card = slot(i);
        if (card == nullptr) {
            continue;
        }
        card->selection_changed.connect(
            id(), [this](int64_t index, bool selected) { on_selection_changed(index, selected); });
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

void RewardChoiceOverlay::set_objectives_panel(ObjectivesPanel* panel) {
    _objectives_panel = panel != nullptr ? panel->id() : eng::ObjectId();
}

void RewardChoiceOverlay::lend_objectives_panel() {
    auto* panel = eng::object_cast<ObjectivesPanel>(_objectives_panel);
    if (panel == nullptr || _panel_lent) {
        return;
    }
    _panel_lent = true;
    _objectives_home_parent = panel->get_parent() != nullptr ? panel->get_parent()->id() : eng::ObjectId();
    _objectives_home_index = panel->get_index();
    _objectives_home_z_index = panel->get_z_index();
    panel->set_z_index(OBJECTIVES_PANEL_Z_INDEX);
    if (get_parent() != nullptr && panel->get_parent() != nullptr) {
        panel->reparent(get_parent(), true);
    }
    if (context && context->state && context->state->run_state) {
        panel->update_score(context->state->run_state->score, context->state->target_score);
    }
    panel->show();
    panel->set_expanded(false);
}

void RewardChoiceOverlay::return_objectives_panel() {
    if (!_panel_lent) {
        return;
    }
    _panel_lent = false;
    auto* panel = eng::object_cast<ObjectivesPanel>(_objectives_panel);
    auto* home = eng::object_cast<eng::Node>(_objectives_home_parent);
    if (panel != nullptr && home != nullptr) {
        if (panel->get_parent() != home) {
            panel->reparent(home, true);
        }
        home->move_child(panel, std::max(_objectives_home_index, 0));
        panel->set_z_index(_objectives_home_z_index);
    }
    _objectives_home_parent = eng::ObjectId();
}

eng::Task RewardChoiceOverlay::open() {
    lend_objectives_panel();
    eng::Color transparent = get_modulate();
    transparent.a = 0.0f;
    set_modulate(transparent);
    show();
    _selected_index = -1;
    if (eng::Button* skip = skip_button()) {
        skip->show();
        skip->set_disabled(true);
    }
    if (eng::Button* button = confirm_button()) {
        button->hide();
        button->set_disabled(true);
    }
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (StandInRollSlot* card = slot(i)) {
            card->index = i;
            card->prepare_for_deal();
        }
    }
    if (!context || !context->state) {
        co_return;
    }
    GameState& state = *context->state;
    if (state.reward_roll_results.empty()) {
        state.roll_rewards();
    }
    co_await OverlayPopupMotion::play_enter(this);
    co_await eng::Wait::next_frame();
    const int64_t result_count = static_cast<int64_t>(state.reward_roll_results.size());
    const eng::Vector2 deck_centre;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        StandInRollSlot* card = slot(i);
        if (card == nullptr) {
            continue;
        }
        if (i < result_count) {
            card->show();
            card->start_task(card->deal_in(deck_centre, static_cast<double>(i) * DEAL_STAGGER));
        } else {
            card->hide();
        }
    }
    const int64_t count = std::min<int64_t>(SLOT_COUNT, result_count);
    co_await eng::Wait::seconds(deal_wait_seconds(count));
    for (int i = 0; i < count; ++i) {
        if (StandInRollSlot* card = slot(i)) {
            card->start_task(card->spin_to(state.reward_roll_results[static_cast<size_t>(i)], true));
        }
    }
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (StandInRollSlot* card = slot(i)) {
            card->set_text_sizes(CARD_NAME_FONT_SIZE, CARD_DESCRIPTION_FONT_SIZE, CARD_NAME_MIN_FONT_SIZE);
        }
    }
    co_await eng::Wait::seconds(spin_wait_seconds(count));
    if (eng::Button* skip = skip_button(); skip != nullptr && !_closing) {
        skip->set_disabled(false);
    }
}

void RewardChoiceOverlay::on_selection_changed(int64_t index, bool selected) {
    if (selected) {
        _selected_index = index;
        for (int i = 0; i < SLOT_COUNT; ++i) {
            if (StandInRollSlot* card = slot(i)) {
                if (i != index) {
                    card->set_selected(false);
                }
                card->set_z_index(i == index ? 1 : 0);
            }
        }
        if (eng::Button* skip = skip_button()) {
            skip->hide();
        }
        if (eng::Button* button = confirm_button()) {
            button->show();
            button->set_disabled(false);
        }
        return;
    }
    if (_selected_index == index) {
        _selected_index = -1;
    }
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (StandInRollSlot* card = slot(i)) {
            card->set_z_index(0);
        }
    }
    if (_selected_index < 0) {
        if (eng::Button* button = confirm_button()) {
            button->hide();
            button->set_disabled(true);
        }
        if (eng::Button* skip = skip_button()) {
            skip->show();
        }
    }
}

void RewardChoiceOverlay::confirm() {
    if (_selected_index < 0) {
        return;
    }
    close(true);
}

void RewardChoiceOverlay::skip() {
    close(false);
}

void RewardChoiceOverlay::close(bool picked) {
    if (_closing) {
        return;
    }
    _closing = true;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (StandInRollSlot* card = slot(i)) {
            card->set_card_disabled(true);
        }
    }
    if (eng::Button* skip = skip_button()) {
        skip->set_disabled(true);
    }
    if (eng::Button* button = confirm_button()) {
        button->set_disabled(true);
    }
    start_task(close_task(picked));
}

eng::Task RewardChoiceOverlay::close_task(bool picked) {
    co_await OverlayPopupMotion::play_exit(this);
    return_objectives_panel();
    std::shared_ptr<GameContext> run = context;
    const int64_t index = _selected_index;
    const eng::ObjectId self = id();
    // Sent after this task ends: the flow's handler clears the overlay.
    eng::DeferredCalls::push([run, index, picked, self] {
        if (auto* overlay = eng::object_cast<eng::Node>(self);
            overlay != nullptr && overlay->get_parent() != nullptr) {
            overlay->free_later();
        }
        if (!run || !run->bus) {
            return;
        }
        if (picked) {
            run->bus->reward_picked.emit(index);
        } else {
            run->bus->reward_skipped.emit();
        }
    });
}

}  // namespace game
