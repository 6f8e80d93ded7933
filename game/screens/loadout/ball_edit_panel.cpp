/*
 * Builds the equipped row above the ball reserve and answers screen-space questions about that
 * row. The widget pointers are set once in the constructor, and the title, lookup and hint methods
 * use them without a null check.
 */
#include "game/screens/loadout/ball_edit_panel.h"

#include <utility>

#include "engine/core/translation.h"
#include "game/screens/loadout/loadout_panel_style.h"
#include "game/screens/loadout/loadout_slot_lookup.h"
#include "game/screens/widgets/shop_item_token.h"

namespace game {

BallEditPanel::BallEditPanel(std::string name)
    : LoadoutReservePanel(std::move(name),
                          {RESERVE_PAGE_SIZE, RESERVE_ROW_SEPARATION, RESERVE_CONTENT_HEIGHT}) {
    // Active balls: title on top, the equipped row centred below it.
    const RowSection row =
        _add_row_section("Equipped", LoadoutPanelStyle::BALL_EQUIPPED_SECTION_HEIGHT, 5, 0.0);
    equipped_area = row.area;
    equipped_title = row.title;
    equipped_grid = row.grid;
    _add_reserve_section();
}

void BallEditPanel::_refresh_texts() {
    const eng::Translation& texts = eng::Translation::instance();
    equipped_title->set_text(texts.tr("ACTIVE BALLS"));
    reserve_title->set_text(texts.tr("BALLS"));
}

// Measured against the fixed height of four rows, so a page with fewer balls does not shift the
// grid.
double BallEditPanel::grid_top_offset(double section_height) {
    return LoadoutPanelStyle::grid_top_offset(section_height, RESERVE_CONTENT_HEIGHT);
}

int BallEditPanel::get_equipped_slot_at_screen(eng::Vector2 screen_position) const {
    return LoadoutSlotLookup::slot_at(equipped_grid, equipped_area, screen_position);
}

// The drag runs from the first ball token to the first other widget in the row, be it a token or
// an empty frame. With children frame, token, token it goes from index 1 to index 0.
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
    // Without a token, or with nothing beside it, the hint sweeps level across the area's centre:
    // a centre x of 360 gives 288 to 432.
    const eng::Vector2 center = LoadoutSlotLookup::global_center(*equipped_area);
    return {center - eng::Vector2(HINT_SWEEP_HALF_WIDTH, 0.0),
            center + eng::Vector2(HINT_SWEEP_HALF_WIDTH, 0.0)};
}

}  // namespace game
