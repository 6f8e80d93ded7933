/*
 * Builds the board miniature and the paged tray once in the constructor, then only updates them.
 * sync_slots_from_pegs fills slot_positions in board-area coordinates, and the markers, tokens,
 * highlight, point lookup and drag hint all read that list, so it has to run before any of them
 * can find a slot. Screen points are converted through the board area's transform on the way in
 * and out. Tray changes go through _paging first, then to the pager, and page turns are announced
 * with a signal.
 */
#include "game/screens/loadout/peg_edit_panel.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/ui/box_style.h"
#include "engine/ui/grid.h"
#include "engine/ui/image_view.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/vbox.h"
#include "game/screens/loadout/loadout_pager.h"
#include "game/screens/loadout/loadout_panel_style.h"
#include "game/screens/loadout/loadout_slot_lookup.h"
#include "game/screens/loadout/peg_board_mapping.h"
#include "game/screens/widgets/shop_item_token.h"

namespace game {

namespace {

constexpr eng::Color HIGHLIGHT_RING{1.0f, 0.86f, 0.42f, 0.95f};

// A radius of half the side turns a square panel into a circle, which is how the callers get round
// rings.
eng::BoxStyle ring_style(eng::Color fill, eng::Color border, double border_width, double radius) {
    eng::BoxStyle style = eng::BoxStyle::filled(fill, radius);
    style.border_color = border;
    style.set_border_width_all(border_width);
    return style;
}

}  // namespace

PegEditPanel::PegEditPanel(std::string name) : eng::Widget(std::move(name)) {
    set_pointer_filter(eng::PointerFilter::PASS);
    _build();
}

// Runs once, from the constructor, and sets every public part pointer, so the other methods use
// them without null checks. The order of the board area's children is also their drawing order:
// markers, then the highlight, then the tokens.
void PegEditPanel::_build() {
    auto* column = make_child<eng::VBox>("Sections");
    column->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    column->set_separation(LoadoutPanelStyle::SECTION_SEPARATION);
    column->set_pointer_filter(eng::PointerFilter::PASS);

    board_area = column->make_child<eng::Widget>("BoardArea");
    board_area->set_pointer_filter(eng::PointerFilter::PASS);
    // The board takes the height left over by the tray, which only asks for a fixed minimum.
    board_area->set_layout_vertical(eng::LayoutPolicy::growing());
    LoadoutPanelStyle::add_section_background(*board_area, LoadoutPanelStyle::BOARD_FILL);
    marker_layer = board_area->make_child<eng::Widget>("SlotMarkers");
    marker_layer->set_pointer_filter(eng::PointerFilter::IGNORE);
    marker_layer->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    slot_highlight = board_area->make_child<eng::ImageView>("SlotHighlight");
    slot_highlight->set_pointer_filter(eng::PointerFilter::IGNORE);
    slot_highlight->set_stretch_mode(eng::ImageView::StretchMode::SCALE);
    // Until the scene gives the highlight its texture, a plain ring stands in for it.
    auto* fallback = slot_highlight->make_child<eng::Panel>("FallbackRing");
    // Half of the 104 wide highlight gives a radius of 52, a full circle.
    fallback->set_style(
        ring_style(eng::Color(1.0f, 0.86f, 0.42f, 0.18f), HIGHLIGHT_RING, 4.0, SLOT_HIGHLIGHT_SIZE.x / 2.0));
    fallback->set_pointer_filter(eng::PointerFilter::IGNORE);
    fallback->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    slot_highlight->hide();
    board_drag_layer = board_area->make_child<eng::Widget>("BoardDragLayer");
    board_drag_layer->set_pointer_filter(eng::PointerFilter::PASS);
    board_drag_layer->place_at_preset(eng::AnchorPreset::FILL_PARENT);

    inventory_area = column->make_child<eng::Widget>("InventoryArea");
    inventory_area->set_pointer_filter(eng::PointerFilter::PASS);
    inventory_area->set_min_size({0.0, LoadoutPanelStyle::PEG_INVENTORY_SECTION_HEIGHT});
    LoadoutPanelStyle::add_section_background(*inventory_area);
    inventory_scroll = inventory_area->make_child<eng::ScrollView>("InventoryScroll");
    // The tray scrolls sideways only, so an upward drag toward the board is never a scroll.
    inventory_scroll->set_horizontal_mode(eng::ScrollView::ScrollMode::AUTO);
    inventory_scroll->set_vertical_mode(eng::ScrollView::ScrollMode::DISABLED);
    inventory_scroll->set_pointer_filter(eng::PointerFilter::PASS);
    // The preset fixes only the top edge and the width; the top and bottom offsets come from
    // _center_inventory_grid.
    inventory_scroll->set_anchor_preset(eng::AnchorPreset::TOP_WIDE);
    LoadoutPanelStyle::center_paged_scroll(*inventory_scroll);
    inventory_grid = inventory_scroll->make_child<eng::Grid>("InventoryGrid");
    inventory_grid->set_columns(INVENTORY_COLUMNS);
    inventory_grid->set_h_separation(LoadoutPanelStyle::TRAY_GRID_H_SEPARATION);
    inventory_grid->set_v_separation(INVENTORY_ROW_SEPARATION);
    inventory_grid->set_pointer_filter(eng::PointerFilter::PASS);
    pager = LoadoutPanelStyle::add_pager(*inventory_area);
    pager->previous_button->pressed.connect(id(), [this] { previous_inventory_page(); });
    pager->next_button->pressed.connect(id(), [this] { next_inventory_page(); });
    // The top offset depends on the section's height, so it is worked out again whenever layout
    // changes that height.
    inventory_area->resized.connect(id(), [this] { _center_inventory_grid(); });

    _center_inventory_grid();
    pager->show_paging(_paging);
}

// ---- board ---------------------------------------------------------------------------------

void PegEditPanel::sync_slots_from_pegs(const eng::Node* pegs_container) {
    std::vector<eng::Vector2> sources;
    if (pegs_container != nullptr) {
        sources.reserve(static_cast<size_t>(pegs_container->get_child_count()));
        for (const auto& child : pegs_container->get_children()) {
            sources.push_back(child->get_global_position());
        }
    }
    // The target starts at the origin, which makes the results local to the board area. They
    // depend on its size at this moment, so a later resize needs another sync; tokens already
    // placed are not moved by it.
    slot_positions = PegBoardMapping::map_slots(sources, eng::Rect(eng::Vector2(), board_area->get_size()));
    if (slot_positions.empty()) {
        hide_slot_highlight();
    }
    _rebuild_markers();
}

void PegEditPanel::_rebuild_markers() {
    while (marker_layer->get_child_count() > 0) {
        marker_layer->get_child(0)->free_later();
    }
    const eng::BoxStyle marker_style =
        ring_style(SLOT_MARKER_FILL, SLOT_MARKER_STROKE, 2.0, SLOT_MARKER_SIZE.x / 2.0);
    for (const eng::Vector2& position : slot_positions) {
        auto* marker = marker_layer->make_child<eng::Panel>("SlotMarker");
        marker->set_style(marker_style);
        marker->set_pointer_filter(eng::PointerFilter::IGNORE);
        // Slot positions are centres, so half the marker is taken off: a slot at (100, 100) gets a
        // rectangle starting at (62, 62).
        marker->set_rect(eng::Rect(position - SLOT_MARKER_SIZE * 0.5, SLOT_MARKER_SIZE));
    }
}

// The returned pointer does not own the token; the drag layer does. A refused token is destroyed
// when this call returns, so the caller must not keep an earlier raw pointer to it.
ShopItemToken* PegEditPanel::place_board_token(std::unique_ptr<ShopItemToken> token, int slot) {
    if (!token) {
        return nullptr;
    }
    if (!has_slot(slot)) {
        eng::Log::warning(
            "PegEditPanel",
            fmt::format("board slot {} is outside the {} slots; token not placed", slot, get_slot_count()));
        return nullptr;
    }
    ShopItemToken* placed = board_drag_layer->add(std::move(token));
    placed->apply_circle_frame(BOARD_TOKEN_SIZE, BOARD_TOKEN_PADDING);
    // The size has to be settled after the circle frame is applied and before the next line, which
    // centres the token with half of it.
    placed->set_size(placed->get_required_min_size());
    placed->set_position(slot_positions[static_cast<size_t>(slot)] - placed->get_size() * 0.5);
    return placed;
}

void PegEditPanel::show_slot_highlight(int slot) {
    if (!has_slot(slot)) {
        hide_slot_highlight();
        return;
    }
    // Half of 104 is taken off each way, so the ring reaches 52 beyond the slot's centre on every
    // side.
    slot_highlight->set_rect(eng::Rect(slot_positions[static_cast<size_t>(slot)] - SLOT_HIGHLIGHT_SIZE * 0.5,
                                       SLOT_HIGHLIGHT_SIZE));
    slot_highlight->show();
}

void PegEditPanel::hide_slot_highlight() {
    slot_highlight->hide();
}

bool PegEditPanel::is_slot_highlight_visible() const {
    return slot_highlight->is_visible();
}

void PegEditPanel::set_slot_highlight_texture(eng::TextureRef texture) {
    // Read before the move below, which leaves the parameter empty.
    const bool has_texture = texture != nullptr;
    slot_highlight->set_texture(std::move(texture));
    // Found by the name given in _build; if the two names differ, the ring stays visible over the
    // texture.
    if (auto* fallback = dynamic_cast<eng::Widget*>(slot_highlight->find_child("FallbackRing"))) {
        fallback->set_visible(!has_texture);
    }
}

int PegEditPanel::get_slot_at_screen(eng::Vector2 screen_position, double radius) const {
    if (slot_positions.empty()) {
        return -1;
    }
    // The point is brought into board-area space instead of moving the slots to the screen, so the
    // radius keeps its meaning when the board is scaled.
    const eng::Vector2 local = board_area->get_global_transform().affine_inverse().xform(screen_position);
    return PegBoardMapping::nearest_slot(slot_positions, local, radius);
}

// The first token with a slot of its own is the one shown moving. Without such a token the hint is
// a sweep across the board's centre.
std::vector<eng::Vector2> PegEditPanel::get_hint_drag_points() const {
    std::vector<int> occupied;
    const ShopItemToken* source = nullptr;
    for (const auto& child : board_drag_layer->get_children()) {
        const auto* token = dynamic_cast<const ShopItemToken*>(child.get());
        if (token == nullptr) {
            continue;
        }
        // Tokens without a slot add a negative number here, which matches no slot index and so
        // blocks nothing.
        occupied.push_back(token->source_slot);
        if (source == nullptr && token->source_slot >= 0) {
            source = token;
        }
    }
    if (source == nullptr) {
        const eng::Vector2 center = LoadoutSlotLookup::global_center(*board_area);
        // The sweep runs from right to left over 172 units, 86 on each side of the centre.
        return {center + eng::Vector2(HINT_SWEEP_HALF_WIDTH, 0.0),
                center - eng::Vector2(HINT_SWEEP_HALF_WIDTH, 0.0)};
    }
    const eng::Vector2 from = LoadoutSlotLookup::global_center(*source);
    const int target = PegBoardMapping::nearest_free_slot(slot_positions, source->source_slot, occupied);
    // Also reached when the token's source_slot lies outside the current slot list, because
    // nearest_free_slot answers -1 for that too.
    if (target < 0) {
        return {from, from + HINT_LONE_SLOT_OFFSET};
    }
    // The slot is local to the board area while the token's centre is already on screen, so only
    // the slot needs the transform.
    return {from, board_area->get_global_transform().xform(slot_positions[static_cast<size_t>(target)])};
}

// ---- tray paging ---------------------------------------------------------------------------

double PegEditPanel::grid_top_offset(double section_height) {
    return LoadoutPanelStyle::grid_top_offset(section_height, INVENTORY_CONTENT_HEIGHT);
}

// Both offsets move together, so the scroll area stays 184 high wherever the section's height puts
// it.
void PegEditPanel::_center_inventory_grid() {
    const double top = grid_top_offset(inventory_area->get_size().y);
    inventory_scroll->set_offset(eng::Side::TOP, top);
    inventory_scroll->set_offset(eng::Side::BOTTOM, top + INVENTORY_CONTENT_HEIGHT);
}

// Call it whenever the number of pegs changes, as the page range comes from this count. The scroll
// goes back to zero because the old position belonged to the previous content. No page signal is
// emitted, so the caller refills the grid itself.
void PegEditPanel::set_inventory_item_count(int item_count) {
    _paging.set_item_count(item_count);
    pager->show_paging(_paging);
    inventory_grid->set_columns(INVENTORY_COLUMNS);
    inventory_scroll->set_scroll_horizontal(0.0);
    _center_inventory_grid();
}

int PegEditPanel::get_inventory_page_start() const {
    return _paging.page_start();
}

int PegEditPanel::get_inventory_page_end(int item_count) const {
    return _paging.page_end(item_count);
}

void PegEditPanel::previous_inventory_page() {
    // When the paging reports no move, nothing is redrawn and no signal goes out.
    if (_paging.go_previous()) {
        pager->show_paging(_paging);
        // Emitted last, so a listener that asks for the page start already gets the new page.
        inventory_page_changed.emit();
    }
}

void PegEditPanel::next_inventory_page() {
    // Mirrors previous_inventory_page, with the same order of update before signal.
    if (_paging.go_next()) {
        pager->show_paging(_paging);
        inventory_page_changed.emit();
    }
}

}  // namespace game
