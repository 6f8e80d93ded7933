#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/core/signal.h"
#include "game/items/item_type.h"

namespace eng {
class Node;
class Widget;
struct InputEvent;
}  // namespace eng

namespace game {

class BallEditPanel;
class Item;
class ItemVisual;
class ItemsDatabase;
class LoadoutReservePanel;
class PegEditPanel;
class RelicEditPanel;
class RunLoadoutService;
class RunState;
class ShopItemToken;

/// The drag-and-drop logic of the edit screen. It builds the item tokens of the ball, peg and
/// relic tabs into their edit panels; while a drag lasts it moves the floating preview with the
/// pointer, highlights the peg slot under it and previews where the other items would move; on
/// a drop it finds the target slot and asks the loadout service to carry out the edit.
///
/// It never changes the run itself and emits no bus signal: the edit screen owns one controller
/// (a plain object, no node), feeds it the pointer, ends drags on release, sells, emits
/// `loadout_changed` after a change and rebuilds the tab after every drop. The run, catalogue and
/// loadout service given to `setup` must outlive the controller; the nodes are held by id, so a
/// panel freed before the controller is simply skipped.
class LoadoutEditorController : public eng::Object {
public:
    static constexpr double PEG_DROP_RADIUS = 82.0;
    static constexpr eng::Vector2 PEG_INVENTORY_ICON_SIZE{84.0, 84.0};
    static constexpr double PEG_INVENTORY_PADDING = 12.0;
    static constexpr int BALL_BOARD_COLUMNS = 5;
    static constexpr eng::Vector2 BALL_BOARD_SLOT_SIZE{104.0, 104.0};
    static constexpr eng::Vector2 BALL_TRAY_SLOT_SIZE{84.0, 84.0};
    static constexpr eng::Vector2 RELIC_BOARD_SLOT_SIZE{84.0, 84.0};
    static constexpr eng::Vector2 RELIC_TRAY_SLOT_SIZE{84.0, 84.0};
    static constexpr double CIRCLE_FRAME_PADDING = 4.0;
    static constexpr double BOARD_CIRCLE_BORDER_WIDTH = 6.0;
    static constexpr double TRAY_CIRCLE_BORDER_WIDTH = 3.0;
    static constexpr double BOARD_GRID_V_SEPARATION = 16.0;
    static constexpr double BOARD_SECTION_VERTICAL_INSET = 62.0;
    static constexpr double SWAP_PREVIEW_DURATION = 0.14;
    static constexpr double SWAP_PREVIEW_RETURN_DURATION = 0.12;
    static constexpr int FLOATING_DRAG_PREVIEW_Z_INDEX = 100;
    static constexpr int GHOST_Z_INDEX = 90;
    static constexpr eng::Vector2 DRAG_PREVIEW_SIZE{86.0, 86.0};
    static constexpr float DRAGGED_ICON_ALPHA = 0.2f;
    /// The light outline of board circles and empty slots.
    static constexpr eng::Color BOARD_CIRCLE_BORDER_COLOR{0.96f, 0.90f, 0.76f, 1.0f};
    /// `get_drag_pointer_index` while idle, or when no pointer event was noted for the drag.
    static constexpr int NO_POINTER = -2;

    static constexpr const char* KIND_BALL_EQUIPPED = "ball_equipped";
    static constexpr const char* KIND_BALL_RESERVE = "ball_reserve";
    static constexpr const char* KIND_PEG_BOARD = "peg_board";
    static constexpr const char* KIND_PEG_INVENTORY = "peg_inventory";
    static constexpr const char* KIND_RELIC_EQUIPPED = "relic_equipped";
    static constexpr const char* KIND_RELIC_RESERVE = "relic_reserve";

    LoadoutEditorController();
    ~LoadoutEditorController() override;

    /// Stores the references (none owned; any may be null), hides the drag preview, sizes it
    /// 86 x 86 at drawing order 100 and connects the panels' page signals to their rebuilds.
    void setup(RunState* run_state, ItemsDatabase* database, RunLoadoutService* loadout,
               eng::Node* pegs_container, PegEditPanel* peg_edit_panel, BallEditPanel* ball_edit_panel,
               RelicEditPanel* relic_edit_panel, eng::Widget* sell_drop_zone, ItemVisual* drag_preview);

    // ---- building the tabs (end any drag first; tokens are freed at the end of the frame) ----
    void populate_peg_editor();
    void populate_ball_editor();
    void populate_relic_editor();

    // ---- dragging ----------------------------------------------------------------------------
    /// A dragged token exists.
    bool is_dragging() const;
    /// Follows the drag to a global pointer position; nothing while idle. Call every frame and
    /// on every move of the dragging pointer.
    void update_drag_preview(eng::Vector2 mouse_position);
    /// Each ends the drag, carries out the drop at a global position and returns true when the
    /// loadout changed.
    bool finish_ball_drag(eng::Vector2 position);
    bool finish_peg_drag(eng::Vector2 position);
    bool finish_relic_drag(eng::Vector2 position);
    /// Ends the drag; the dragged item when `position` lies in the sell zone, else null. The sale
    /// is the caller's.
    std::shared_ptr<Item> finish_sell_drag(eng::Vector2 position);
    /// Ends the drag without a drop.
    void cancel_item_drag();

