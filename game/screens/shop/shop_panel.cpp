/*
 * Builds the shop's widget tree, fills its offer cards and turns finger drags into scrolling. The
 * constructor makes the same tree for both forms, and `on_ready` then strips it to the list when
 * embedded or sizes it to the safe area when standalone. Data comes in through `refresh_offers`
 * and `refresh_actions`, and presses go out through `refresh_pressed`, the buttons and the offer
 * listener. Cards are reused from one refresh to the next, and the read-only flag is applied again
 * at each refresh. Drag state lives from press to release and holds purchases back while a scroll
 * is under way.
 */
#include "game/screens/shop/shop_panel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/deferred_calls.h"
#include "engine/core/input_event.h"
#include "engine/core/text_filler.h"
#include "engine/core/translation.h"
#include "engine/core/variant.h"
#include "engine/scene/stage.h"
#include "engine/scene/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/hbox.h"
#include "engine/ui/label.h"
#include "engine/ui/margins.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/vbox.h"
#include "game/screens/button_press_feedback.h"
#include "game/screens/shop/refresh_icon.h"
#include "game/screens/shop/shop_safe_area.h"
#include "game/screens/shop/shop_screen_style.h"
#include "game/screens/widgets/shop_offer_button.h"

namespace game {

namespace {

// Drops the fraction toward zero, so 12.9 fills the pattern as 12. The pattern itself is
// translated, which lets a language place the currency sign elsewhere.
std::string cash_text(double amount) {
    return eng::fill_text(eng::Translation::instance().tr("$%d"),
                          {eng::Variant(static_cast<int64_t>(std::trunc(amount)))});
}

// The label ignores the pointer, so a press on its text can reach the control beneath, such as the
// refresh card's button.
eng::Label* make_label(eng::Widget& parent, const char* name, int size, eng::Color color, bool bold = true) {
    auto* label = parent.make_child<eng::Label>(name);
    label->set_font_size(size);
    label->set_bold(bold);
    label->set_font_color(color);
    label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    label->set_pointer_filter(eng::PointerFilter::IGNORE);
    return label;
}

}  // namespace

ShopPanel::ShopPanel(bool embedded) : eng::Widget("ShopPanel"), _embedded(embedded) {
    place_at_preset(eng::AnchorPreset::FILL_PARENT);
    set_pointer_filter(eng::PointerFilter::PASS);

    _card_root = make_child<eng::Widget>("Card");
    _card_root->set_pointer_filter(eng::PointerFilter::PASS);
    _card_root->place_at_preset(eng::AnchorPreset::FILL_PARENT);

    _background = _card_root->make_child<eng::Panel>("Background");
    _background->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    _background->set_style(ScreenStyle::card(ShopScreenStyle::TABLE, 28.0, 4.0));

    _margins = _card_root->make_child<eng::Margins>("Margins");
    _margins->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    // Standalone keeps this border inside the card; `on_ready` sets it to zero when embedded.
    _margins->set_margin_all(BLEED);

    _column = _margins->make_child<eng::VBox>("Column");
    _column->set_separation(16.0);

    _title = make_label(*_column, "TitleLabel", 52, ShopScreenStyle::PAPER);

    _header_row = _column->make_child<eng::HBox>("HeaderRow");
    _header_row->set_separation(16.0);
    auto* cash_card = _header_row->make_child<eng::Panel>("CashCard");
    cash_card->set_style(ScreenStyle::card(ShopScreenStyle::PAPER, 18.0));
    cash_card->set_layout_horizontal(eng::LayoutPolicy::growing());
    cash_card->set_min_size({0.0, 110.0});
    auto* cash_column = cash_card->make_child<eng::VBox>("CashColumn");
    cash_column->set_alignment(eng::BoxContainer::Alignment::CENTER);
    cash_column->set_pointer_filter(eng::PointerFilter::IGNORE);
    _cash_title = make_label(*cash_column, "CashTitle", 24, ShopScreenStyle::INK);
    _money = make_label(*cash_column, "MoneyLabel", 40, ShopScreenStyle::INK);

    _refresh_card = _header_row->make_child<eng::Panel>("RefreshCard");
    _refresh_card->set_style(ScreenStyle::card(ShopScreenStyle::AMBER, 18.0));
    _refresh_card->set_layout_horizontal(eng::LayoutPolicy::growing());
    _refresh_card->set_min_size({0.0, 110.0});
    // The whole card is the button; the glyph and texts on it let the pointer through.
    _refresh_button = _refresh_card->make_child<eng::Button>("RefreshButton");
    // Each of the four states gets the same fully transparent fill, so the amber card shows
    // through whatever the button's state.
    const eng::BoxStyle clear = eng::BoxStyle::filled(eng::Color(1.0f, 1.0f, 1.0f, 0.0f));
    for (auto state : {eng::Button::State::NORMAL, eng::Button::State::HOVER, eng::Button::State::PRESSED,
                       eng::Button::State::DISABLED}) {
        _refresh_button->set_style(state, clear);
    }
    auto* refresh_row = _refresh_card->make_child<eng::HBox>("RefreshRow");
    refresh_row->set_alignment(eng::BoxContainer::Alignment::CENTER);
    refresh_row->set_pointer_filter(eng::PointerFilter::IGNORE);
    _refresh_icon = refresh_row->make_child<RefreshIcon>();
    _refresh_icon->set_min_size({56.0, 56.0});
    _refresh_icon->set_layout_vertical(eng::LayoutPolicy::fixed(eng::Fit::CENTER));
    auto* refresh_texts = refresh_row->make_child<eng::VBox>("RefreshTexts");
    refresh_texts->set_alignment(eng::BoxContainer::Alignment::CENTER);
    refresh_texts->set_pointer_filter(eng::PointerFilter::IGNORE);
    _refresh_title = make_label(*refresh_texts, "RefreshTitle", 24, ShopScreenStyle::INK);
    _refresh_cost = make_label(*refresh_texts, "RefreshCostLabel", 34, ShopScreenStyle::INK);

    _scroll = _column->make_child<eng::ScrollView>("OffersScroll");
    // The list takes the height the fixed rows leave, so it is the part that shrinks and scrolls
    // when the card is capped.
    _scroll->set_layout_vertical(eng::LayoutPolicy::growing());
    _scroll->set_horizontal_mode(eng::ScrollView::ScrollMode::DISABLED);
    // The panel scrolls the list itself (see `input`), so that it can hold purchases back.
    _scroll->set_drag_scroll_enabled(false);
    _grid = _scroll->make_child<eng::Grid>("OffersGrid");
    _grid->set_columns(GRID_COLUMNS);
    _grid->set_h_separation(14.0);
    _grid->set_v_separation(14.0);
    _grid->set_layout_horizontal(eng::LayoutPolicy::growing());

    _actions_row = _column->make_child<eng::HBox>("ActionsRow");
    _actions_row->set_separation(16.0);
    _bag = _actions_row->make_child<eng::Button>("BagButton");
    ScreenStyle::style_button(*_bag, ShopScreenStyle::CREAM, ShopScreenStyle::INK, 32);
    _bag->set_layout_horizontal(eng::LayoutPolicy::growing());
    _bag->set_min_size({0.0, 92.0});
    _next = _actions_row->make_child<eng::Button>("NextButton");
    ScreenStyle::style_button(*_next, ShopScreenStyle::AMBER, ShopScreenStyle::INK, 32);
    _next->set_layout_horizontal(eng::LayoutPolicy::growing());
    _next->set_min_size({0.0, 92.0});

    // Over the list's place, in the middle of it: the list is the panel's only content embedded.
    _empty_note = make_label(*_card_root, "EmptyNote", 28, ShopScreenStyle::CREAM, false);
    _empty_note->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    // The note hangs on the card root, not in the column, so it takes no room from the rows.
    // Insets of 48 on both sides leave 576 of a 672 wide card for the text to wrap in.
    _empty_note->set_offset(eng::Side::LEFT, 48.0);
    _empty_note->set_offset(eng::Side::RIGHT, -48.0);
    _empty_note->set_autowrap_mode(eng::WrapMode::WORD);
    _empty_note->set_vertical_alignment(eng::VerticalAlignment::CENTER);
    _empty_note->hide();

    // Six cards in two columns make three rows ready in advance; `refresh_offers` adds more or
    // hides the spare ones.
    for (int i = 0; i < INITIAL_CARD_COUNT; ++i) {
        _add_card();
    }
}

ShopPanel::~ShopPanel() = default;

ShopOfferButton* ShopPanel::_add_card() {
    auto* card = _grid->make_child<ShopOfferButton>();
    card->set_layout_horizontal(eng::LayoutPolicy::growing());
    // Taken before the push, so the index equals the card's place in `_cards`. Cards are hidden
    // but not removed, which keeps that match for the panel's life.
    card->index = static_cast<int>(_cards.size());
    _connect_card(*card);
    _cards.push_back(card);
    return card;
}

void ShopPanel::listen_to_offers(OfferListener listener) {
    _offer_listener = std::move(listener);
    // The constructor's cards exist before a listener can be set, so they are connected here;
    // cards made later get theirs in `_add_card`.
    for (ShopOfferButton* card : _cards) {
        _connect_card(*card);
    }
}

void ShopPanel::_connect_card(ShopOfferButton& card) {
    // Without a living receiver there is nobody to bind the signals to, as is the case for cards
    // made before `listen_to_offers`.
    if (!eng::is_alive(_offer_listener.receiver)) {
        return;
    }
    if (_offer_listener.picked) {
        card.picked.connect(_offer_listener.receiver, _offer_listener.picked);
    }
    if (_offer_listener.detail_requested) {
        card.detail_requested.connect(_offer_listener.receiver, _offer_listener.detail_requested);
    }
}

ShopOfferButton* ShopPanel::get_card(int index) const {
    return index >= 0 && index < get_card_count() ? _cards[static_cast<size_t>(index)] : nullptr;
}

void ShopPanel::on_ready() {
    // Widens a thin bar to at least 18 so a finger can hold it; a bar that is already wider keeps
    // its width.
    _scroll->set_bar_width(std::max(SCROLL_BAR_TOUCH_WIDTH, _scroll->get_bar_width()));

    ButtonPressFeedback::attach(*_bag);
    ButtonPressFeedback::attach(*_next);
    // The press animation scales around the card's middle, and the row may stretch the card at any
    // layout, so the pivot has to follow its size. It is also set once directly, for a size given
    // before this connection.
    _refresh_card->resized.connect(
        id(), [this] { _refresh_card->set_pivot_offset(_refresh_card->get_size() * 0.5); });
    _refresh_card->set_pivot_offset(_refresh_card->get_size() * 0.5);
    _refresh_button->button_down.connect(
        id(), [this] { _scale_refresh_card(REFRESH_PRESS_SCALE, REFRESH_PRESS_DURATION, false); });
    _refresh_button->button_up.connect(id(),
                                       [this] { _scale_refresh_card(1.0, REFRESH_RELEASE_DURATION, true); });
    // The signal goes first: a listener that refills the offers at once has the new cards in place
    // before the icon spins and the grid pops.
    _refresh_button->pressed.connect(id(), [this] {
        refresh_pressed.emit();
        _spin_icon();
        play_refresh_pop();
    });

    // Embedded, the owner decides the panel's size, so the rows around the list go away and no
    // layout signals are connected.
    if (_embedded) {
        _background->hide();
        _title->hide();
        _header_row->hide();
        _actions_row->hide();
        _margins->set_margin_all(0.0);
    } else if (eng::Stage* stage = get_stage()) {
        stage->size_changed.connect(id(), [this] { _layout_standalone(); });
        // Cards learn their height once their texts have wrapped; the card follows.
        _grid->minimum_size_changed.connect(id(), [this] { _layout_standalone(); });
        _layout_standalone();
    }
    eng::Translation::instance().locale_changed.connect(id(),
                                                        [this](const std::string&) { _refresh_texts(); });
    // The captions have no text until this first call; later calls come from locale changes.
    _refresh_texts();
}

void ShopPanel::on_exit_tree() {
    eng::Widget::on_exit_tree();
    // A scroll cut short by leaving the tree never sees its release: give the cards back.
    if (_drag_active) {
        _set_cards_suppressed(false);
    }
    // Forgetting the press as well makes `input` ignore late motion from that pointer should the
    // panel enter the tree again.
    _drag_pressed = false;
    _drag_active = false;
}

// Covers the panel's fixed captions only. Amounts and the "Sold" and "Free" texts are translated
// when `refresh_offers` or `refresh_actions` writes them.
void ShopPanel::_refresh_texts() {
    const eng::Translation& texts = eng::Translation::instance();
    _title->set_text(texts.tr("SHOP"));
    _cash_title->set_text(texts.tr("CASH"));
    _refresh_title->set_text(texts.tr("REFRESH"));
    _bag->set_text(texts.tr("BAG"));
    _next->set_text(texts.tr("NEXT_ROUND"));
}

void ShopPanel::_layout_standalone() {
    if (_embedded) {
        return;
    }
    const eng::Rect safe = ShopSafeArea::current(get_stage());
    // At most the design width, less on narrow screens. A safe area 720 wide gives min(672, 720 -
    // 48) = 672, centred with 24 on each side; one 600 wide gives 552.
    const double width = std::min(DESIGN_WIDTH, safe.size.x - 2.0 * BLEED);
    // The content's own height: the fixed rows plus every card of the list.
    const double content = _column->get_required_min_size().y + _grid->get_required_min_size().y +
                           _margins->get_margin(eng::Side::TOP) + _margins->get_margin(eng::Side::BOTTOM);
    // A short list gives a short card. In a safe area 1280 high, content of 1500 is capped at 1232
    // and the list scrolls the rest.
    const double height = std::min(content, safe.size.y - 2.0 * BLEED);
    // The safe area is in screen coordinates while the card's rectangle is relative to this panel,
    // so the panel's own position is subtracted below.
    const eng::Vector2 origin = get_global_position();
    // Replaces the constructor's fill anchors, so that the card holds the rectangle given next
    // rather than following the panel's size.
    _card_root->set_anchor_preset(eng::AnchorPreset::TOP_LEFT);
    _card_root->set_rect(eng::Rect(safe.position.x - origin.x + (safe.size.x - width) * 0.5,
                                   safe.position.y - origin.y + (safe.size.y - height) * 0.5, width, height));
}

// Turning it on acts at once. Turning it off just clears the flag: the refresh button, for one,
// stays disabled until `refresh_actions` sets it again.
void ShopPanel::set_read_only(bool value) {
    _read_only = value;
    if (_read_only) {
        _refresh_button->set_disabled(true);
        for (ShopOfferButton* card : _cards) {
            // Hidden cards can be passed over, because `refresh_offers` applies the flag to a card
            // when it shows it.
            if (card->is_visible()) {
                card->set_purchasable(false);
            }
        }
    }
}

// The three lists are matched by index, and `items` decides how many cards are seen. Card states
// are rewritten in full, so a reused card keeps nothing of its former offer's price or sold mark.
void ShopPanel::refresh_offers(const std::vector<std::shared_ptr<Item>>& items,
                               const std::vector<bool>& sold_items, double wallet_cash,
                               const std::vector<double>& costs, bool reset_scroll) {
    const eng::Translation& texts = eng::Translation::instance();
    _money->set_text(cash_text(wallet_cash));
    while (get_card_count() < static_cast<int>(items.size())) {
        _add_card();
    }
    if (reset_scroll) {
        _scroll->set_scroll_vertical(0.0);
    }
    // Runs over the cards, not the items, to reach the spare ones: with 8 cards and 5 items, cards
    // 5 to 7 are hidden.
    for (int i = 0; i < get_card_count(); ++i) {
        ShopOfferButton* card = _cards[static_cast<size_t>(i)];
        const size_t at = static_cast<size_t>(i);
        if (at >= items.size()) {
            card->hide();
            continue;
        }
        card->show();
        card->set_item(items[at]);
        const bool sold = at < sold_items.size() && sold_items[at];
        const double cost = at < costs.size() ? costs[at] : 0.0;
        // Sold is tested before the price, so a sold offer that cost nothing reads "Sold" and not
        // "Free".
        if (sold) {
            card->set_cost_text(texts.tr("Sold"));
            card->set_buy_state(static_cast<int>(ShopOfferButton::BuyState::SOLD));
        } else if (std::abs(cost) < 0.5) {
            // A price that shows as $0 is free: say so rather than print a zero.
            card->set_cost_text(texts.tr("Free"));
            card->set_buy_state(static_cast<int>(ShopOfferButton::BuyState::AFFORDABLE));
        } else {
            card->set_cost_text(cash_text(cost));
            // Having exactly the price is enough: 30 in the wallet buys an offer at 30.
            const bool affordable = wallet_cash >= cost;
            card->set_buy_state(static_cast<int>(affordable ? ShopOfferButton::BuyState::AFFORDABLE
                                                            : ShopOfferButton::BuyState::UNAFFORDABLE));
        }
        // Comes after the buy state so that read-only has the last word, even on an affordable
        // offer.
        if (_read_only) {
            card->set_purchasable(false);
        }
    }
    // Counts offers, not cards, and must be set before the note is refreshed, which depends on it.
    _shown_offers = static_cast<int>(items.size());
    _refresh_empty_note();
    // Off the stage there is no safe area to measure; `on_ready` does the first layout.
    if (!_embedded && is_in_stage()) {
        _layout_standalone();
    }
}

void ShopPanel::set_empty_note(const std::string& text) {
    _empty_note->set_text(text);
    _refresh_empty_note();
}

void ShopPanel::_refresh_empty_note() {
    // Both the offer count and the text lead here when they change, so the owner may set them in
    // either order.
    _empty_note->set_visible(_shown_offers == 0 && !_empty_note->get_text().empty());
}

void ShopPanel::refresh_actions(bool can_start_next_round, double refresh_cost, bool can_refresh) {
    _refresh_cost->set_text(cash_text(refresh_cost));
    _refresh_cost->set_tint(eng::Color(1.0f, 1.0f, 1.0f, can_refresh ? 1.0f : COST_DIM_ALPHA));
    // Read-only wins over an affordable refresh. The next button below does not depend on it.
    _refresh_button->set_disabled(!can_refresh || _read_only);
    _next->set_disabled(!can_start_next_round);
}

void ShopPanel::play_refresh_pop() {
    // A quick second press would otherwise leave two tweens writing the same scale and opacity.
    if (_pop_tween) {
        _pop_tween->kill();
        _pop_tween.reset();
    }
    if (!_grid->is_in_stage()) {
        return;
    }
    // With the pivot at the top middle the first row stays in place and the shrink shows below: a
    // grid 1000 high ends 30 higher at 0.97.
    _grid->set_pivot_offset(eng::Vector2(_grid->get_size().x * 0.5, 0.0));
    _grid->set_scale({POP_SCALE, POP_SCALE});
    eng::Color faded = _grid->get_tint();
    faded.a = POP_ALPHA;
    _grid->set_tint(faded);
    // The callback keeps the id and looks the grid up at each step, so it does nothing once the
    // grid is gone.
    const eng::ObjectId grid_id = _grid->id();
    _pop_tween = _grid->create_tween();
    // Scale and opacity run side by side and end together after the same duration.
    _pop_tween->set_parallel(true);
    _pop_tween->set_curve(eng::EaseCurve::CUBIC).set_ease_direction(eng::EaseDirection::OUT);
    _pop_tween->tween_method(
        [grid_id](eng::Vector2 value) {
            if (auto* grid = eng::object_cast<eng::Widget>(grid_id)) {
                grid->set_scale(value);
            }
        },
        eng::Vector2(POP_SCALE, POP_SCALE), eng::Vector2(1.0, 1.0), POP_DURATION);
    _pop_tween->tween_tint_alpha(_grid, 1.0, POP_DURATION);
}

void ShopPanel::_spin_icon() {
    if (_spin_tween) {
        _spin_tween->kill();
        _spin_tween.reset();
    }
    if (!_refresh_icon->is_in_stage()) {
        return;
    }
    // A killed spin may have stopped part-way; starting from zero makes each press a full turn.
    _refresh_icon->set_rotation(0.0);
    const eng::ObjectId icon_id = _refresh_icon->id();
    _spin_tween = _refresh_icon->create_tween();
    _spin_tween->set_curve(eng::EaseCurve::CUBIC).set_ease_direction(eng::EaseDirection::OUT);
    _spin_tween->tween_method(
        [icon_id](double value) {
            if (auto* icon = eng::object_cast<eng::Widget>(icon_id)) {
                icon->set_rotation(value);
            }
        },
        0.0, 2.0 * std::numbers::pi, REFRESH_SPIN_DURATION);
    // A full turn looks the same as no turn, so going back to zero is not seen and leaves a plain
    // angle behind.
    _spin_tween->tween_call([icon_id] {
        if (auto* icon = eng::object_cast<eng::Widget>(icon_id)) {
            icon->set_rotation(0.0);
        }
    });
}

void ShopPanel::_scale_refresh_card(double to, double duration, bool back_curve) {
    if (_press_tween) {
        _press_tween->kill();
        _press_tween.reset();
    }
    if (!_refresh_card->is_in_stage()) {
        return;
    }
    const eng::ObjectId card_id = _refresh_card->id();
    _press_tween = _refresh_card->create_tween();
    // Release uses the back curve, which overshoots full size slightly before settling; the press
    // eases in without it.
    _press_tween->set_curve(back_curve ? eng::EaseCurve::BACK : eng::EaseCurve::QUAD)
        .set_ease_direction(eng::EaseDirection::OUT);
    // Starts from the scale the card has now. A release while the card is still shrinking, say at
    // 0.96, goes on from there without a jump.
    _press_tween->tween_method(
        [card_id](eng::Vector2 value) {
            if (auto* card = eng::object_cast<eng::Widget>(card_id)) {
                card->set_scale(value);
            }
        },
        _refresh_card->get_scale(), eng::Vector2(to, to), duration);
}

void ShopPanel::_set_cards_suppressed(bool suppressed) {
    for (ShopOfferButton* card : _cards) {
        card->suppress_purchase_for_scroll(suppressed);
    }
}

// Follows one pointer from press to release. A press is only noted, movement past the threshold
// turns it into a scroll, and a release ends it. Events are marked as handled only once a scroll
// is active, so a plain tap still gets through to the cards.
void ShopPanel::input(const eng::InputEvent& event) {
    if (!is_visible_on_stage()) {
        return;
    }
    if (event.is_pointer_press()) {
        const eng::Vector2 local = _scroll->to_local(event.position);
        const bool in_list = _scroll->get_global_rect().has_point(event.position);
        // The bar's rectangle is in the scroll view's own coordinates, hence the converted point;
        // the line above compares in screen coordinates.
        const bool on_bar = _scroll->get_bar_rect(true).has_point(local);
        // A press on the bar is not tracked here, so dragging the bar does not also drag the list.
        if (in_list && !on_bar) {
            _drag_pressed = true;
            _drag_active = false;
            _drag_pointer = event.index;
            _drag_start = event.position;
            _drag_last = event.position;
        }
        return;
    }
    if (!_drag_pressed || event.index != _drag_pointer) {
        return;
    }
    if (event.is_pointer_motion()) {
        if (!_drag_active) {
            // Only vertical travel since the press counts. Pressed at 500, a finger at 508 is
            // still a tap and at 512 a scroll.
            if (std::abs(event.position.y - _drag_start.y) < DRAG_SCROLL_THRESHOLD) {
                return;
            }
            _drag_active = true;
            _set_cards_suppressed(true);
            // The press under the finger is a scroll now: no button keeps looking pressed.
            for (ShopOfferButton* card : _cards) {
                card->buy_button()->on_pointer_cancelled(event.index);
            }
        }
        // `_drag_last` stays at the press point below the threshold, so the first step covers the
        // whole distance, 12 in that example, and the list catches up with the finger.
        const double moved = std::round(event.position.y - _drag_last.y);
        // Subtracted because the list follows the finger: 12 downward from an offset of 100 gives
        // 88.
        _scroll->set_scroll_vertical(_scroll->get_scroll().y - moved);
        _drag_last = event.position;
        if (eng::Stage* stage = get_stage()) {
            stage->set_input_as_handled();
        }
        return;
    }
    if (event.is_pointer_release()) {
        // Kept before the flags are cleared, since it tells a scroll's end from a tap's.
        const bool was_active = _drag_active;
        _drag_pressed = false;
        _drag_active = false;
        _drag_pointer = -2;
        if (was_active) {
            if (eng::Stage* stage = get_stage()) {
                stage->set_input_as_handled();
            }
            // Lifted only once this frame is over, so this very release cannot buy.
            const eng::ObjectId self = id();
            // Holds the id instead of `this`, because the panel may be destroyed before the
            // deferred call runs.
            eng::DeferredCalls::push([self] {
                if (auto* panel = eng::object_cast<ShopPanel>(self)) {
                    panel->_set_cards_suppressed(false);
                }
            });
        }
    }
}

}  // namespace game
