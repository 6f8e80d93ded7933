#include "game/screens/loadout/relic_edit_panel.h"

#include <utility>

#include "engine/core/deferred_calls.h"
#include "engine/core/object_id.h"
#include "engine/core/translation.h"
#include "game/screens/loadout/loadout_panel_style.h"
#include "game/screens/loadout/loadout_slot_lookup.h"

namespace game {

RelicEditPanel::RelicEditPanel(std::string name)
    : LoadoutReservePanel(std::move(name),
                          {RESERVE_PAGE_SIZE, RESERVE_ROW_SEPARATION, RESERVE_CONTENT_HEIGHT}) {
    // The controller sets the slot section's minimum height from the number of slot rows.
    const RowSection row = _add_row_section("Slots", SLOTS_INITIAL_HEIGHT, 6, SLOTS_BOTTOM_INSET);
    slots_area = row.area;
    slots_title = row.title;
    slots_grid = row.grid;
    _add_reserve_section();
}

void RelicEditPanel::_refresh_texts() {
    const eng::Translation& texts = eng::Translation::instance();
    slots_title->set_text(texts.tr("RELIC SLOTS"));
    reserve_title->set_text(texts.tr("RELICS"));
}

double RelicEditPanel::grid_top_offset(double section_height) {
    return LoadoutPanelStyle::grid_top_offset(section_height, RESERVE_CONTENT_HEIGHT);
}

void RelicEditPanel::set_reserve_item_count(int item_count) {
    LoadoutReservePanel::set_reserve_item_count(item_count);
    // The slot section's height is set right after this call, so centre again once it settled.
    const eng::ObjectId self = id();
    eng::DeferredCalls::push([self] {
        if (auto* panel = eng::object_cast<RelicEditPanel>(self)) {
            panel->_center_reserve_grid();
        }
    });
}

int RelicEditPanel::get_slot_at_screen(eng::Vector2 screen_position) const {
    return LoadoutSlotLookup::slot_at(slots_grid, slots_area, screen_position);
}

}  // namespace game
