#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "game/screens/loadout/loadout_pager.h"
#include "game/screens/loadout/loadout_paging.h"

namespace game {

/// The BALLS tab of the edit screen: the active-balls row on top and the paged ball reserve below.
/// A passive view: it builds its own sections, owns the reserve's page state and answers slot
/// lookups, but never reads the run. The loadout editor controller fills both grids and rebuilds
/// them when `reserve_page_changed` fires. Owned by the edit screen's content area.
class BallEditPanel : public eng::Widget {
public:
    static constexpr int RESERVE_PAGE_SIZE = 24;
    static constexpr int RESERVE_LAYOUT_ROWS = 4;
    static constexpr int RESERVE_COLUMNS = 6;
    static constexpr double RESERVE_ICON_HEIGHT = 84.0;
    static constexpr double RESERVE_ROW_SEPARATION = 16.0;
    /// Four rows of 84 with three gaps of 16.
    static constexpr double RESERVE_CONTENT_HEIGHT = 384.0;
    static constexpr double MIN_GRID_TOP_OFFSET = 30.0;
    /// Half the hint sweep across the equipped row when no ball can be shown moving.
    static constexpr double HINT_SWEEP_HALF_WIDTH = 72.0;

    explicit BallEditPanel(std::string name = "BallEditPanel");

    // ---- parts the controller reads and fills (owned by this panel's tree) -------------------
    /// A drop anywhere in its screen rectangle targets the equipped row.
    eng::Widget* equipped_area = nullptr;
    /// Equipped ball tokens in equip order, then empty circle frames up to the ball slot count.
    eng::Grid* equipped_grid = nullptr;
    /// A drop of an equipped ball inside it unequips the ball.
    eng::Widget* reserve_area = nullptr;
    /// Reserve ball tokens of the current page.
    eng::Grid* reserve_grid = nullptr;
    eng::ScrollView* reserve_scroll = nullptr;
    eng::Label* equipped_title = nullptr;
    eng::Label* reserve_title = nullptr;
    LoadoutPager* pager = nullptr;

    // ---- paging ------------------------------------------------------------------------------
    /// Recomputes the pages for `item_count` reserve balls, updates the pager and re-centres
    /// the reserve grid. Call before adding the page's tokens.
    void set_reserve_item_count(int item_count);
    /// First index, in the controller's reserve list, shown on the current page.
    int get_reserve_page_start() const;
    /// One past the last index shown on the current page for `item_count` reserve balls.
    int get_reserve_page_end(int item_count) const;
    int reserve_page() const { return _paging.page(); }
    int reserve_page_count() const { return _paging.page_count(); }
    const LoadoutPaging& reserve_paging() const { return _paging; }
    /// The pager's presses; ignored at either end, else the page moves and the signal fires.
    void previous_reserve_page();
    void next_reserve_page();

    // ---- lookups -----------------------------------------------------------------------------
    /// Index of the equipped-grid child under the screen point; the child count elsewhere in the
    /// equipped section; -1 outside it.
    int get_equipped_slot_at_screen(eng::Vector2 screen_position) const;
    /// [from, to] in screen coordinates for the tutorial's drag demonstration.
    std::vector<eng::Vector2> get_hint_drag_points() const;

    /// Top offset of the reserve scroll area inside its section for a section this high.
    static double grid_top_offset(double section_height);

    /// No arguments: the controller repopulates the whole tab.
    eng::Signal<> reserve_page_changed;

protected:
    void on_ready() override;

private:
    void _build();
    void _refresh_texts();
    void _center_reserve_grid();

    LoadoutPaging _paging{RESERVE_PAGE_SIZE};
};

}  // namespace game
