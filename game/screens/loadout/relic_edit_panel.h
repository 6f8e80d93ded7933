#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "game/screens/loadout/loadout_pager.h"
#include "game/screens/loadout/loadout_paging.h"

namespace game {

/// The RELICS tab of the edit screen: the relic slots on top and the paged relic reserve below.
/// A passive view like the ball panel: the loadout editor controller fills its grids, sizes the
/// slot section and rebuilds the tab when `reserve_page_changed` fires. Owned by the edit
/// screen's content area.
class RelicEditPanel : public eng::Widget {
public:
    static constexpr int RESERVE_PAGE_SIZE = 36;
    static constexpr int RESERVE_LAYOUT_ROWS = 6;
    static constexpr int RESERVE_COLUMNS = 6;
    static constexpr double RESERVE_ICON_HEIGHT = 84.0;
    static constexpr double RESERVE_ROW_SEPARATION = 8.0;
    /// Six rows of 84 with five gaps of 8.
    static constexpr double RESERVE_CONTENT_HEIGHT = 544.0;
    static constexpr double MIN_GRID_TOP_OFFSET = 30.0;

    explicit RelicEditPanel(std::string name = "RelicEditPanel");

    // ---- parts the controller reads and fills (owned by this panel's tree) -------------------
    eng::Widget* slots_area = nullptr;
    /// Equipped relic tokens in order, then empty circle frames up to the relic slot count.
    eng::Grid* slots_grid = nullptr;
    /// A drop of an equipped relic inside it unequips the relic.
    eng::Widget* reserve_area = nullptr;
    eng::Grid* reserve_grid = nullptr;
    eng::ScrollView* reserve_scroll = nullptr;
    eng::Label* slots_title = nullptr;
    eng::Label* reserve_title = nullptr;
    LoadoutPager* pager = nullptr;

    // ---- paging ------------------------------------------------------------------------------
    /// Recomputes the pages for `item_count` reserve relics, updates the pager and re-centres
    /// the reserve grid (now and once more at the end of the frame, after layout settles).
    void set_reserve_item_count(int item_count);
    int get_reserve_page_start() const;
    int get_reserve_page_end(int item_count) const;
    int reserve_page() const { return _paging.page(); }
    int reserve_page_count() const { return _paging.page_count(); }
    const LoadoutPaging& reserve_paging() const { return _paging; }
    void previous_reserve_page();
    void next_reserve_page();

    // ---- lookups -----------------------------------------------------------------------------
    /// Index of the slot-grid child under the screen point; the child count elsewhere in the
    /// slot section; -1 outside it.
    int get_slot_at_screen(eng::Vector2 screen_position) const;

    static double grid_top_offset(double section_height);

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
