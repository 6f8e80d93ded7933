#include "game/screens/loadout/ball_edit_panel.h"

#include <algorithm>
#include <utility>

#include "engine/core/translation.h"
#include "engine/ui/box_style.h"
#include "engine/ui/centered.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_alignment.h"
#include "engine/ui/vbox.h"
#include "game/screens/loadout/loadout_pager.h"
#include "game/screens/loadout/loadout_panel_style.h"
#include "game/screens/loadout/loadout_slot_lookup.h"
#include "game/screens/widgets/shop_item_token.h"

namespace game {

BallEditPanel::BallEditPanel(std::string name) : eng::Widget(std::move(name)) {
    set_pointer_filter(eng::PointerFilter::PASS);
    _build();
}

void BallEditPanel::_build() {
    auto* column = make_child<eng::VBox>("Sections");
    column->set_anchors_and_offsets_preset(eng::AnchorPreset::FULL_RECT);
    column->set_separation(LoadoutPanelStyle::SECTION_SEPARATION);
    column->set_pointer_filter(eng::PointerFilter::PASS);

    // Active balls: title on top, the equipped row centred below it.
    equipped_area = column->make_child<eng::Widget>("EquippedArea");
    equipped_area->set_pointer_filter(eng::PointerFilter::PASS);
    equipped_area->set_custom_minimum_size({0.0, LoadoutPanelStyle::BALL_EQUIPPED_SECTION_HEIGHT});
    LoadoutPanelStyle::add_section_background(*equipped_area, LoadoutPanelStyle::ROW_FILL);
    equipped_title = LoadoutPanelStyle::add_section_title(*equipped_area, "EquippedTitle",
                                                          LoadoutPanelStyle::ROW_TITLE_COLOR);
    auto* equipped_center = equipped_area->make_child<eng::Centered>("EquippedCenter");
    equipped_center->set_anchors_and_offsets_preset(eng::AnchorPreset::FULL_RECT);
    equipped_center->set_offset(eng::Side::TOP, LoadoutPanelStyle::SECTION_TITLE_HEIGHT);
    equipped_center->set_pointer_filter(eng::PointerFilter::PASS);
    equipped_grid = equipped_center->make_child<eng::Grid>("EquippedGrid");
    equipped_grid->set_columns(5);
    equipped_grid->set_h_separation(LoadoutPanelStyle::BOARD_GRID_H_SEPARATION);
    equipped_grid->set_v_separation(LoadoutPanelStyle::BOARD_GRID_V_SEPARATION);
    equipped_grid->set_pointer_filter(eng::PointerFilter::PASS);

    // Reserve: title, the paged grid centred vertically by grid_top_offset, pager at the bottom.
    reserve_area = column->make_child<eng::Widget>("ReserveArea");
    reserve_area->set_pointer_filter(eng::PointerFilter::PASS);
    reserve_area->set_size_flags_vertical(eng::SIZE_EXPAND_FILL);
    LoadoutPanelStyle::add_section_background(*reserve_area);
    reserve_title = LoadoutPanelStyle::add_section_title(*reserve_area, "ReserveTitle");
    reserve_scroll = reserve_area->make_child<eng::ScrollView>("ReserveScroll");
    // A page always fits, and a scrolling axis would swallow quick upward drags to the row.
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

void BallEditPanel::on_ready() {
    _refresh_texts();
    eng::Translation::instance().locale_changed.connect(id(),
                                                        [this](const std::string&) { _refresh_texts(); });
}

void BallEditPanel::_refresh_texts() {
    const eng::Translation& texts = eng::Translation::instance();
    equipped_title->set_text(texts.tr("ACTIVE BALLS"));
    reserve_title->set_text(texts.tr("BALLS"));
}

double BallEditPanel::grid_top_offset(double section_height) {
    return std::max(MIN_GRID_TOP_OFFSET, (section_height - RESERVE_CONTENT_HEIGHT) / 2.0);
}

void BallEditPanel::_center_reserve_grid() {
    const double top = grid_top_offset(reserve_area->get_size().y);
    reserve_scroll->set_offset(eng::Side::TOP, top);
    reserve_scroll->set_offset(eng::Side::BOTTOM, top + RESERVE_CONTENT_HEIGHT);
}

void BallEditPanel::set_reserve_item_count(int item_count) {
    _paging.set_item_count(item_count);
    pager->show_paging(_paging);
    _center_reserve_grid();
}

int BallEditPanel::get_reserve_page_start() const {
    return _paging.page_start();
}

int BallEditPanel::get_reserve_page_end(int item_count) const {
    return _paging.page_end(item_count);
}

void BallEditPanel::previous_reserve_page() {
    if (_paging.go_previous()) {
        pager->show_paging(_paging);
        reserve_page_changed.emit();
    }
}

void BallEditPanel::next_reserve_page() {
    if (_paging.go_next()) {
        pager->show_paging(_paging);
        reserve_page_changed.emit();
    }
}

int BallEditPanel::get_equipped_slot_at_screen(eng::Vector2 screen_position) const {
    return LoadoutSlotLookup::slot_at(equipped_grid, equipped_area, screen_position);
}

std::vector<eng::Vector2> BallEditPanel::get_hint_drag_points() const {
    const eng::Widget* source = nullptr;
    for (int i = 0; i < equipped_grid->get_child_count() && source == nullptr; ++i) {
        source = dynamic_cast<const ShopItemToken*>(equipped_grid->get_child(i));
    }
    const eng::Widget* target = nullptr;
    if (source != nullptr) {
        for (int i = 0; i < equipped_grid->get_child_count() && target == nullptr; ++i) {
            const auto* child = dynamic_cast<const eng::Widget*>(equipped_grid->get_child(i));
            if (child != source) {
                target = child;
            }
        }
    }
    if (source != nullptr && target != nullptr) {
        return {LoadoutSlotLookup::global_center(*source), LoadoutSlotLookup::global_center(*target)};
    }
    const eng::Vector2 center = LoadoutSlotLookup::global_center(*equipped_area);
    return {center - eng::Vector2(HINT_SWEEP_HALF_WIDTH, 0.0),
            center + eng::Vector2(HINT_SWEEP_HALF_WIDTH, 0.0)};
}

}  // namespace game
