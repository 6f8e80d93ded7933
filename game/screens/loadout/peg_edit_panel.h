#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/ui/grid.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "game/screens/loadout/loadout_pager.h"
#include "game/screens/loadout/loadout_paging.h"
#include "game/screens/loadout/loadout_panel_style.h"
#include "game/screens/widgets/shop_item_token.h"

namespace game {

/// The PEGS tab of the edit screen: a miniature of the board with one marker per peg slot and a
/// token per placed peg, and the paged peg tray below. A passive view: it maps the board's slot
/// layout into the miniature, pages the tray, places board tokens and finds the slot under a
/// point; the loadout editor controller fills it and decides what a drop does. Owned by the edit
/// screen's content area.
class PegEditPanel : public eng::Widget {
public:
    static constexpr int INVENTORY_PAGE_SIZE = 12;
    static constexpr int INVENTORY_LAYOUT_ROWS = 2;
    static constexpr int INVENTORY_COLUMNS = 6;
    static constexpr double INVENTORY_ICON_HEIGHT = 84.0;
    static constexpr double INVENTORY_ROW_SEPARATION = 16.0;
    /// Two rows of 84 with one gap of 16.
    static constexpr double INVENTORY_CONTENT_HEIGHT = 184.0;
    static constexpr double MIN_GRID_TOP_OFFSET = LoadoutPanelStyle::MIN_GRID_TOP_OFFSET;
    static constexpr eng::Vector2 SLOT_MARKER_SIZE{76.0, 76.0};
    static constexpr eng::Vector2 BOARD_TOKEN_SIZE{72.0, 72.0};
    static constexpr eng::Vector2 SLOT_HIGHLIGHT_SIZE{104.0, 104.0};
    static constexpr double BOARD_TOKEN_PADDING = 9.0;
    static constexpr eng::Color SLOT_MARKER_FILL{0.10f, 0.16f, 0.28f, 0.55f};
    static constexpr eng::Color SLOT_MARKER_STROKE{0.93f, 0.88f, 0.78f, 0.92f};
    /// Offset of the hint sweep through the board's centre when no peg can be shown moving.
    static constexpr double HINT_SWEEP_HALF_WIDTH = 86.0;
    /// Where the hint points when the board has no other slot to move to.
    static constexpr eng::Vector2 HINT_LONE_SLOT_OFFSET{-96.0, -42.0};

    explicit PegEditPanel(std::string name = "PegEditPanel");

    // ---- parts the controller reads and fills (owned by this panel's tree) -------------------
    /// The board miniature; slot positions are in its local coordinates.
    eng::Widget* board_area = nullptr;
    /// One token per placed peg, inside the board area.
    eng::Widget* board_drag_layer = nullptr;
    /// Slot markers, drawn below the board tokens.
    eng::Widget* marker_layer = nullptr;
    eng::ImageView* slot_highlight = nullptr;
    /// A drop of a board peg inside it takes the peg off the board.
    eng::Widget* inventory_area = nullptr;
    eng::Grid* inventory_grid = nullptr;
    eng::ScrollView* inventory_scroll = nullptr;
    LoadoutPager* pager = nullptr;
    /// One point per board slot in slot order, in board-area coordinates; empty until the first
    /// `sync_slots_from_pegs`.
    std::vector<eng::Vector2> slot_positions;

    // ---- board -------------------------------------------------------------------------------
    /// Maps the global positions of `pegs_container`'s children (the board's peg slots, in slot
    /// order) into `slot_positions` and rebuilds the markers. Null or childless: no slots.
    void sync_slots_from_pegs(const eng::Node* pegs_container);
    int get_slot_count() const { return static_cast<int>(slot_positions.size()); }
    bool has_slot(int slot) const { return slot >= 0 && slot < get_slot_count(); }
    /// Takes `token` into the board layer, frames it as a 72 x 72 circle and centres it on the
    /// slot. A slot outside `slot_positions` is refused with a warning and the token dropped;
    /// returns the placed token or null.
    ShopItemToken* place_board_token(std::unique_ptr<ShopItemToken> token, int slot);
    /// Hides the highlight for a slot outside the slot list.
    void show_slot_highlight(int slot);
    void hide_slot_highlight();
    bool is_slot_highlight_visible() const;
    /// The slot nearest to the screen point within `radius` (board-area units, a slot exactly at
    /// the radius counts, ties go to the higher index); -1 when none.
    int get_slot_at_screen(eng::Vector2 screen_position, double radius) const;
    /// [from, to] in screen coordinates for the tutorial's drag demonstration.
    std::vector<eng::Vector2> get_hint_drag_points() const;
    /// The highlight's texture (scene content); a plain ring is drawn when none is set.
    void set_slot_highlight_texture(eng::TextureRef texture);

    // ---- tray paging -------------------------------------------------------------------------
    /// Recomputes the tray pages for `item_count` pegs, updates the pager, sets the tray to six
    /// columns, scrolls it back to its left edge and re-centres it.
    void set_inventory_item_count(int item_count);
    int get_inventory_page_start() const;
    int get_inventory_page_end(int item_count) const;
    int inventory_page() const { return _paging.page(); }
    int inventory_page_count() const { return _paging.page_count(); }
    const LoadoutPaging& inventory_paging() const { return _paging; }
    void previous_inventory_page();
    void next_inventory_page();

    static double grid_top_offset(double section_height);

    eng::Signal<> inventory_page_changed;

private:
    void _build();
    void _rebuild_markers();
    void _center_inventory_grid();

    LoadoutPaging _paging{INVENTORY_PAGE_SIZE};
};

}  // namespace game
