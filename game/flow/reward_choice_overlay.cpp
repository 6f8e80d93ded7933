/*
 * Lets the player pick one rolled reward or skip for cash, and reports the choice on the run's
 * event bus. Once bound to a context, open() borrows the objectives panel, rolls rewards if none
 * exist, deals and spins the cards, then enables Skip. Selecting a card swaps Skip for Confirm;
 * either button leads to close(), which plays the exit, returns the panel and defers the event
 * until the task is over. The panel and the detail popover live outside this node, so they are
 * kept by id and resolved on each use.
 */
#include "game/flow/reward_choice_overlay.h"

#include <algorithm>
#include <string>

#include "engine/core/deferred_calls.h"
#include "engine/core/input_event.h"
#include "engine/core/text_filler.h"
#include "engine/core/translation.h"
#include "engine/scene/stage.h"
#include "engine/time/wait.h"
#include "engine/ui/box_style.h"
#include "engine/ui/panel.h"
#include "game/board/hud/objectives_panel.h"
#include "game/flow/overlay_card_deck.h"
#include "game/flow/overlay_card_row.h"
#include "game/flow/start_roll_overlay.h"
#include "game/fx/screen/overlay_popup_motion.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/screens/widgets/item_detail_popover.h"
#include "game/screens/widgets/roll_slot.h"
#include "game/screens/widgets/screen_style.h"

