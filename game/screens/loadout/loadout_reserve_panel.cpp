/*
 * Builds a column of an equipped row and a paged reserve, and drives the paging. A pager press
 * steps _paging, refreshes the pager and then emits reserve_page_changed; a new item count takes
 * the same path without the signal. The paging and centring methods use pointers that
 * _add_reserve_section fills, so it has to run before any of them.
 */
#include "game/screens/loadout/loadout_reserve_panel.h"

#include <utility>

#include "engine/core/translation.h"
#include "engine/ui/centered.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/vbox.h"
#include "game/screens/loadout/loadout_pager.h"
#include "game/screens/loadout/loadout_panel_style.h"

namespace game {

// The shape is copied, and its page size is read just once, into _paging; changing _shape later
// would not change the paging.
LoadoutReservePanel::LoadoutReservePanel(std::string name, const ReserveShape& shape)
    : eng::Widget(std::move(name)), _shape(shape), _paging(shape.page_size) {
    set_pointer_filter(eng::PointerFilter::PASS);
    _sections = make_child<eng::VBox>("Sections");
    _sections->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    _sections->set_separation(LoadoutPanelStyle::SECTION_SEPARATION);
    _sections->set_pointer_filter(eng::PointerFilter::PASS);
}

LoadoutReservePanel::RowSection LoadoutReservePanel::_add_row_section(const std::string& prefix,
                                                                      double minimum_height, int columns,
                                                                      double bottom_inset) {
    RowSection row;
    row.area = _sections->make_child<eng::Widget>(prefix + "Area");
    row.area->set_pointer_filter(eng::PointerFilter::PASS);
    row.area->set_min_size({0.0, minimum_height});
    LoadoutPanelStyle::add_section_background(*row.area, LoadoutPanelStyle::ROW_FILL);
    row.title =
        LoadoutPanelStyle::add_section_title(*row.area, prefix + "Title", LoadoutPanelStyle::ROW_TITLE_COLOR);
    auto* center = row.area->make_child<eng::Centered>(prefix + "Center");
    center->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    // The centring area is the section less the title band and the bottom inset. A section 300
    // high with an inset of 12 leaves 300 - 48 - 12 = 240 for the grid.
    center->set_offset(eng::Side::TOP, LoadoutPanelStyle::SECTION_TITLE_HEIGHT);
    center->set_offset(eng::Side::BOTTOM, -bottom_inset);
    center->set_pointer_filter(eng::PointerFilter::PASS);
    row.grid = center->make_child<eng::Grid>(prefix + "Grid");
    row.grid->set_columns(columns);
    row.grid->set_h_separation(LoadoutPanelStyle::BOARD_GRID_H_SEPARATION);
    row.grid->set_v_separation(LoadoutPanelStyle::BOARD_GRID_V_SEPARATION);
    row.grid->set_pointer_filter(eng::PointerFilter::PASS);
    return row;
}

void LoadoutReservePanel::_add_reserve_section() {
    // Title, the paged grid centred vertically by the centring rule, pager at the bottom.
    reserve_area = _sections->make_child<eng::Widget>("ReserveArea");
    reserve_area->set_pointer_filter(eng::PointerFilter::PASS);
    // The row section sets only a minimum height, so the growing policy here is what gives the
    // reserve the remaining height.
    reserve_area->set_layout_vertical(eng::LayoutPolicy::growing());
    LoadoutPanelStyle::add_section_background(*reserve_area);
    reserve_title = LoadoutPanelStyle::add_section_title(*reserve_area, "ReserveTitle");
    reserve_scroll = reserve_area->make_child<eng::ScrollView>("ReserveScroll");
    // A page always fits, and a scrolling axis would swallow quick upward drags to the row.
    reserve_scroll->set_horizontal_mode(eng::ScrollView::ScrollMode::DISABLED);
    reserve_scroll->set_vertical_mode(eng::ScrollView::ScrollMode::DISABLED);
    reserve_scroll->set_pointer_filter(eng::PointerFilter::PASS);
    // The preset comes first because center_paged_scroll then overrides its left and right
    // anchors. The top anchoring stays, and _center_reserve_grid relies on it.
    reserve_scroll->set_anchor_preset(eng::AnchorPreset::TOP_WIDE);
    LoadoutPanelStyle::center_paged_scroll(*reserve_scroll);
    // Straight in the scroll area, so a short last page fills from the top.
    reserve_grid = reserve_scroll->make_child<eng::Grid>("ReserveGrid");
    reserve_grid->set_columns(RESERVE_COLUMNS);
    reserve_grid->set_h_separation(LoadoutPanelStyle::TRAY_GRID_H_SEPARATION);
    reserve_grid->set_v_separation(_shape.row_separation);
    reserve_grid->set_pointer_filter(eng::PointerFilter::PASS);
    pager = LoadoutPanelStyle::add_pager(*reserve_area);
    pager->previous_button->pressed.connect(id(), [this] { previous_reserve_page(); });
    pager->next_button->pressed.connect(id(), [this] { next_reserve_page(); });
    // The grid's vertical offsets are computed from the area's height rather than anchored to its
    // middle, so they must be worked out again on every resize.
    reserve_area->resized.connect(id(), [this] { _center_reserve_grid(); });

    // Gives the grid and pager a valid state before the first item count or resize arrives: the
    // grid at its computed offset, the pager hidden with both buttons disabled.
    _center_reserve_grid();
    pager->show_paging(_paging);
}

// _refresh_texts is pure virtual and cannot be reached from this class's constructor, so the first
// texts wait until the panel is ready. The handler ignores the locale it is passed and sets the
// titles afresh.
void LoadoutReservePanel::on_ready() {
    _refresh_texts();
    eng::Translation::instance().locale_changed.connect(id(),
                                                        [this](const std::string&) { _refresh_texts(); });
}

void LoadoutReservePanel::_center_reserve_grid() {
    const double top = LoadoutPanelStyle::grid_top_offset(reserve_area->get_size().y, _shape.content_height);
    reserve_scroll->set_offset(eng::Side::TOP, top);
    // Both offsets are measured from the top edge, so the height is always that of a full page and
    // a short last page does not shift the grid. An area of 500 with content of 284 gives 108 and
    // 392.
    reserve_scroll->set_offset(eng::Side::BOTTOM, top + _shape.content_height);
}

// The count goes in first, as it may clamp the page the pager then shows. With 12 a page, going
// from 25 items to 24 moves page 2 to page 1. No signal is emitted for that, so the caller must
// read the page range after this call.
void LoadoutReservePanel::set_reserve_item_count(int item_count) {
    _paging.set_item_count(item_count);
    pager->show_paging(_paging);
    _center_reserve_grid();
}

int LoadoutReservePanel::get_reserve_page_start() const {
    return _paging.page_start();
}

int LoadoutReservePanel::get_reserve_page_end(int item_count) const {
    // The page comes from the last count set, but the end is cut to the count passed here, so pass
    // the same count to both.
    return _paging.page_end(item_count);
}

void LoadoutReservePanel::previous_reserve_page() {
    if (_paging.go_previous()) {
        pager->show_paging(_paging);
        // Emitted last, so a listener that asks for the page range already gets the new page. On
        // the first page nothing moves and nothing is emitted, which spares a needless refill.
        reserve_page_changed.emit();
    }
}

void LoadoutReservePanel::next_reserve_page() {
    if (_paging.go_next()) {
        pager->show_paging(_paging);
        reserve_page_changed.emit();
    }
}

}  // namespace game