    // ---- which pointer drags ------------------------------------------------------------------
    /// The edit screen hands every pointer event here in its pre-widget pass, so the controller
    /// knows which finger (or the mouse) started the drag that the token reports right after.
    void note_pointer_event(const eng::InputEvent& event);
    /// Pins the dragging pointer (touch index, or -1 for the mouse); NO_POINTER accepts any.
    void set_drag_pointer_index(int pointer_index) { _drag_pointer = pointer_index; }
    /// The pointer that drags, or NO_POINTER when unknown or idle.
    int get_drag_pointer_index() const { return _drag_pointer; }
    /// True for the release that ends the current drag: the primary button for a mouse drag, the
    /// dragging finger's lift for a touch drag; other fingers are ignored. Any release when the
    /// dragging pointer is unknown; false while idle.
    bool is_drag_release(const eng::InputEvent& event) const;
    /// True for a move of the dragging pointer (a touch drag of that finger, or mouse motion).
    bool is_drag_motion(const eng::InputEvent& event) const;
    /// Where the dragging pointer was last seen by `note_pointer_event` (a touch drag's finger is
    /// not the mouse position); Vector2::unset() when none was noted.
    eng::Vector2 get_drag_pointer_position() const { return _drag_pointer_position; }

    // ---- read by the edit screen and tests ----------------------------------------------------
    ShopItemToken* get_dragged_token() const;
    const std::shared_ptr<Item>& get_dragged_item() const { return _dragged_item; }
    const std::string& get_drag_source_kind() const { return _drag_source_kind; }
    int get_drag_source_slot() const { return _drag_source_slot; }
    ShopItemToken* get_swap_preview_token() const;
    const std::vector<eng::Rect>& get_drag_slot_rects() const { return _drag_slot_rects; }
    /// Ghost token showing equipped slot `index` now, or null.
    ShopItemToken* get_ghost_for_slot(int index) const;
    /// The slot ghost `index` shows now; -1 when there is no ghost for it.
    int get_ghost_shown_slot(int index) const;
    int get_ghost_count() const { return static_cast<int>(_ghosts.size()); }

    /// A token with an item was tapped: the item and the token's global rectangle.
    eng::Signal<std::shared_ptr<Item>, eng::Rect> item_tapped;

private:
    struct Ghost {
        eng::ObjectId token;
        int shown_slot = -1;
    };
    /// The source kinds and loadout edits of one equipped row (balls or relics).
    struct RowDrop;
    static const RowDrop BALL_ROW;
    static const RowDrop RELIC_ROW;

    std::unique_ptr<ShopItemToken> _make_token(const std::shared_ptr<Item>& item, const char* kind, int slot);
    void _connect_token(ShopItemToken& token);
    void _on_token_tapped(ShopItemToken* token);
    void _on_drag_started(ShopItemToken* token);
    void _clear_children(eng::Node* node) const;
    void _add_empty_slot(eng::Node* grid, eng::Vector2 size) const;
    std::shared_ptr<Item> _find_owned(const std::string& id) const;
    /// Fills the reserve grid with the current page of the run's `type` items not in `equipped`.
    void _populate_reserve(LoadoutReservePanel& panel, ItemType::Type type,
                           const std::vector<std::string>& equipped, const char* kind,
                           eng::Vector2 slot_size);

    int _nearest_equipped_slot(eng::Vector2 position) const;
    void _update_ball_insert_preview(eng::Vector2 position);
    void _make_ghosts();
    void _update_swap_preview(eng::Vector2 position);
    ShopItemToken* _swap_candidate(eng::Vector2 position) const;
    int _captured_rect_at(eng::Vector2 position) const;
    void _end_drag();
    /// Ends the drag and carries out a ball or relic drop on `target` (-1: no slot), unequipping
    /// an equipped item let go over the panel's reserve; true when the loadout changed.
    bool _finish_row_drop(const RowDrop& row, const LoadoutReservePanel* panel, eng::Vector2 position,
                          int target);

    PegEditPanel* _peg_panel() const;
    BallEditPanel* _ball_panel() const;
    RelicEditPanel* _relic_panel() const;
    ItemVisual* _preview() const;

    RunState* _run_state = nullptr;
    ItemsDatabase* _database = nullptr;
    RunLoadoutService* _loadout = nullptr;
    eng::ObjectId _pegs_container;
    eng::ObjectId _peg_panel_id;
    eng::ObjectId _ball_panel_id;
    eng::ObjectId _relic_panel_id;
    eng::ObjectId _sell_drop_zone;
    eng::ObjectId _drag_preview;

    eng::ObjectId _dragged_token;
    std::shared_ptr<Item> _dragged_item;
    std::string _drag_source_kind;
    int _drag_source_slot = -1;
    eng::ObjectId _swap_preview_token;
    std::vector<eng::Rect> _drag_slot_rects;
    std::map<int, Ghost> _ghosts;
    bool _ghosts_made = false;
    int _drag_pointer = NO_POINTER;
    int _last_motion_pointer = NO_POINTER;
    eng::Vector2 _last_motion_position = eng::Vector2::unset();
    eng::Vector2 _drag_pointer_position = eng::Vector2::unset();
    eng::Connection _page_connections[3];
};

}  // namespace game
