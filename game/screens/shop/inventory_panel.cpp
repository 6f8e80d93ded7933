/*
 * Builds the bag sheet's whole widget tree in the constructor, with the grids and the summary left
 * empty for the owner to fill. Texts wait until on_ready, which also evens out the button states
 * and subscribes to locale changes. From then on _refresh_texts rewrites the fixed captions at
 * every language switch, addressing the tabs by the order in which the constructor created the
 * pages.
 */
#include "game/screens/shop/inventory_panel.h"

#include <string>

#include "engine/core/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/margins.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tab_view.h"
#include "engine/ui/vbox.h"
#include "game/screens/button_press_feedback.h"
#include "game/screens/shop/shop_screen_style.h"

namespace game {

namespace {

// Returns the inner grid, not the scroll view that forms the page, so callers add items straight
// to the grid. With four columns, nine items take three rows, and the overflow scrolls vertically.
eng::Grid* make_page(eng::TabView& pages, const char* name) {
    auto* scroll = pages.make_child<eng::ScrollView>(name);
    scroll->set_horizontal_mode(eng::ScrollView::ScrollMode::DISABLED);
    auto* grid = scroll->make_child<eng::Grid>(std::string(name) + "Grid");
    grid->set_columns(4);
    grid->set_h_separation(10.0);
    grid->set_v_separation(10.0);
    grid->set_layout_horizontal(eng::LayoutPolicy::growing());
    return grid;
}

}  // namespace

InventoryPanel::InventoryPanel() : eng::Widget("InventoryPanel") {
    set_pointer_filter(eng::PointerFilter::PASS);
    // The sheet is created before the margins so that it is drawn behind the content; both fill
    // the whole panel.
    auto* sheet = make_child<eng::Panel>("Sheet");
    sheet->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    sheet->set_style(ScreenStyle::card(ShopScreenStyle::TABLE, 28.0, 4.0));
    auto* margins = make_child<eng::Margins>("Margins");
    margins->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    margins->set_margin_all(16.0);
    auto* column = margins->make_child<eng::VBox>("Column");
    column->set_separation(12.0);

    _title = column->make_child<eng::Label>("TitleLabel");
    _title->set_font_size(50);
    _title->set_bold(true);
    _title->set_font_color(ShopScreenStyle::PAPER);
    _title->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);

    summary_label = column->make_child<eng::Label>("SummaryLabel");
    summary_label->set_font_size(24);
    summary_label->set_font_color(ShopScreenStyle::CREAM);
    summary_label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);

    _relic_slots_label = column->make_child<eng::Label>("RelicSlotsLabel");
    _relic_slots_label->set_font_size(26);
    _relic_slots_label->set_bold(true);
    _relic_slots_label->set_font_color(ShopScreenStyle::PAPER);

    auto* slot_area = column->make_child<eng::Panel>("RelicSlotArea");
    eng::BoxStyle area = eng::BoxStyle::filled(ShopScreenStyle::SECTION, 16.0);
    // Counts towards the width: six slots and five gaps make 6 * 104 + 5 * 2 = 634, then 12 here
    // and 32 from the outer margins give 678 of 720.
    area.set_content_margin_all(6.0);
    slot_area->set_style(area);
    slot_area->set_pointer_filter(eng::PointerFilter::PASS);
    relic_slots_grid = slot_area->make_child<eng::Grid>("RelicSlotsGrid");
    // Six 104 px slots fit the 720-wide design with room to spare only this tight.
    relic_slots_grid->set_h_separation(2.0);
    relic_slots_grid->set_v_separation(2.0);
    relic_slots_grid->set_layout_horizontal(eng::LayoutPolicy::fixed(eng::Fit::CENTER));

    _pages = column->make_child<eng::TabView>("Pages");
    _pages->set_layout_vertical(eng::LayoutPolicy::growing());
    // Creation order sets the tab indices 0, 1 and 2 that _refresh_texts uses; reorder both
    // together.
    balls_grid = make_page(*_pages, "BallsPage");
    pegs_grid = make_page(*_pages, "PegsPage");
    relics_grid = make_page(*_pages, "RelicsPage");

    _done = column->make_child<eng::Button>("DoneButton");
    ScreenStyle::style_button(*_done, ShopScreenStyle::AMBER, ShopScreenStyle::INK, 36);
    _done->set_min_size({0.0, 96.0});
}

void InventoryPanel::on_ready() {
    // The press shows only as a scale, so every state looks like the resting one.
    using State = eng::Button::State;
    // Read after the constructor has styled the button; a later change to the resting style would
    // not reach the two states copied here.
    const eng::BoxStyle normal = _done->get_style(State::NORMAL);
    const eng::Color ink = _done->get_font_color(State::NORMAL);
    for (State state : {State::HOVER, State::PRESSED}) {
        _done->set_style(state, normal);
        _done->set_font_color(state, ink);
    }
    ButtonPressFeedback::attach(*_done, BUTTON_PRESS_SCALE, BUTTON_PRESS_DURATION);
    eng::Translation::instance().locale_changed.connect(id(),
                                                        [this](const std::string&) { _refresh_texts(); });
    // The signal reports only later changes, so the first texts are set by hand.
    _refresh_texts();
}

// Leaves summary_label alone: its text belongs to whoever fills the panel, who must also renew it
// after a locale change.
void InventoryPanel::_refresh_texts() {
    const eng::Translation& texts = eng::Translation::instance();
    _title->set_text(texts.tr("Bag"));
    _relic_slots_label->set_text(texts.tr("Relics"));
    _done->set_text(texts.tr("Done"));
    _pages->set_tab_title(0, texts.tr("Balls"));
    _pages->set_tab_title(1, texts.tr("Pegs"));
    _pages->set_tab_title(2, texts.tr("Relics"));
}

}  // namespace game
