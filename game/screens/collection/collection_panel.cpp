/*
 * Runs the collection page: three category tabs with counts, a progress bar, a scrolling grid of
 * cards and a detail popover. The owner calls bind first and then show_panel, which takes a
 * snapshot of the discoveries and has show_category rebuild the tabs, progress and cards from it.
 * Pointer events pass through input, which watches a press until it proves to be a scroll and
 * leaves it to the card as a possible tap until then. A scroll leaves a velocity behind that
 * update wears down frame by frame.
 */
#include "game/screens/collection/collection_panel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/core/input_event.h"
#include "engine/core/text_filler.h"
#include "engine/core/translation.h"
#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "game/items/item.h"
#include "game/items/run_state.h"
#include "game/run/collection_progress_service.h"
#include "game/run/game_context.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/screens/button_press_feedback.h"
#include "game/screens/collection/collection_item_card.h"
#include "game/screens/widgets/item_detail_popover.h"
#include "game/screens/widgets/screen_style.h"

namespace game {

namespace {

constexpr eng::Color INK = ScreenStyle::INK;
constexpr eng::Color AMBER = ScreenStyle::AMBER;
constexpr eng::Color TAB_IDLE = ScreenStyle::TAN;

constexpr double PAGE_WIDTH = 680.0;
constexpr double PAGE_HEIGHT = 1180.0;
constexpr double GRID_SEPARATION = 16.0;

// These three arrays and _tabs are indexed by the numeric value of Category, so their order must
// match the enum's: balls 0, pegs 1, relics 2.
constexpr const char* TAB_NAMES[] = {"BallTab", "PegTab", "RelicTab"};
constexpr const char* TAB_KEYS[] = {"COLLECTION_TAB_BALLS", "COLLECTION_TAB_PEGS", "COLLECTION_TAB_RELICS"};
constexpr const char* PROGRESS_KEYS[] = {"COLLECTION_BALL_PROGRESS", "COLLECTION_PEG_PROGRESS",
                                         "COLLECTION_RELIC_PROGRESS"};

/// Lower-cased byte, so ASCII names compare without case; other bytes compare as they are.
int folded(char c) {
    return std::tolower(static_cast<unsigned char>(c));
}

bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

// Starts hidden and without cards; the first show_panel fills it.
CollectionPanel::CollectionPanel() : eng::Widget("CollectionPanel") {
    build();
    hide();
}

void CollectionPanel::build() {
    place_at_preset(eng::AnchorPreset::FILL_PARENT);
    set_pause_behavior(eng::PauseBehavior::ALWAYS);

    auto* root = make_child<eng::Widget>("Root");
    root->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    auto* backdrop = root->make_child<eng::Panel>("Backdrop");
    backdrop->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    backdrop->set_style(eng::BoxStyle::filled(ScreenStyle::BACKDROP));

    _page = root->make_child<eng::Widget>("Page");
    _page->set_anchor_preset(eng::AnchorPreset::CENTER);
    _page->set_offset(eng::Side::LEFT, -PAGE_WIDTH * 0.5);
    _page->set_offset(eng::Side::RIGHT, PAGE_WIDTH * 0.5);
    _page->set_offset(eng::Side::TOP, -PAGE_HEIGHT * 0.5);
    _page->set_offset(eng::Side::BOTTOM, PAGE_HEIGHT * 0.5);
    auto* sheet_panel = _page->make_child<eng::Panel>("Sheet");
    sheet_panel->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    sheet_panel->set_style(ScreenStyle::sheet());

    // Side margins of 24 and two gaps of 12 leave (680 - 48 - 24) / 3, about 202.67 per tab, so
    // the third tab ends at 656, again 24 from the edge.
    const double tab_width = (PAGE_WIDTH - 48.0 - 2.0 * 12.0) / 3.0;
    for (int i = 0; i < 3; ++i) {
        _tabs[i] = ScreenStyle::make_button(*_page, TAB_NAMES[i],
                                            eng::Rect(24.0 + i * (tab_width + 12.0), 24.0, tab_width, 72.0),
                                            i == 0 ? AMBER : TAB_IDLE, INK, 26);
        const auto category = static_cast<Category>(i);
        _tabs[i]->pressed.connect(id(), [this, category] { show_category(category); });
    }
    // The two looks of a tab, taken from the buttons as built.
    _selected_style = _tabs[0]->get_style(eng::Button::State::NORMAL);
    _unselected_style = _tabs[1]->get_style(eng::Button::State::NORMAL);

    _progress_label = _page->make_child<eng::Label>("ProgressLabel");
    _progress_label->set_rect(eng::Rect(24.0, 108.0, PAGE_WIDTH - 48.0, 40.0));
    _progress_label->set_font_size(24);
    _progress_label->set_font_color(INK);
    _progress_label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    _progress_bar = _page->make_child<eng::ProgressBar>("ProgressBar");
    _progress_bar->set_rect(eng::Rect(24.0, 152.0, PAGE_WIDTH - 48.0, 22.0));
    _progress_bar->set_range(0.0, 100.0);
    _progress_bar->set_step(0.0);
    eng::BoxStyle track = eng::BoxStyle::filled(TAB_IDLE, 11.0);
    track.border_color = INK;
    track.set_border_width_all(2.0);
    _progress_bar->set_background_style(track);
    _progress_bar->set_fill_style(eng::BoxStyle::filled(AMBER, 11.0));

    _scroll = _page->make_child<eng::ScrollView>("CardsScroll");
    // Reaches from y = 190 to 1180 - 120 = 1060, which leaves 20 px above the back button at 1080.
    _scroll->set_rect(eng::Rect(16.0, 190.0, PAGE_WIDTH - 32.0, PAGE_HEIGHT - 190.0 - 120.0));
    _scroll->set_horizontal_mode(eng::ScrollView::ScrollMode::DISABLED);
    _scroll->set_vertical_mode(eng::ScrollView::ScrollMode::AUTO);
    // The panel drags the grid itself (with inertia); the bar keeps its own input.
    _scroll->set_drag_scroll_enabled(false);
    _scroll->set_bar_width(SCROLL_BAR_TOUCH_WIDTH);
    _scroll->set_scroll_step(1.0);
    _grid = _scroll->make_child<eng::Grid>("CardsGrid");
    _grid->set_columns(GRID_COLUMNS);
    _grid->set_h_separation(GRID_SEPARATION);
    _grid->set_v_separation(GRID_SEPARATION);

    _back = ScreenStyle::make_button(*_page, "BackButton",
                                     eng::Rect((PAGE_WIDTH - 280.0) * 0.5, PAGE_HEIGHT - 100.0, 280.0, 76.0),
                                     AMBER, INK);
    ButtonPressFeedback::attach(*_back, BUTTON_PRESS_SCALE, BUTTON_PRESS_DURATION);
    // The panel hides before the signal goes out, so listeners find it already closed. Calling
    // hide_panel directly emits nothing.
    _back->pressed.connect(id(), [this] {
        hide_panel();
        close_requested.emit();
    });

    _popover = root->make_child<ItemDetailPopover>();
    _popover->set_name("ItemDetailPopover");
    _popover->hide();

    // Card texts, tab counts and the sort order all depend on the language, so a visible page is
    // rebuilt. A hidden one can wait, as show_panel rebuilds it anyway.
    eng::Translation::instance().locale_changed.connect(id(), [this](const std::string&) {
        if (is_visible()) {
            show_category(_category);
        }
    });
}

// Just stores the values; a page already on show keeps its content until it is next rebuilt.
void CollectionPanel::bind(std::shared_ptr<GameContext> context, bool merge_run) {
    _context = std::move(context);
    _merge_run = merge_run;
}

void CollectionPanel::show_panel() {
    // Without a context or game state the call does nothing, and a hidden panel stays hidden.
    if (_context == nullptr || _context->state == nullptr) {
        return;
    }
    const RunState* run = _context->state->run_state.get();
    // Taken once per showing: switching tabs reuses this set, and discoveries made later appear at
    // the next show_panel. The run's own finds are added only if bind asked for them and a run
    // exists.
    _discovered = _merge_run && run != nullptr ? CollectionProgressService::merge_run_discoveries(*run)
                                               : CollectionProgressService::stored_discoveries();
    _back->set_text(eng::Translation::instance().tr("BACK"));
    show();
    show_category(_category);
}

void CollectionPanel::hide_panel() {
    end_drag();
    _velocity = 0.0;
    _popover->hide_popover();
    hide();
}

// Gives an empty list when there is no database, which show_category displays as 0 of 0 with no
// cards.
std::vector<std::shared_ptr<Item>> CollectionPanel::templates_of(Category category) const {
    if (_context == nullptr || _context->state == nullptr || _context->state->database == nullptr) {
        return {};
    }
    const ItemsDatabase& database = *_context->state->database;
    switch (category) {
        case Category::BALL:
            return database.ball_templates();
        case Category::PEG:
            return database.peg_templates();
        case Category::RELIC:
            return database.relic_templates();
    }
    return {};
}

// Rebuilds the page for one category, even if it is already selected. Any drag or glide is stopped
// first, so it cannot carry on in the new list.
void CollectionPanel::show_category(Category category) {
    end_drag();
    _velocity = 0.0;
    _category = category;
    const eng::Translation& texts = eng::Translation::instance();
    auto is_found = [this](const std::shared_ptr<Item>& item) {
        return item != nullptr && _discovered.has(eng::Variant(item->catalog_id));
    };

    std::vector<std::shared_ptr<Item>> shown;
    // All three categories are counted because every tab shows its own numbers; only the chosen
    // one also fills the progress bar and the card list.
    for (int i = 0; i < 3; ++i) {
        std::vector<std::shared_ptr<Item>> templates = templates_of(static_cast<Category>(i));
        const int64_t total = static_cast<int64_t>(templates.size());
        const int64_t found = std::count_if(templates.begin(), templates.end(), is_found);
        _tabs[i]->set_text(eng::fill_text(texts.tr(TAB_KEYS[i]), {found, total}));
        const eng::BoxStyle& style = i == static_cast<int>(category) ? _selected_style : _unselected_style;
        // Hover and press get the same style as the normal state, so the selected look does not
        // change under the pointer.
        for (auto state :
             {eng::Button::State::NORMAL, eng::Button::State::HOVER, eng::Button::State::PRESSED}) {
            _tabs[i]->set_style(state, style);
        }
        if (i == static_cast<int>(category)) {
            _progress_label->set_text(texts.tr(PROGRESS_KEYS[i]));
            // With 3 of 12 found the bar stands at 25. The lower bound of 1 keeps an empty
            // category at 0 instead of dividing by zero.
            _progress_bar->set_value(100.0 * static_cast<double>(found) /
                                     static_cast<double>(std::max<int64_t>(1, total)));
            shown = std::move(templates);
        }
    }

    // cards() returns a separate list, so removing children does not disturb the loop.
    for (CollectionItemCard* card : cards()) {
        _grid->remove_child(card);
    }
    // Names are translated once here rather than at every comparison of the sort. Null templates
    // count in the total but get no card.
    std::vector<std::pair<std::string, std::shared_ptr<Item>>> named;
    for (const std::shared_ptr<Item>& item : shown) {
        if (item != nullptr) {
            named.emplace_back(texts.tr(item->display_name), item);
        }
    }
    // Discovered items come first, each group in natural name order. The stable sort keeps items
    // with equal names in template order.
    std::stable_sort(named.begin(), named.end(), [&is_found](const auto& a, const auto& b) {
        const bool found_a = is_found(a.second);
        const bool found_b = is_found(b.second);
        if (found_a != found_b) {
            return found_a;
        }
        return natural_less(a.first, b.first);
    });
    RunState* run =
        _context != nullptr && _context->state != nullptr ? _context->state->run_state.get() : nullptr;
    for (const auto& [name, item] : named) {
        auto* card = _grid->make_child<CollectionItemCard>();
        card->setup(item, is_found(item), run);
        card->detail_requested.connect(id(), [this](std::shared_ptr<Item> tapped, eng::Rect rect) {
            on_detail_requested(tapped, rect);
        });
    }
    _scroll->set_scroll_vertical(0.0);
}

// Read from the grid's children each time, so there is no second list to keep in step. The grid
// owns the cards, and the pointers are good only until the next show_category.
std::vector<CollectionItemCard*> CollectionPanel::cards() const {
    std::vector<CollectionItemCard*> found;
    for (const std::unique_ptr<eng::Node>& child : _grid->get_children()) {
        if (auto* card = dynamic_cast<CollectionItemCard*>(child.get()); card != nullptr) {
            found.push_back(card);
        }
    }
    return found;
}

eng::Button* CollectionPanel::tab(Category category) const {
    return _tabs[static_cast<int>(category)];
}

// A second tap on the card whose popover is open closes it; a tap on another card moves the
// popover there. The rectangle is kept because input needs it to recognise a press on that same
// card.
void CollectionPanel::on_detail_requested(const std::shared_ptr<Item>& item, const eng::Rect& rect) {
    _detail_anchor_rect = rect;
    if (_popover->is_visible() && _popover->item == item) {
        _popover->hide_popover();
        return;
    }
    RunState* run =
        _context != nullptr && _context->state != nullptr ? _context->state->run_state.get() : nullptr;
    _popover->show_for(item, rect, _page->get_global_rect(), run);
}

// Leaves _velocity alone; callers that want the list to stand still clear it themselves.
void CollectionPanel::end_drag() {
    _drag_pressed = false;
    _drag_active = false;
    _drag_index = -1;
}

void CollectionPanel::consume_input() {
    if (eng::Stage* stage = get_stage()) {
        stage->set_input_as_handled();
    }
}

void CollectionPanel::input(const eng::InputEvent& event) {
    if (!is_visible_on_stage() || !event.is_pointer()) {
        return;
    }
    if (event.is_pointer_press()) {
        // A press outside closes the popover, except on the card it belongs to. Closing it there
        // would make the release that follows open it again instead of toggling it shut.
        if (_popover->is_visible() && !_popover->contains_global_point(event.position) &&
            !_detail_anchor_rect.has_point(event.position)) {
            _popover->hide_popover();
        }
        const bool in_list = _scroll->get_global_rect().has_point(event.position);
        // The bar's rectangle is in the scroll view's own coordinates, hence the conversion. A
        // press on the bar starts no drag here.
        const bool on_bar = _scroll->get_bar_rect(true).has_point(_scroll->to_local(event.position));
        if (in_list && !on_bar) {
            // The press only arms the drag and is not consumed, so the card beneath still receives
            // it. Clearing the velocity lets a touch stop a gliding list.
            _drag_pressed = true;
            _drag_active = false;
            _drag_index = event.index;
            _drag_start = event.position;
            _drag_last = event.position;
            _velocity = 0.0;
        }
        return;
    }
    // Movements and releases of other fingers do not affect the drag.
    if (!_drag_pressed || event.index != _drag_index) {
        return;
    }
    if (event.is_pointer_motion()) {
        const double dy = event.position.y - _drag_last.y;
        // Updated before the threshold test, so the distance covered while waiting is not made up
        // in one jump when scrolling starts.
        _drag_last = event.position;
        if (!_drag_active) {
            if (std::abs(event.position.y - _drag_start.y) < DRAG_SCROLL_THRESHOLD) {
                return;
            }
            _drag_active = true;
            _popover->hide_popover();
            // The press under the finger is a scroll now: the card forgets it.
            for (CollectionItemCard* card : cards()) {
                card->on_pointer_cancelled(event.index);
            }
        }
        _scroll->set_scroll_vertical(_scroll->get_scroll().y - std::round(dy));
        // A running average of the speed in pixels per second, counting 60 motion events to the
        // second. With dy = -10 the target is 600: from rest the velocity becomes 210, then 210 +
        // 390 * 0.35 = 346.5. The minus sign makes the glide go on in the direction of the scroll.
        _velocity = _velocity + (-dy * 60.0 - _velocity) * 0.35;
        consume_input();
        return;
    }
    if (event.is_pointer_release()) {
        // The release of a press that never became a scroll is left alone, as the card needs it to
        // complete a tap. _velocity is kept for update to glide on.
        if (_drag_active) {
            consume_input();
        }
        _drag_pressed = false;
        _drag_active = false;
        _drag_index = -1;
    }
}

void CollectionPanel::update(double delta) {
    if (!is_visible_on_stage() || _drag_pressed || _velocity == 0.0) {
        return;
    }
    _scroll->set_scroll_vertical(_scroll->get_scroll().y + std::round(_velocity * delta));
    // The speed drops by a fixed step towards zero and is set to exactly 0 once it is no larger
    // than the step, so it never swings to the other sign. With a step of 30, a velocity of 100
    // goes to 70, 40, 10 and 0.
    const double step = DRAG_SCROLL_DECELERATION * delta;
    _velocity = std::abs(_velocity) <= step ? 0.0 : _velocity - std::copysign(step, _velocity);
}

// Orders names without regard to ASCII case and with digit runs taken as numbers, so "Ball 2"
// comes before "ball 10". Names that differ only in case or leading zeros, such as "Peg 07" and
// "peg 7", are equal: neither is less than the other, as the sort requires.
bool CollectionPanel::natural_less(const std::string& a, const std::string& b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            size_t end_a = i;
            size_t end_b = j;
            while (end_a < a.size() && is_digit(a[end_a])) {
                ++end_a;
            }
            while (end_b < b.size() && is_digit(b[end_b])) {
                ++end_b;
            }
            // Compare the runs by value: leading zeros off, then length, then digits.
            size_t start_a = i;
            size_t start_b = j;
            // At least one digit is kept, so "0" and "000" both come down to "0" and compare
            // equal.
            while (start_a + 1 < end_a && a[start_a] == '0') {
                ++start_a;
            }
            while (start_b + 1 < end_b && b[start_b] == '0') {
                ++start_b;
            }
            // No run is converted to an integer, so even a very long one cannot overflow. For "2"
            // against "10" the lengths 1 and 2 already decide.
            const size_t length_a = end_a - start_a;
            const size_t length_b = end_b - start_b;
            if (length_a != length_b) {
                return length_a < length_b;
            }
            const int order = a.compare(start_a, length_a, b, start_b, length_b);
            if (order != 0) {
                return order < 0;
            }
            // Equal numbers are skipped as a whole, even if zeros made one run longer, and the
            // comparison goes on behind them.
            i = end_a;
            j = end_b;
            continue;
        }
        const int ca = folded(a[i]);
        const int cb = folded(b[j]);
        if (ca != cb) {
            return ca < cb;
        }
        ++i;
        ++j;
    }
    // At least one name is used up here, so the one with nothing left sorts first: "Ball" before
    // "Ball 2". If both are used up the result is false.
    return a.size() - i < b.size() - j;
}

}  // namespace game
