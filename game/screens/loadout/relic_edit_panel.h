#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "game/screens/loadout/loadout_panel_style.h"
#include "game/screens/loadout/loadout_reserve_panel.h"

namespace game {

/// The RELICS tab of the edit screen: the relic slots on top and the paged relic reserve below.
/// A passive view like the ball panel: the loadout editor controller fills its grids, sizes the
/// slot section and rebuilds the tab when `reserve_page_changed` fires. Owned by the edit
/// screen's content area.
class RelicEditPanel : public LoadoutReservePanel {
public:
    static constexpr int RESERVE_PAGE_SIZE = 36;
    static constexpr int RESERVE_LAYOUT_ROWS = 6;
    static constexpr double RESERVE_ROW_SEPARATION = 8.0;
    /// Six rows of 84 with five gaps of 8.
    static constexpr double RESERVE_CONTENT_HEIGHT = 544.0;
    /// The slot section's height until the controller sizes it from the number of slot rows.
    static constexpr double SLOTS_INITIAL_HEIGHT = 146.0;
    /// Room kept under the slot grid: the controller's vertical inset less the title above it.
    static constexpr double SLOTS_BOTTOM_INSET = 62.0 - LoadoutPanelStyle::SECTION_TITLE_HEIGHT;

    explicit RelicEditPanel(std::string name = "RelicEditPanel");

    // ---- the slots the controller reads and fills (owned by this panel's tree) ---------------
    eng::Widget* slots_area = nullptr;
    /// Equipped relic tokens in order, then empty circle frames up to the relic slot count.
    eng::Grid* slots_grid = nullptr;
    eng::Label* slots_title = nullptr;

    /// As the base, and re-centres once more at the end of the frame, after layout settles.
    void set_reserve_item_count(int item_count) override;

    // ---- lookups -----------------------------------------------------------------------------
    /// Index of the slot-grid child under the screen point; the child count elsewhere in the
    /// slot section; -1 outside it.
    int get_slot_at_screen(eng::Vector2 screen_position) const;

    static double grid_top_offset(double section_height);

private:
    void _refresh_texts() override;
};

}  // namespace game