namespace game {

namespace {

constexpr double CARD_GAP = 16.0;
constexpr double SLOTS_TOP = 380.0;
constexpr double DECK_TOP = 820.0;

}  // namespace

// Builds the row and both buttons in code. The accessors below find these nodes again by path, so
// the names given here and the paths there must change together.
RewardChoiceOverlay::RewardChoiceOverlay() : eng::Widget("RewardChoiceOverlay") {
    OverlayCardRow::Layout layout;
    layout.count = SLOT_COUNT;
    layout.card_width = CARD_WIDTH;
    layout.card_height = CARD_HEIGHT;
    layout.gap = CARD_GAP;
    layout.slots_top = SLOTS_TOP;
    layout.deck_top = DECK_TOP;
    layout.slot_prefix = "RewardSlot";
    eng::Widget* deck_slot = OverlayCardRow::build(*this, layout);
    // Skip is the quiet choice, Confirm the main one: cream and amber, as everywhere else.
    eng::Button* skip = ScreenStyle::make_button(*deck_slot, "SkipButton", eng::Rect(240, 190, 240, 80),
                                                 ScreenStyle::CREAM, ScreenStyle::INK);
    skip->set_text(skip_text());
    // Stays disabled until open() has finished dealing and spinning, so the reward cannot be
    // skipped halfway through the deal.
    skip->set_disabled(true);
    // Confirm takes the same rectangle as Skip, so only one of them may be visible at a time; it
    // starts hidden because nothing is selected yet.
    eng::Button* confirm_button = ScreenStyle::make_button(
        *deck_slot, "ConfirmButton", eng::Rect(240, 190, 240, 80), ScreenStyle::AMBER, ScreenStyle::INK);
    confirm_button->set_text(eng::Translation::instance().tr(CONFIRM_TEXT_KEY));
    confirm_button->set_disabled(true);
    confirm_button->hide();
}

RewardChoiceOverlay::~RewardChoiceOverlay() = default;

std::string RewardChoiceOverlay::skip_text() {
    // The translated pattern is content: it is filled by the safe filler, never used as a format.
    const std::string pattern = eng::Translation::instance().tr(SKIP_TEXT_KEY);
    return eng::fill_text(pattern, {static_cast<int64_t>(GameState::REWARD_SKIP_CASH)});
}

// The time until the last card has landed: its start delay plus one deal. Three cards give 2 *
// DEAL_STAGGER + DEAL_DURATION; the max keeps zero cards from giving a negative delay, leaving
// just DEAL_DURATION.
double RewardChoiceOverlay::deal_wait_seconds(int64_t card_count) {
    return static_cast<double>(std::max<int64_t>(card_count - 1, 0)) * DEAL_STAGGER + RollSlot::DEAL_DURATION;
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

RollSlot* RewardChoiceOverlay::slot(int index) const {
    return get_node_as<RollSlot>("Margin/VBox/Slots/RewardSlot" + std::to_string(index));
}

ItemDetailPopover* RewardChoiceOverlay::detail_popover() const {
    return eng::object_cast<ItemDetailPopover>(_item_detail_popover);
}

// Binding does not open the overlay. Before the node is ready it stores the context and leaves the
// connecting to on_ready(); afterwards it connects here, and `_connected` keeps a second bind from
// connecting the handlers twice.
void RewardChoiceOverlay::bind(std::shared_ptr<GameContext> run_context) {
    context = std::move(run_context);
    if (eng::Button* skip = skip_button()) {
        skip->set_text(skip_text());
    }
    if (is_ready()) {
        connect_controls();
    }
}

// An overlay that becomes ready without a context makes a debug one and opens itself, so it can
// run as a scene of its own. With a context it stays hidden until open() is started from outside.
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
    if (ItemDetailPopover* popover = detail_popover()) {
        // It lives beside the overlay, not under it, so it would outlast the overlay otherwise.
        popover->free_later();
    }
    _item_detail_popover = eng::ObjectId();
    // Gives the panel back when the overlay leaves the tree without having closed. After a normal
    // close this does nothing, because close_task() has already returned it.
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
        if (eng::Button* button = confirm_button()) {
            button->set_text(eng::Translation::instance().tr(CONFIRM_TEXT_KEY));
        }
    });
    if (eng::Button* skip = skip_button()) {
        skip->pressed.connect(id(), [this] { this->skip(); });
    }
    if (eng::Button* button = confirm_button()) {
        button->pressed.connect(id(), [this] { confirm(); });
    }
    for (int i = 0; i < SLOT_COUNT; ++i) {
        RollSlot* card = slot(i);
        if (card == nullptr) {
            continue;
        }
        card->selection_changed.connect(
            id(), [this](int index, bool selected) { on_selection_changed(index, selected); });
        card->detail_requested.connect(id(), [this](int index) { show_item_detail(index); });
        // The handler reads `context` when the signal fires, so a context bound after connecting
        // is the one whose bus is used.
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

// Must be called before open(), which borrows the panel as its first step. A null panel clears the
// id, and lending then does nothing.
void RewardChoiceOverlay::set_objectives_panel(ObjectivesPanel* panel) {
    _objectives_panel = panel != nullptr ? panel->id() : eng::ObjectId();
}

// Moves the panel beside the overlay, under the overlay's parent, and raises it. `_panel_lent`
// guards the saved home: a second call would otherwise record the borrowed place as the one to
// return to.
void RewardChoiceOverlay::lend_objectives_panel() {
    auto* panel = eng::object_cast<ObjectivesPanel>(_objectives_panel);
    if (panel == nullptr || _panel_lent) {
        return;
    }
    _panel_lent = true;
    // Parent, index and z-index are saved before the reparent and the z change below, which would
    // overwrite them.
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
    // Cleared before the lookups, so the loan counts as over even when the panel or its old parent
    // no longer exists.
    _panel_lent = false;
    auto* panel = eng::object_cast<ObjectivesPanel>(_objectives_panel);
    auto* home = eng::object_cast<eng::Node>(_objectives_home_parent);
    if (panel != nullptr && home != nullptr) {
        if (panel->get_parent() != home) {
            panel->reparent(home, true);
        }
        // The panel has to be a child of `home` again before it can be put back in order there. An
        // index below zero becomes 0, the first place.
        home->move_child(panel, std::max(_objectives_home_index, 0));
        panel->set_z_index(_objectives_home_z_index);
    }
    _objectives_home_parent = eng::ObjectId();
}

// Runs the whole entrance as one task: reset, roll, popup motion, deal, spin, then Skip. The waits
// are computed from the card count, not signalled by the cards, so they must match the delays
// passed to deal_in().
eng::Task RewardChoiceOverlay::open() {
    lend_objectives_panel();
    // The alpha goes to zero before show(), so the overlay is not seen at full strength before
    // play_enter() runs.
    eng::Color transparent = get_tint();
    transparent.a = 0.0f;
    set_tint(transparent);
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
        if (RollSlot* card = slot(i)) {
            card->index = i;
            card->prepare_for_deal();
        }
    }
    if (!context || !context->state) {
        co_return;
    }
    GameState& state = *context->state;
    // Results that already exist are kept, so opening again offers the same rewards instead of a
    // new roll.
    if (state.reward_roll_results.empty()) {
        state.roll_rewards();
    }
    hide_item_detail();
    co_await OverlayPopupMotion::play_enter(this);
    co_await eng::Wait::next_frame();
    const int64_t result_count = static_cast<int64_t>(state.reward_roll_results.size());
    eng::Vector2 deck_centre;
    if (auto* deck = get_node_as<eng::Widget>("Margin/VBox/DeckSlot/CardDeck")) {
        deck_centre = deck->get_global_rect().center();
    }
    for (int i = 0; i < SLOT_COUNT; ++i) {
        RollSlot* card = slot(i);
        if (card == nullptr) {
            continue;
        }
        if (i < result_count) {
            card->show();
            // Card 0 starts at once, card 1 after one DEAL_STAGGER, card 2 after two, which is the
            // series deal_wait_seconds() adds up.
            card->deal_in(deck_centre, static_cast<double>(i) * DEAL_STAGGER);
        } else {
            card->hide();
        }
    }
    // Bounded by both slots and results: spare slots were hidden above, and results beyond
    // SLOT_COUNT are not shown.
    const int64_t count = std::min<int64_t>(SLOT_COUNT, result_count);
    co_await eng::Wait::seconds(deal_wait_seconds(count));
    for (int i = 0; i < count; ++i) {
        if (RollSlot* card = slot(i)) {
            card->spin_to(state.reward_roll_results[static_cast<size_t>(i)], true);
        }
    }
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (RollSlot* card = slot(i)) {
            card->set_text_sizes(CARD_NAME_FONT_SIZE, CARD_DESCRIPTION_FONT_SIZE, CARD_NAME_MIN_FONT_SIZE);
        }
    }
    co_await eng::Wait::seconds(spin_wait_seconds(count));
    // The overlay may have started closing during the waits, and Skip must then stay disabled. If
    // a card is selected by now, Skip is enabled while hidden and is ready when the selection is
    // dropped.
    if (eng::Button* skip = skip_button(); skip != nullptr && !_closing) {
        skip->set_disabled(false);
    }
}

