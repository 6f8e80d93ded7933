/*
 * Runs the tabbed editing screen, either as the shop or laid over the board, as _shop_mode says.
 * The widget tree is built in the constructor, and _bind_now connects it to a run once, when the
 * screen is ready and has a context; show_tab then picks a panel and fills it. During a drag,
 * input and update follow the pointer, and _finish_drop turns the release into a sale or a move,
 * announces a change on the bus and rebuilds the tab. Buying, refreshing the offers and leaving
 * are only requested on the bus, for the run flow to carry out.
 */
#include "game/screens/shop/edit_scene.h"

#include <cmath>
#include <numbers>

#include "engine/core/deferred_calls.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/core/text_filler.h"
#include "engine/core/translation.h"
#include "engine/core/variant.h"
#include "engine/scene/stage.h"
#include "engine/scene/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/hbox.h"
#include "engine/ui/label.h"
#include "engine/ui/margins.h"
#include "engine/ui/panel.h"
#include "engine/ui/vbox.h"
#include "engine/ui/widget_input_router.h"
#include "game/board/widgets/item_visual.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/shop_session.h"
#include "game/screens/button_press_feedback.h"
#include "game/screens/loadout/ball_edit_panel.h"
#include "game/screens/loadout/loadout_editor_controller.h"
#include "game/screens/loadout/peg_edit_panel.h"
#include "game/screens/loadout/relic_edit_panel.h"
#include "game/screens/shop/peg_layout_source.h"
#include "game/screens/shop/refresh_icon.h"
#include "game/screens/shop/sell_drop_zone.h"
#include "game/screens/shop/shop_panel.h"
#include "game/screens/shop/shop_safe_area.h"
#include "game/screens/shop/shop_scene.h"
#include "game/screens/shop/shop_screen_style.h"
#include "game/screens/widgets/item_detail_popover.h"

