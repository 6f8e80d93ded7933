#include "game/screens/loadout/relic_edit_panel.h"

#include <algorithm>
#include <utility>

#include "engine/core/deferred_calls.h"
#include "engine/core/translation.h"
#include "engine/ui/centered.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/vbox.h"
#include "game/screens/loadout/loadout_pager.h"
#include "game/screens/loadout/loadout_panel_style.h"
#include "game/screens/loadout/loadout_slot_lookup.h"

namespace game {

RelicEditPanel::RelicEditPanel(std::string name) : eng::Widget(std::move(name)) {
    set_pointer_filter(eng::PointerFilter::PASS);
    _build();
}

void RelicEditPanel::_build() {
    auto* column = make_child<eng::VBox>("Sections");
    column->set_anchors_and_offsets_preset(eng::AnchorPreset::FULL_RECT);
    column->set_separation(LoadoutPanelStyle::SECTION_SEPARATION);
    column->set_pointer_filter(eng::PointerFilter::PASS);

    // The controller sets this section's minimum height from the number of slot rows.
    slots_area = column->make_child<eng::Widget>("SlotsArea");
    slots_area->set_pointer_filter(eng::PointerFilter::PASS);
    slots_area->set_custom_minimum_size({0.0, 146.0});
    LoadoutPanelStyle::add_section_background(*slots_area, LoadoutPanelStyle::ROW_FILL);
    slots_title =
        LoadoutPanelStyle::add_section_title(*slots_area, "SlotsTitle", LoadoutPanelStyle::ROW_TITLE_COLOR);
    auto* slots_center = slots_area->make_child<eng::Centered>("SlotsCenter");
    slots_center->set_anchors_and_offsets_preset(eng::AnchorPreset::FULL_RECT);
    slots_center->set_offset(eng::Side::TOP, LoadoutPanelStyle::SECTION_TITLE_HEIGHT);
    slots_center->set_offset(eng::Side::BOTTOM, -(62.0 - LoadoutPanelStyle::SECTION_TITLE_HEIGHT));
    slots_center->set_pointer_filter(eng::PointerFilter::PASS);
    slots_grid = slots_center->make_child<eng::Grid>("SlotsGrid");
    slots_grid->set_columns(6);
    slots_grid->set_h_separation(LoadoutPanelStyle::BOARD_GRID_H_SEPARATION);
    slots_grid->set_v_separation(LoadoutPanelStyle::BOARD_GRID_V_SEPARATION);
    slots_grid->set_pointer_filter(eng::PointerFilter::PASS);

    reserve_area = column->make_child<eng::Widget>("ReserveArea");
    reserve_area->set_pointer_filter(eng::PointerFilter::PASS);
    reserve_area->set_size_flags_vertical(eng::SIZE_EXPAND_FILL);
    LoadoutPanelStyle::add_section_background(*reserve_area);
    reserve_title = LoadoutPanelStyle::add_section_title(*reserve_area, "ReserveTitle");
    reserve_scroll = reserve_area->make_child<eng::ScrollView>("ReserveScroll");
    reserve_scroll->set_horizontal_mode(eng::ScrollView::ScrollMode::DISABLED);
    reserve_scroll->set_vertical_mode(eng::ScrollView::ScrollMode::DISABLED);
    reserve_scroll->set_pointer_filter(eng::PointerFilter::PASS);
    reserve_scroll->set_anchors_preset(eng::AnchorPreset::TOP_WIDE);
    LoadoutPanelStyle::center_paged_scroll(*reserve_scroll);
    // Straight in the scroll area, so a short last page fills from the top.
    reserve_grid = reserve_scroll->make_child<eng::Grid>("ReserveGrid");
    reserve_grid->set_columns(RESERVE_COLUMNS);
    reserve_grid->set_h_separation(LoadoutPanelStyle::TRAY_GRID_H_SEPARATION);
    reserve_grid->set_v_separation(RESERVE_ROW_SEPARATION);
    reserve_grid->set_pointer_filter(eng::PointerFilter::PASS);
    pager = LoadoutPanelStyle::add_pager(*reserve_area);
    pager->previous_pressed.connect(id(), [this] { previous_reserve_page(); });
    pager->next_pressed.connect(id(), [this] { next_reserve_page(); });
    reserve_area->resized.connect(id(), [this] { _center_reserve_grid(); });

    _center_reserve_grid();
    pager->show_paging(_paging);
}

void RelicEditPanel::on_ready() {
    _refresh_texts();
    eng::Translation::instance().locale_changed.connect(id(),
                                                        [this](const std::string&) { _refresh_texts(); });
}

void RelicEditPanel::_refresh_texts() {
    const eng::Translation& texts = eng::Translation::instance();
    slots_title->set_text(texts.tr("RELIC SLOTS"));
    reserve_title->set_text(texts.tr("RELICS"));
}

double RelicEditPanel::grid_top_offset(double section_height) {
    return std::max(MIN_GRID_TOP_OFFSET, (section_height - RESERVE_CONTENT_HEIGHT) / 2.0);
}

void RelicEditPanel::_center_reserve_grid() {
    const double top = grid_top_offset(reserve_area->get_size().y);
    reserve_scroll->set_offset(eng::Side::TOP, top);
    reserve_scroll->set_offset(eng::Side::BOTTOM, top + RESERVE_CONTENT_HEIGHT);
}

void RelicEditPanel::set_reserve_item_count(int item_count) {
    _paging.set_item_count(item_count);
    pager->show_paging(_paging);
    _center_reserve_grid();
    // The slot section's height is set right after this call, so centre again once it settled.
    const eng::ObjectId self = id();
    eng::DeferredCalls::push([self] {
        if (auto* panel = eng::object_cast<RelicEditPanel>(self)) {
            panel->_center_reserve_grid();
        }
    });
}

int RelicEditPanel::get_reserve_page_start() const {
    return _paging.page_start();
}

int RelicEditPanel::get_reserve_page_end(int item_count) const {
    return _paging.page_end(item_count);
}

void RelicEditPanel::previous_reserve_page() {
    if (_paging.go_previous()) {
        pager->show_paging(_paging);
        reserve_page_changed.emit();
    }
}

void RelicEditPanel::next_reserve_page() {
    if (_paging.go_next()) {
        pager->show_paging(_paging);
        reserve_page_changed.emit();
    }
}

int RelicEditPanel::get_slot_at_screen(eng::Vector2 screen_position) const {
    return LoadoutSlotLookup::slot_at(slots_grid, slots_area, screen_position);
}

}  // namespace game