void RewardChoiceOverlay::on_selection_changed(int64_t index, bool selected) {
    if (selected) {
        // Set before the other cards are deselected. Going from card 0 to card 2, a deselect
        // report for 0 finds 2 here, so it neither clears the choice nor swaps the buttons back.
        _selected_index = index;
        for (int i = 0; i < SLOT_COUNT; ++i) {
            if (RollSlot* card = slot(i)) {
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
    // Only the current choice clears the selection; a late report from another card leaves it
    // alone.
    if (_selected_index == index) {
        _selected_index = -1;
    }
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (RollSlot* card = slot(i)) {
            card->set_z_index(0);
        }
    }
    if (_selected_index < 0) {
        if (eng::Button* button = confirm_button()) {
            button->hide();
            button->set_disabled(true);
        }
        if (eng::Button* skip = skip_button()) {
            // Shown without touching its disabled state, so a card dropped before the spin wait is
            // over does not enable Skip early.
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

// Shared end of confirm() and skip(). `_closing` is not reset, so a second press cannot start
// another exit or send a second event.
void RewardChoiceOverlay::close(bool picked) {
    if (_closing) {
        return;
    }
    _closing = true;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (RollSlot* card = slot(i)) {
            // Cards are disabled as well as the buttons because close_task() reads
            // `_selected_index` only after the exit motion has played.
            card->set_enabled(false);
        }
    }
    if (eng::Button* skip = skip_button()) {
        skip->set_disabled(true);
    }
    if (eng::Button* button = confirm_button()) {
        button->set_disabled(true);
    }
    hide_item_detail();
    start_task(close_task(picked));
}

eng::Task RewardChoiceOverlay::close_task(bool picked) {
    co_await OverlayPopupMotion::play_exit(this);
    return_objectives_panel();
    // The deferred call may run when the overlay is gone, so it captures copies and the id, not
    // `this`. The shared pointer keeps the run's context alive until the event is sent.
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
        // The event is sent even if the overlay no longer exists. The index goes only with a pick;
        // a skip carries none.
        if (picked) {
            run->bus->reward_picked.emit(index);
        } else {
            run->bus->reward_skipped.emit();
        }
    });
}

// The popover goes next to the overlay, or under the stage's root when the overlay has no parent.
// Null when there is neither.
eng::Node* RewardChoiceOverlay::popover_area() const {
    if (get_parent() != nullptr) {
        return get_parent();
    }
    eng::Stage* stage = get_stage();
    return stage != nullptr ? stage->get_root() : nullptr;
}

// The index must fit both the rolled results and the slots, otherwise nothing opens. The popover
// is created on first use and reused for other cards as long as its id still resolves.
void RewardChoiceOverlay::show_item_detail(int64_t index) {
    if (!context || !context->state || index < 0 ||
        index >= static_cast<int64_t>(context->state->reward_roll_results.size())) {
        return;
    }
    RollSlot* card = index < SLOT_COUNT ? slot(static_cast<int>(index)) : nullptr;
    if (card == nullptr) {
        return;
    }
    ItemDetailPopover* popover = detail_popover();
    if (popover == nullptr) {
        eng::Node* area = popover_area();
        if (area == nullptr) {
            return;
        }
        popover = area->make_child<ItemDetailPopover>();
        // Placed in screen coordinates, whatever moves the area it sits in.
        popover->set_top_level(true);
        // One above the borrowed objectives panel, so the details are drawn over it.
        popover->set_z_index(OBJECTIVES_PANEL_Z_INDEX + 1);
        _item_detail_popover = popover->id();
    }
    // Kept for input(), which needs to know which card the open popover belongs to.
    _detail_anchor_rect = card->get_global_rect();
    // The whole viewport is the limit unless the parent is a widget, whose rectangle then confines
    // the popover.
    eng::Rect bounds(eng::Vector2(), eng::Widget::viewport_size());
    if (auto* area = dynamic_cast<eng::Widget*>(get_parent())) {
        bounds = area->get_global_rect();
    }
    popover->show_for(context->state->reward_roll_results[static_cast<size_t>(index)], _detail_anchor_rect,
                      bounds, context->state->run_state.get());
}

void RewardChoiceOverlay::hide_item_detail() {
    if (ItemDetailPopover* popover = detail_popover()) {
        popover->hide_popover();
    }
}

// Closes the popover on a press outside it. A press inside it, or on the card it was opened from,
// leaves it open; without a visible popover the event is ignored.
void RewardChoiceOverlay::input(const eng::InputEvent& event) {
    ItemDetailPopover* popover = detail_popover();
    if (popover == nullptr || !popover->is_visible() || !event.is_pointer_press()) {
        return;
    }
    if (popover->contains_global_point(event.position) || _detail_anchor_rect.has_point(event.position)) {
        return;
    }
    popover->hide_popover();
}

}  // namespace game