namespace game {

namespace {

using EditTab = GameState::EditTab;
using FlowState = GameState::FlowState;

constexpr const char* REPORTER = "EditScene";

// The index of a label is also the number its button passes to show_tab, which casts it to
// EditTab, so the order here has to follow the values of that enum.
constexpr std::array<const char*, EditScene::TAB_COUNT> TAB_LABEL_KEYS = {"Edit Balls", "Edit Pegs",
                                                                          "Edit Relics", "Shop"};

// Cuts the fraction off instead of rounding, so the text never promises money the player lacks:
// 12.9 shows as "$12".
std::string cash_text(double amount) {
    return eng::fill_text(eng::Translation::instance().tr("$%d"),
                          {eng::Variant(static_cast<int64_t>(std::trunc(amount)))});
}

}  // namespace

EditScene::EditScene(bool shop_mode) : eng::Widget("EditScene"), _shop_mode(shop_mode) {
    // Every child pointer is set from construction on, so a call such as set_external_done_locked
    // works before any context is bound.
    _build();
}

EditScene::~EditScene() = default;

void EditScene::_build() {
    place_at_preset(eng::AnchorPreset::FILL_PARENT);
    set_pointer_filter(eng::PointerFilter::PASS);

    // Over the board the backdrop dims the play screen and keeps its presses away from it; in the
    // shop it is the screen's own background.
    _backdrop = make_child<eng::Panel>("Backdrop");
    _backdrop->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    _backdrop->set_style(eng::BoxStyle::filled(_shop_mode ? eng::Color(0.10f, 0.07f, 0.13f, 1.0f)
                                                          : eng::Color(0.02f, 0.02f, 0.04f, 0.72f)));

    // Has no anchor preset, unlike its siblings: apply_safe_area_layout gives it its rect and has
    // to run again whenever the viewport changes.
    _main_panel = make_child<eng::Widget>("MainPanel");
    _main_panel->set_pointer_filter(eng::PointerFilter::PASS);
    auto* sheet = _main_panel->make_child<eng::Panel>("Sheet");
    sheet->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    sheet->set_style(ScreenStyle::card(ShopScreenStyle::TABLE, 28.0, 4.0));
    auto* margins = _main_panel->make_child<eng::Margins>("Margins");
    margins->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    margins->set_margin_all(16.0);
    auto* column = margins->make_child<eng::VBox>("Column");
    column->set_separation(12.0);

    auto* tabs = column->make_child<eng::HBox>("TabBar");
    tabs->set_separation(8.0);
    for (int i = 0; i < TAB_COUNT; ++i) {
        auto* button = tabs->make_child<eng::Button>("TabButton" + std::to_string(i));
        ShopScreenStyle::style_tab_button(*button, false);
        button->set_layout_horizontal(eng::LayoutPolicy::growing());
        button->set_min_size({0.0, 72.0});
        _tab_buttons[static_cast<size_t>(i)] = button;
    }

    auto* hint_bar = column->make_child<eng::Panel>("HintBar");
    eng::BoxStyle hint_style = eng::BoxStyle::filled(ShopScreenStyle::SECTION, 16.0);
    hint_style.set_content_margins(16.0, 6.0, 16.0, 6.0);
    hint_bar->set_style(hint_style);
    hint_bar->set_min_size({0.0, 76.0});
    auto* hint_row = hint_bar->make_child<eng::HBox>("HintRow");
    hint_row->set_separation(12.0);
    _hint = hint_row->make_child<eng::Label>("HintLabel");
    _hint->set_font_size(22);
    _hint->set_font_color(ShopScreenStyle::CREAM);
    _hint->set_autowrap_mode(eng::WrapMode::WORD);
    _hint->set_vertical_alignment(eng::VerticalAlignment::CENTER);
    _hint->set_layout_horizontal(eng::LayoutPolicy::growing());
    _hint->set_pointer_filter(eng::PointerFilter::IGNORE);

    auto* refresh_row = hint_row->make_child<eng::HBox>("RefreshSlot");
    refresh_row->set_separation(6.0);
    refresh_row->set_layout_vertical(eng::LayoutPolicy::fixed(eng::Fit::CENTER));
    // Kept as a whole row so that show_tab hides the button and its cost badge together.
    _refresh_slot = refresh_row;
    _refresh_button = refresh_row->make_child<eng::Button>("RefreshButton");
    ScreenStyle::style_button(*_refresh_button, ShopScreenStyle::AMBER, ShopScreenStyle::INK, 20);
    _refresh_button->set_min_size({60.0, 60.0});
    _refresh_icon = _refresh_button->make_child<RefreshIcon>();
    _refresh_icon->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    auto* badge = refresh_row->make_child<eng::Panel>("CostBadge");
    eng::BoxStyle badge_style = ScreenStyle::card(ShopScreenStyle::PAPER, 14.0, 2.0);
    badge_style.set_content_margins(10.0, 4.0, 10.0, 4.0);
    badge->set_style(badge_style);
    badge->set_layout_vertical(eng::LayoutPolicy::fixed(eng::Fit::CENTER));
    badge->set_pointer_filter(eng::PointerFilter::IGNORE);
    _refresh_cost = badge->make_child<eng::Label>("RefreshCostLabel");
    _refresh_cost->set_font_size(24);
    _refresh_cost->set_bold(true);
    _refresh_cost->set_font_color(ShopScreenStyle::INK);
    _refresh_cost->set_pointer_filter(eng::PointerFilter::IGNORE);

    _money = hint_row->make_child<eng::Label>("MoneyLabel");
    _money->set_font_size(36);
    _money->set_bold(true);
    _money->set_font_color(ShopScreenStyle::MONEY);
    _money->set_outline_size(3);
    _money->set_outline_color(ShopScreenStyle::INK);
    _money->set_vertical_alignment(eng::VerticalAlignment::CENTER);
    _money->set_horizontal_alignment(eng::HorizontalAlignment::RIGHT);
    // The minimum width keeps the hint beside it from being laid out anew each time a short amount
    // gains or loses a digit.
    _money->set_min_size({110.0, 0.0});
    _money->set_pointer_filter(eng::PointerFilter::IGNORE);

    _content = column->make_child<eng::Widget>("ContentArea");
    _content->set_layout_vertical(eng::LayoutPolicy::growing());
    _content->set_pointer_filter(eng::PointerFilter::PASS);
    _ball_panel = _content->make_child<BallEditPanel>();
    _peg_panel = _content->make_child<PegEditPanel>();
    _relic_panel = _content->make_child<RelicEditPanel>();
    _shop_panel = _content->add(std::make_unique<ShopPanel>(true));
    for (eng::Widget* panel :
         {static_cast<eng::Widget*>(_ball_panel), static_cast<eng::Widget*>(_peg_panel),
          static_cast<eng::Widget*>(_relic_panel), static_cast<eng::Widget*>(_shop_panel)}) {
        // The four panels share one area and start hidden; show_tab hides them all before it shows
        // one.
        panel->place_at_preset(eng::AnchorPreset::FILL_PARENT);
        panel->hide();
    }

    auto* bottom = column->make_child<eng::Widget>("BottomSlot");
    bottom->set_min_size({0.0, 100.0});
    bottom->set_pointer_filter(eng::PointerFilter::PASS);
    _done = bottom->make_child<eng::Button>("DoneButton");
    ScreenStyle::style_button(*_done, ShopScreenStyle::AMBER, ShopScreenStyle::INK, 38);
    _done->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    // Lies in the same slot as Done. _set_sell_mode shows one and hides the other, so a drag gets
    // its drop target without the layout moving.
    _sell_zone = bottom->make_child<SellDropZone>();
    _sell_zone->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    _sell_zone->hide();

    _peg_source = make_child<PegLayoutSource>();
    // A child of the screen rather than of a tab's panel, so it can follow the pointer anywhere,
    // down to the sell zone. It ignores the pointer because it sits right under it during a drag.
    _drag_preview = make_child<ItemVisual>();
    _drag_preview->set_pointer_filter(eng::PointerFilter::IGNORE);
    _drag_preview->hide();
    // The popover keeps its own layer, above the screen and the drag preview.
    _popover = make_child<ItemDetailPopover>();
    _popover->hide();
}

eng::Button* EditScene::tab_button(int tab) const {
    // A number outside the tabs gives null, which get_tab_center relies on for its fallback.
    return tab >= 0 && tab < TAB_COUNT ? _tab_buttons[static_cast<size_t>(tab)] : nullptr;
}

void EditScene::on_ready() {
    if (!_context) {
        // The shop wrapper binds its copy itself. A screen opened on its own waits to the end of
        // the frame for a binding (its opener may bind right after adding it) before it makes a
        // stand-alone run.
        if (dynamic_cast<ShopScene*>(get_parent()) != nullptr) {
            return;
        }
        _debug_context_pending = true;
        // The deferred call holds the id and not `this`, because the screen may be freed before
        // the call runs; the cast then gives null.
        const eng::ObjectId self = id();
        eng::DeferredCalls::push([self] {
            auto* scene = eng::object_cast<EditScene>(self);
            // The wait ends without a stand-alone run when the screen is gone, when bind has
            // cleared the flag in the meantime, or when the screen has left the stage.
            if (scene == nullptr || !scene->_debug_context_pending || !scene->is_in_stage()) {
                return;
            }
            scene->_debug_context_pending = false;
            if (!scene->_context) {
                scene->bind(GameContext::create_debug_default());
            }
        });
        return;
    }
    // The tab comes last: show_tab does nothing until _bind_now has set _bound and made the editor
    // controller.
    _bind_now();
    apply_safe_area_layout();
    show_tab(static_cast<int>(_context->state->last_edit_tab));
}

void EditScene::bind(const std::shared_ptr<GameContext>& context) {
    // The first complete context stays for the screen's whole life. A later complete one is
    // ignored without a word, and only a context lacking its state or bus is logged.
    if (_context || !context || !context->state || !context->bus) {
        if (!context || !context->state || !context->bus) {
            eng::Log::warning(REPORTER, "bind without a run context ignored");
        }
        return;
    }
    _context = context;
    // Makes a deferred call still waiting from on_ready do nothing.
    _debug_context_pending = false;
    // When the screen is not ready yet, on_ready finds the stored context and takes these same
    // steps.
    if (is_in_stage() && is_ready()) {
        // Waiting in the shop wrapper or bound late by its opener: do the start-up's work now.
        _bind_now();
        apply_safe_area_layout();
        show_tab(static_cast<int>(_context->state->last_edit_tab));
    }
}

void EditScene::_bind_now() {
    if (_bound || !_context) {
        return;
    }
    // Guards every connection below against being made twice; with two on the refresh button, one
    // press could ask for two paid refreshes.
    _bound = true;
    GameState& state = *_context->state;

    if (eng::Stage* stage = get_stage()) {
        stage->size_changed.connect(id(), [this] { apply_safe_area_layout(); });
    }

    _loadout_editor = std::make_unique<LoadoutEditorController>();
    // The controller is handed plain pointers taken at this moment. _context keeps the state
    // alive, but putting another run, database or loadout object into that state would not reach
    // the controller.
    _loadout_editor->setup(state.run_state.get(), state.database.get(), state.loadout.get(),
                           _peg_source->pegs_container(), _peg_panel, _ball_panel, _relic_panel, _sell_zone,
                           _drag_preview);
    // Details of owned items are shown with the refund (the last argument is true); those of shop
    // offers, below, without it.
    _loadout_editor->item_tapped.connect(id(), [this](std::shared_ptr<Item> item, eng::Rect anchor) {
        _toggle_item_detail(item, anchor, true);
    });

    for (int i = 0; i < TAB_COUNT; ++i) {
        _tab_buttons[static_cast<size_t>(i)]->pressed.connect(id(), [this, i] { show_tab(i); });
    }
    // A buy only sends the offer's index over the bus. This screen neither takes the money nor
    // marks the offer as sold.
    _shop_panel->listen_to_offers({id(),
                                   [this](int64_t index) {
                                       if (_context) {
                                           _context->bus->shop_offer_buy_requested.emit(index);
                                       }
                                   },
                                   [this](int, std::shared_ptr<Item> item, eng::Rect anchor) {
                                       _toggle_item_detail(item, anchor, false);
                                   }});
    _refresh_button->pressed.connect(id(), [this] { _on_refresh_pressed(); });
    _shop_panel->set_read_only(!_shop_mode);

    _done->pressed.connect(id(), [this] { _on_done_pressed(); });
    ButtonPressFeedback::attach(*_done, DONE_PRESS_SCALE, DONE_PRESS_DURATION);

    // The miniature board maps the slots to its own size, so a new size needs a new mapping.
    if (_peg_panel->board_area != nullptr) {
        _peg_panel->board_area->resized.connect(id(), [this] {
            // A rebuild during a drag would replace the tokens the drag is working with. Skipping
            // it loses nothing, as _finish_drop rebuilds the tab on release and show_tab fills the
            // peg panel when it opens.
            if (_is_panel_shown(_peg_panel) && _loadout_editor && !_loadout_editor->is_dragging()) {
                _loadout_editor->populate_peg_editor();
            }
        });
    }

    apply_safe_area_layout();
    eng::Translation::instance().locale_changed.connect(id(),
                                                        [this](const std::string&) { _refresh_texts(); });
    // The signal above tells only of later changes, so the first texts are set here.
    _refresh_texts();
}

void EditScene::_refresh_texts() {
    const eng::Translation& texts = eng::Translation::instance();
    for (int i = 0; i < TAB_COUNT; ++i) {
        _tab_buttons[static_cast<size_t>(i)]->set_text(texts.tr(TAB_LABEL_KEYS[static_cast<size_t>(i)]));
    }
    _sell_zone->set_texts(texts.tr("SELL"), texts.tr("HINT_DROP_TO_SELL"));
    _done->set_text(texts.tr("Done"));
    // Over the board nothing can be bought yet; before the run's first shop there is not even
    // a last shop to look at, and the list says so rather than stand empty.
    _shop_panel->set_empty_note(_shop_mode ? std::string() : texts.tr("SHOP_NO_OFFERS_YET"));
    // The hint and the money depend on the run, so they wait for a context, while the labels above
    // do not.
    if (_context) {
        _hint->set_text(texts.tr(_hint_key(get_current_edit_tab())));
        _refresh_money();
        if (get_current_edit_tab() == static_cast<int>(EditTab::SHOP)) {
            // The offers are handed over again so that their cards follow the new locale; false
            // keeps the player's scroll position.
            _read_shop(false);
        }
    }
}

void EditScene::apply_safe_area_layout() {
    eng::Stage* stage = get_stage();
    const eng::Vector2 viewport = stage != nullptr ? stage->get_visible_size() : eng::Widget::viewport_size();
    const eng::Rect safe = ShopSafeArea::current(stage);
    const eng::Rect panel = ShopSafeArea::fit_design_panel(safe, viewport, PANEL_MARGIN);
    // The fitted panel is in viewport coordinates and set_rect wants them relative to this screen.
    // A panel at (40, 90) with the screen itself at (0, 20) lands at (40, 70).
    const eng::Vector2 origin = get_global_position();
    _main_panel->set_rect(eng::Rect(panel.position - origin, panel.size));
}

// Returns a translation key, not a text, so callers must pass it through tr. A number that matches
// no case gets the balls hint, just as show_tab falls back to the ball panel.
const char* EditScene::_hint_key(int tab) const {
    switch (tab) {
        case static_cast<int>(EditTab::PEGS):
            return "HINT_DRAG_PEGS";
        case static_cast<int>(EditTab::RELICS):
            return "HINT_DRAG_RELICS";
        case static_cast<int>(EditTab::SHOP):
            // Over the board the cards cannot be bought, so the shop's own "tap to buy" would
            // send the player looking for a button that does nothing.
            return _shop_mode ? "HINT_SHOP" : "HINT_SHOP_LOOK_ONLY";
        default:
            return "HINT_DRAG_BALLS";
    }
}

int EditScene::get_current_edit_tab() const {
    // The open tab is kept in the game state, so a screen made later for the same run opens where
    // the last one stood. Before a context is bound the answer is Balls.
    return _context ? static_cast<int>(_context->state->last_edit_tab) : static_cast<int>(EditTab::BALLS);
}

bool EditScene::_is_panel_shown(const eng::Widget* panel) const {
    return panel != nullptr && panel->is_visible();
}

void EditScene::show_tab(int tab) {
    if (!_bound) {
        return;
    }
    // The lock holds for calls from code as well as for the buttons: with a lock on tab 1,
    // show_tab(2) changes nothing.
    if (_external_tab_lock >= 0 && tab != _external_tab_lock) {
        return;
    }
    GameState& state = *_context->state;
    // A tab change in the middle of a drag (another finger on a tab) ends the drag first, so no
    // token of the old tab is left floating.
    if (_loadout_editor->is_dragging()) {
        _loadout_editor->cancel_item_drag();
        _set_sell_mode(false);
    }
    // Stored before the panels are filled and the buttons restyled, because _refresh_tab_buttons
    // and other helpers read the open tab back from the state.
    state.last_edit_tab = static_cast<EditTab>(tab);
    _popover->hide_popover();

    _ball_panel->hide();
    _peg_panel->hide();
    _relic_panel->hide();
    _shop_panel->hide();
    _refresh_slot->set_visible(tab == static_cast<int>(EditTab::SHOP));

    _hint->set_text(eng::Translation::instance().tr(_hint_key(tab)));
    switch (tab) {
        case static_cast<int>(EditTab::PEGS):
            _peg_panel->show();
            _loadout_editor->populate_peg_editor();
            break;
        case static_cast<int>(EditTab::RELICS):
            _relic_panel->show();
            _loadout_editor->populate_relic_editor();
            break;
        case static_cast<int>(EditTab::SHOP):
            _shop_panel->show();
            // Opening the tab starts the list from its top, while re-reads of an open list pass
            // false.
            _read_shop(true);
            break;
        default:
            _ball_panel->show();
            _loadout_editor->populate_ball_editor();
            break;
    }
    _refresh_money();
    _refresh_tab_buttons();
    // Both modes share the tabs but count as different flow states, and the state is set anew on
    // each tab change.
    state.set_flow_state(_shop_mode ? FlowState::SHOP : FlowState::SHOP_EDIT);
}

void EditScene::refresh_current_tab() {
    if (!_bound) {
        return;
    }
    // The shop tab is re-read in place, which keeps its scroll position and an open popover. The
    // other tabs go through show_tab, which closes the popover and cancels a running drag.
    if (get_current_edit_tab() == static_cast<int>(EditTab::SHOP)) {
        _read_shop(false);
        _refresh_money();
        return;
    }
    show_tab(get_current_edit_tab());
}

// Needs a context, which callers make sure of before they come here. Copies the session's offers,
// costs and refresh state into the panel and changes nothing in the session.
void EditScene::_read_shop(bool reset_scroll) {
    GameState& state = *_context->state;
    ShopSession* shop = state.shop_session.get();
    // Before the run's first shop there is no session: the list is emptied and the refresh button
    // is disabled and dimmed.
    if (shop == nullptr) {
        _shop_panel->refresh_offers({}, {}, state.run_state->wallet_cash, {}, reset_scroll);
        _refresh_button->set_disabled(true);
        _refresh_button->set_tint(eng::Color(1.0f, 1.0f, 1.0f, REFRESH_DISABLED_ALPHA));
        return;
    }
    _shop_panel->refresh_offers(shop->offer_items, shop->offer_sold, state.run_state->wallet_cash,
                                shop->get_offer_costs(), reset_scroll);
    _shop_panel->refresh_actions(state.can_start_next_round(), shop->refresh_cost, shop->can_refresh());
    _refresh_cost->set_text(cash_text(shop->refresh_cost));
    // Over the board the last shop's offers are still listed, but the button stays disabled even
    // when the session itself would allow a refresh.
    const bool enabled = _shop_mode && shop->can_refresh();
    _refresh_button->set_disabled(!enabled);
    _refresh_button->set_tint(eng::Color(1.0f, 1.0f, 1.0f, enabled ? 1.0f : REFRESH_DISABLED_ALPHA));
}

void EditScene::_refresh_money() {
    // Without a context or a run the label reads "$0".
    const RunState* run = _context ? _context->state->run_state.get() : nullptr;
    _money->set_text(cash_text(run != nullptr ? run->wallet_cash : 0.0));
}

void EditScene::_refresh_tab_buttons() {
    const int current = get_current_edit_tab();
    for (int i = 0; i < TAB_COUNT; ++i) {
        eng::Button* button = _tab_buttons[static_cast<size_t>(i)];
        ShopScreenStyle::style_tab_button(*button, i == current);
        // With a lock on tab 1, button 1 stays enabled and the others are disabled, even though 1
        // is the open tab. With no lock and tab 1 open it is the other way round: only button 1 is
        // disabled.
        if (_external_tab_lock >= 0) {
            button->set_disabled(i != _external_tab_lock);
        } else {
            button->set_disabled(i == current);
        }
    }
}

void EditScene::_set_sell_mode(bool active) {
    _sell_mode_active = active;
    _done->set_visible(!active);
    _sell_zone->set_visible(active);
    // The hover is cleared on both entry and exit, so a drag never begins with the tint left by
    // the one before.
    _sell_hovered = false;
    _sell_zone->set_hovered_tint(false);
}

void EditScene::_set_sell_hovered(bool hovered) {
    _sell_hovered = hovered;
    _sell_zone->set_hovered_tint(hovered);
}

void EditScene::update(double /*delta*/) {
    if (!_bound || !is_visible_on_stage()) {
        return;
    }
    // The controller starts drags by itself, so its state is polled here each frame. A tab lock
    // keeps sell mode off: Done stays in view, and since the sell zone stays hidden, _finish_drop
    // cannot sell.
    const bool dragging = _loadout_editor->is_dragging() && _external_tab_lock < 0;
    if (dragging != _sell_mode_active) {
        _set_sell_mode(dragging);
    }
    if (dragging && _popover->is_visible()) {
        _popover->hide_popover();
    }
    if (_loadout_editor->is_dragging()) {
        // The mouse is read from the router each frame. For a touch drag the position comes from
        // the events that input receives, as the router's pointer may be another one.
        if (_loadout_editor->get_drag_pointer_index() == eng::MOUSE_POINTER_INDEX) {
            _pointer_position = eng::WidgetInputRouter::get_pointer_position();
        }
        _loadout_editor->update_drag_preview(_pointer_position);
    }
    if (_sell_mode_active) {
        // Tested after the position above is brought up to date; the tint is touched only when the
        // pointer crosses the zone's edge.
        const bool inside = _sell_zone->contains_global_point(_pointer_position);
        if (inside != _sell_hovered) {
            _set_sell_hovered(inside);
        }
    }
}

void EditScene::input(const eng::InputEvent& event) {
    if (!_bound || !is_visible_on_stage() || !event.is_pointer()) {
        return;
    }
    // The controller sees each pointer event before anything else is decided, and `dragging` is
    // read only after that.
    _loadout_editor->note_pointer_event(event);
    const bool dragging = _loadout_editor->is_dragging();
    // Only the dragging pointer moves the preview; before a drag any pointer may start one.
    if (!dragging || _loadout_editor->is_drag_motion(event) || _loadout_editor->is_drag_release(event)) {
        if (event.type != eng::InputEventType::MOUSE_WHEEL) {
            _pointer_position = event.position;
        }
    }

    // A press on the item whose details are open is left to _toggle_item_detail; closing the
    // popover here would let the tap that follows open it again.
    if (event.is_pointer_press() && _popover->is_visible() &&
        !_popover->contains_global_point(event.position) && !_detail_anchor_rect.has_point(event.position)) {
        _popover->hide_popover();
    }
    if (!dragging) {
        return;
    }
    if (_loadout_editor->is_drag_release(event)) {
        // Uses the position of the release itself, since the one stored by the last frame may lag
        // behind it.
        _finish_drop(event.position);
        return;
    }
    // Touch moves the preview at once, without waiting for the next update, which is where the
    // mouse is followed.
    if (event.type == eng::InputEventType::TOUCH_DRAG && _loadout_editor->is_drag_motion(event)) {
        _loadout_editor->update_drag_preview(event.position);
    }
}

// Refills the open tab's panel without the rest of show_tab, so the popover, the flow state and
// the tab buttons stay as they are.
void EditScene::_rebuild_tab(int tab) {
    switch (tab) {
        case static_cast<int>(EditTab::PEGS):
            _loadout_editor->populate_peg_editor();
            break;
        case static_cast<int>(EditTab::RELICS):
            _loadout_editor->populate_relic_editor();
            break;
        default:
            _loadout_editor->populate_ball_editor();
            break;
    }
}

void EditScene::_finish_drop(eng::Vector2 position) {
    // Read before any listener runs, so the matching drag is finished and the same tab is rebuilt
    // even if a listener changes the stored tab.
    const int tab = get_current_edit_tab();
    // Keep the context alive through the bus listeners, whatever they do to this screen.
    const std::shared_ptr<GameContext> context = _context;
    // The visibility test matters as much as the position: the zone covers the same area as Done,
    // and outside sell mode a release there has to count as an ordinary drop.
    if (_sell_zone->is_visible() && _sell_zone->contains_global_point(position)) {
        const std::shared_ptr<Item> item = _loadout_editor->finish_sell_drag(position);
        _set_sell_mode(false);
        // The game state refuses what may not go (the run's only ball, a peg that must stay);
        // then nothing is paid and the rebuild below puts the token back where it was.
        if (item != nullptr && context->state->sell_item(item)) {
            context->bus->loadout_changed.emit();
            _refresh_money();
        }
        _rebuild_tab(tab);
        return;
    }
    // Brings Done back right away instead of waiting for update to notice that the drag is over.
    _set_sell_mode(false);
    bool changed = false;
    switch (tab) {
        case static_cast<int>(EditTab::PEGS):
            changed = _loadout_editor->finish_peg_drag(position);
            break;
        case static_cast<int>(EditTab::RELICS):
            changed = _loadout_editor->finish_relic_drag(position);
            break;
        default:
            changed = _loadout_editor->finish_ball_drag(position);
            break;
    }
    // Only a real change is announced. The rebuild below runs either way, so a token dropped where
    // it cannot go returns to its place.
    if (changed) {
        context->bus->loadout_changed.emit();
    }
    _rebuild_tab(tab);
}

void EditScene::_on_refresh_pressed() {
    if (!_bound || !_shop_mode) {
        return;
    }
    const std::shared_ptr<GameContext> context = _context;
    ShopSession* shop = context->state->shop_session.get();
    // Checked before the spin, so a refresh that cannot happen gives no sign of one.
    if (shop == nullptr || !shop->can_refresh()) {
        return;
    }
    _spin_refresh_button();
    // The flow pays, rolls, saves and redraws this screen before the emit returns.
    context->bus->shop_refresh_requested.emit();
    // New offers are shown from the top of the list, and the pop starts only after the panel holds
    // them.
    _read_shop(true);
    _refresh_money();
    _shop_panel->play_refresh_pop();
}

void EditScene::_spin_refresh_button() {
    // An earlier spin is stopped first; two tweens would write the same rotation and make the
    // button jitter when it is pressed quickly.
    if (_refresh_spin) {
        _refresh_spin->kill();
        _refresh_spin.reset();
    }
    if (!_refresh_button->is_in_stage()) {
        return;
    }
    // Turns the button around its middle: at 60 by 60 the pivot is (30, 30). It is set on each
    // spin because the layout may have resized the button.
    _refresh_button->set_pivot_offset(_refresh_button->get_size() * 0.5);
    _refresh_button->set_rotation(0.0);
    // The callbacks look the button up by id, so a tween step that comes after the button is freed
    // does nothing.
    const eng::ObjectId button_id = _refresh_button->id();
    _refresh_spin = _refresh_button->create_tween();
    _refresh_spin->set_curve(eng::EaseCurve::CUBIC).set_ease_direction(eng::EaseDirection::OUT);
    _refresh_spin->tween_method(
        [button_id](double value) {
            if (auto* button = eng::object_cast<eng::Widget>(button_id)) {
                button->set_rotation(value);
            }
        },
        0.0, 2.0 * std::numbers::pi, REFRESH_SPIN_DURATION);
    // A full turn ends at 2 pi, which looks like 0 but is not; the reset leaves the button with a
    // plain zero rotation.
    _refresh_spin->tween_call([button_id] {
        if (auto* button = eng::object_cast<eng::Widget>(button_id)) {
            button->set_rotation(0.0);
        }
    });
}

void EditScene::_on_done_pressed() {
    // The lock is checked here as well as on the button, so a press signal that still arrives asks
    // for nothing.
    if (!_bound || _external_done_locked) {
        return;
    }
    // The listeners may free this screen (the play screen closes its editor): emit last.
    const std::shared_ptr<GameContext> context = _context;
    if (_shop_mode) {
        context->bus->shop_next_requested.emit();
    } else {
        context->bus->edit_done_requested.emit();
    }
}

void EditScene::_toggle_item_detail(const std::shared_ptr<Item>& item, const eng::Rect& anchor,
                                    bool show_refund) {
    // Stored on every path, as input uses this rect to tell a press on the item from one outside
    // it.
    _detail_anchor_rect = anchor;
    if (_popover->is_visible() && item != nullptr && _popover->item == item) {
        _popover->hide_popover();
        return;
    }
    _popover->show_for(item, anchor, _main_panel->get_global_rect(),
                       _context ? _context->state->run_state.get() : nullptr, show_refund);
}

void EditScene::set_external_tab_lock(int tab) {
    // Any negative number lifts the lock and is kept as -1. The new lock is set before show_tab is
    // called, whose check would otherwise still hold the old one: going from 1 to 2, it would turn
    // tab 2 away.
    _external_tab_lock = tab < 0 ? -1 : tab;
    if (_external_tab_lock >= 0) {
        show_tab(_external_tab_lock);
    } else {
        // Lifting the lock leaves the open tab as it is and only enables the other buttons again.
        _refresh_tab_buttons();
    }
}

void EditScene::set_external_done_locked(bool locked) {
    _external_done_locked = locked;
    _done->set_disabled(locked);
}

eng::Vector2 EditScene::get_tab_center(int tab) const {
    const eng::Button* button = tab_button(tab);
    // A number outside the tabs falls back to the Balls button, so the caller gets a usable point
    // in every case. A button at (20, 40) sized 200 by 72 gives (120, 76).
    if (button == nullptr) {
        button = _tab_buttons[static_cast<size_t>(EditTab::BALLS)];
    }
    const eng::Rect rect = button->get_global_rect();
    return rect.position + rect.size * 0.5;
}

std::vector<eng::Vector2> EditScene::get_peg_drag_hint_points() const {
    return _peg_panel->get_hint_drag_points();
}

std::vector<eng::Vector2> EditScene::get_ball_drag_hint_points() const {
    return _ball_panel->get_hint_drag_points();
}

eng::Vector2 EditScene::get_done_center() const {
    const eng::Rect rect = _done->get_global_rect();
    return rect.position + rect.size * 0.5;
}

}  // namespace game
