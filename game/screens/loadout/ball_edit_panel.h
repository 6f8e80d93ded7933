#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "game/screens/loadout/loadout_reserve_panel.h"

namespace game {

/// The BALLS tab of the edit screen: the active-balls row on top and the paged ball reserve below.
/// A passive view: it builds its own sections, owns the reserve's page state and answers slot
/// lookups, but never reads the run. The loadout editor controller fills both grids and rebuilds
/// them when `reserve_page_changed` fires. Owned by the edit screen's content area.
class BallEditPanel : public LoadoutReservePanel {
public:
    static constexpr int RESERVE_PAGE_SIZE = 24;
    static constexpr int RESERVE_LAYOUT_ROWS = 4;
    static constexpr double RESERVE_ROW_SEPARATION = 16.0;
    /// Four rows of 84 with three gaps of 16.
    static constexpr double RESERVE_CONTENT_HEIGHT = 384.0;
    /// Half the hint sweep across the equipped row when no ball can be shown moving.
    static constexpr double HINT_SWEEP_HALF_WIDTH = 72.0;

    explicit BallEditPanel(std::string name = "BallEditPanel");

    // ---- the row the controller reads and fills (owned by this panel's tree) -----------------
    /// A drop anywhere in its screen rectangle targets the equipped row.
    eng::Widget* equipped_area = nullptr;
    /// Equipped ball tokens in equip order, then empty circle frames up to the ball slot count.
    eng::Grid* equipped_grid = nullptr;
    eng::Label* equipped_title = nullptr;

    // ---- lookups -----------------------------------------------------------------------------
    /// Index of the equipped-grid child under the screen point; the child count elsewhere in the
    /// equipped section; -1 outside it.
    int get_equipped_slot_at_screen(eng::Vector2 screen_position) const;
    /// [from, to] in screen coordinates for the tutorial's drag demonstration.
    std::vector<eng::Vector2> get_hint_drag_points() const;

    /// Top offset of the reserve scroll area inside its section for a section this high.
    static double grid_top_offset(double section_height);

private:
    void _refresh_texts() override;
};

}  // namespace game
