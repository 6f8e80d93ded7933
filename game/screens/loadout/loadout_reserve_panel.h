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
#include "game/screens/loadout/loadout_panel_style.h"

namespace eng {
class VBox;
}  // namespace eng

namespace game {

/// What the BALLS and RELICS tabs have in common: a column of two sections, an equipped row on a
/// dark fill on top and a titled, paged reserve grid with its pager below. This base builds both
/// sections, owns the reserve's page state and keeps the reserve grid centred; the tab adds its
/// own names for the row's parts, its texts and its lookups. Never made on its own: owned, like
/// the tabs, by the edit screen's content area.
class LoadoutReservePanel : public eng::Widget {
public:
    /// Every reserve is the shared paged grid: six tokens of 84 a row.
    static constexpr int RESERVE_COLUMNS = 6;
    static constexpr double RESERVE_ICON_HEIGHT = 84.0;
    static constexpr double MIN_GRID_TOP_OFFSET = LoadoutPanelStyle::MIN_GRID_TOP_OFFSET;

    // ---- the reserve, read and filled by the loadout editor controller ----------------------
    /// A drop of an equipped item inside it unequips the item.
    eng::Widget* reserve_area = nullptr;
    /// Reserve tokens of the current page.
    eng::Grid* reserve_grid = nullptr;
    eng::ScrollView* reserve_scroll = nullptr;
    eng::Label* reserve_title = nullptr;
    LoadoutPager* pager = nullptr;

    // ---- paging ------------------------------------------------------------------------------
    /// Recomputes the pages for `item_count` reserve items, updates the pager and re-centres
    /// the reserve grid. Call before adding the page's tokens.
    virtual void set_reserve_item_count(int item_count);
    /// First index, in the controller's reserve list, shown on the current page.
    int get_reserve_page_start() const;
    /// One past the last index shown on the current page for `item_count` reserve items.
    int get_reserve_page_end(int item_count) const;
    int reserve_page() const { return _paging.page(); }
    int reserve_page_count() const { return _paging.page_count(); }
    const LoadoutPaging& reserve_paging() const { return _paging; }
    /// The pager's presses; ignored at either end, else the page moves and the signal fires.
    void previous_reserve_page();
    void next_reserve_page();

    /// No arguments: the controller repopulates the whole tab.
    eng::Signal<> reserve_page_changed;

protected:
    /// How one tab's reserve is laid out.
    struct ReserveShape {
        int page_size = 1;
        double row_separation = 0.0;
        /// The height of a full page, the grid's rows and gaps.
        double content_height = 0.0;
    };

    /// The parts of the equipped row section, owned by this panel's tree.
    struct RowSection {
        eng::Widget* area = nullptr;
        eng::Label* title = nullptr;
        eng::Grid* grid = nullptr;
    };

    /// Makes the empty column; the tab then adds its row section and the reserve, in that order.
    LoadoutReservePanel(std::string name, const ReserveShape& shape);

    /// The row section on top: "<prefix>Area" at least `minimum_height` high with its title and
    /// `columns` columns of grid centred between the title and `bottom_inset` above the bottom.
    RowSection _add_row_section(const std::string& prefix, double minimum_height, int columns,
                                double bottom_inset);
    /// The reserve section below the row, filling the rest of the column.
    void _add_reserve_section();
    void _center_reserve_grid();

    void on_ready() override;

private:
    /// Sets the section titles in the current locale; called when ready and on every change.
    virtual void _refresh_texts() = 0;

    eng::VBox* _sections = nullptr;
    ReserveShape _shape;
    LoadoutPaging _paging;
};

}  // namespace game
