/*
 * Turns the run's item lists into tokens, and drags of those tokens into loadout service calls. A
 * token's drag_started signal fills the shared drag state: item, source kind, source slot and
 * captured slot rects. Pointer updates read that state to move the previews, and the finish
 * methods use it to find a target. Each of them copies what it still needs, then runs _end_drag,
 * which resets the state before the service is asked to edit. Pointer events must reach
 * note_pointer_event before the token reports its drag, because the drag adopts the last pointer
 * noted.
 */
#include "game/screens/loadout/loadout_editor_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/ui/box_style.h"
#include "engine/ui/grid.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget.h"
#include "game/board/widgets/item_visual.h"
#include "game/items/ball_item.h"
#include "game/items/item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/run_state.h"
#include "game/run/items_database.h"
#include "game/run/run_loadout_service.h"
#include "game/run/shop_price_resolver.h"
#include "game/screens/loadout/ball_edit_panel.h"
#include "game/screens/loadout/loadout_reserve_panel.h"
#include "game/screens/loadout/peg_edit_panel.h"
#include "game/screens/loadout/relic_edit_panel.h"
#include "game/screens/widgets/shop_item_token.h"

namespace game {

namespace {

constexpr eng::Color OPAQUE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr eng::Color DRAGGED_ICON{1.0f, 1.0f, 1.0f, LoadoutEditorController::DRAGGED_ICON_ALPHA};
// Tints go to the icon inside a token and not to the token, so a slot whose icon is hidden still
// shows its circle frame.
constexpr eng::Color HIDDEN_ICON{1.0f, 1.0f, 1.0f, 0.0f};

// The std::string on the left makes this a comparison of text, not of pointers, so a kind copied
// out of a token still matches the constants.
bool is_ball_kind(const std::string& kind) {
    return kind == LoadoutEditorController::KIND_BALL_EQUIPPED ||
           kind == LoadoutEditorController::KIND_BALL_RESERVE;
}

// Rects come out in child order. A null grid gives an empty list, which the hit tests below treat
// as no slot found.
std::vector<eng::Rect> child_rects(const eng::Node* grid) {
    std::vector<eng::Rect> rects;
    if (grid == nullptr) {
        return rects;
    }
    for (const auto& child : grid->get_children()) {
        if (const auto* widget = dynamic_cast<const eng::Widget*>(child.get())) {
            rects.push_back(widget->get_global_rect());
        }
    }
    return rects;
}

void set_icon_tint(ShopItemToken& token, eng::Color color) {
    if (token.item_visual != nullptr) {
        token.item_visual->set_tint(color);
    }
}

// A rect from (0, 0) to (100, 100) has its centre at (50, 50); a size of 84 x 84 then gives the
// top left corner (8, 8).
eng::Vector2 top_left_centred_on(const eng::Rect& rect, eng::Vector2 size) {
    return rect.center() - size * 0.5;
}

}  // namespace

// Balls and relics share one drop routine, _finish_row_drop, and this table holds what differs
// between them. Pegs are not described here, as their drops go through finish_peg_drag.
struct LoadoutEditorController::RowDrop {
    const char* equipped_kind;
    const char* reserve_kind;
    // Called with the item id, the source kind, the source slot and the target slot. The source
    // slot is -1 for an item dragged out of the reserve.
    bool (RunLoadoutService::*move_to_equipped)(const std::string&, std::string_view, int64_t, int64_t);
    bool (RunLoadoutService::*unequip_from_slot)(int64_t);
};

const LoadoutEditorController::RowDrop LoadoutEditorController::BALL_ROW{
    KIND_BALL_EQUIPPED, KIND_BALL_RESERVE, &RunLoadoutService::move_ball_to_equipped,
    &RunLoadoutService::unequip_ball_from_slot};
const LoadoutEditorController::RowDrop LoadoutEditorController::RELIC_ROW{
    KIND_RELIC_EQUIPPED, KIND_RELIC_RESERVE, &RunLoadoutService::move_relic_to_equipped,
    &RunLoadoutService::unequip_relic_from_slot};

LoadoutEditorController::LoadoutEditorController() = default;

LoadoutEditorController::~LoadoutEditorController() {
    // Ghosts belong to the screen, not to a tab; a controller that goes away mid-drag takes them.
    for (auto& [slot, ghost] : _ghosts) {
        // The id resolves to null once the token is gone, and the parent test passes over a ghost
        // that has already been detached.
        if (auto* token = eng::object_cast<ShopItemToken>(ghost.token);
            token != nullptr && token->get_parent()) {
            token->free_later();
        }
    }
}

void LoadoutEditorController::setup(RunState* run_state, ItemsDatabase* database, RunLoadoutService* loadout,
                                    eng::Node* pegs_container, PegEditPanel* peg_edit_panel,
                                    BallEditPanel* ball_edit_panel, RelicEditPanel* relic_edit_panel,
                                    eng::Widget* sell_drop_zone, ItemVisual* drag_preview) {
    // The old panels must be disconnected before their ids are overwritten below. Later,
    // _peg_panel would resolve to the new panel, and the old one would go on triggering rebuilds.
    if (auto* old = _peg_panel()) {
        old->inventory_page_changed.disconnect(_page_connections[0]);
    }
    if (auto* old = _ball_panel()) {
        old->reserve_page_changed.disconnect(_page_connections[1]);
    }
    if (auto* old = _relic_panel()) {
        old->reserve_page_changed.disconnect(_page_connections[2]);
    }
    _run_state = run_state;
    _database = database;
    _loadout = loadout;
    // A null argument stores a default id, so calling setup again without a node also forgets the
    // earlier one.
    _pegs_container = pegs_container != nullptr ? pegs_container->id() : eng::ObjectId();
    _peg_panel_id = peg_edit_panel != nullptr ? peg_edit_panel->id() : eng::ObjectId();
    _ball_panel_id = ball_edit_panel != nullptr ? ball_edit_panel->id() : eng::ObjectId();
    _relic_panel_id = relic_edit_panel != nullptr ? relic_edit_panel->id() : eng::ObjectId();
    _sell_drop_zone = sell_drop_zone != nullptr ? sell_drop_zone->id() : eng::ObjectId();
    _drag_preview = drag_preview != nullptr ? drag_preview->id() : eng::ObjectId();

    if (drag_preview != nullptr) {
        drag_preview->hide();
        // The preview sits right under the pointer during a drag, so it must not take pointer
        // input meant for the widgets below it.
        drag_preview->set_pointer_filter(eng::PointerFilter::IGNORE);
        drag_preview->set_min_size(DRAG_PREVIEW_SIZE);
        drag_preview->set_size(DRAG_PREVIEW_SIZE);
        // At 100 the dragged icon is drawn over the ball ghosts, which use 90.
        drag_preview->set_z_index(FLOATING_DRAG_PREVIEW_Z_INDEX);
    }
    if (peg_edit_panel != nullptr) {
        // Turning a page rebuilds the whole tab, which then shows the tokens of the new page.
        // Index 0 holds the peg connection, 1 the balls and 2 the relics; setup relies on the same
        // numbering to disconnect.
        _page_connections[0] =
            peg_edit_panel->inventory_page_changed.connect(id(), [this] { populate_peg_editor(); });
    }
    if (ball_edit_panel != nullptr) {
        _page_connections[1] =
            ball_edit_panel->reserve_page_changed.connect(id(), [this] { populate_ball_editor(); });
    }
    if (relic_edit_panel != nullptr) {
        _page_connections[2] =
            relic_edit_panel->reserve_page_changed.connect(id(), [this] { populate_relic_editor(); });
    }
}

// ---- references ------------------------------------------------------------------------------

PegEditPanel* LoadoutEditorController::_peg_panel() const {
    // Looked up by id on every call, so callers test the result for null each time instead of
    // keeping the pointer between calls.
    return eng::object_cast<PegEditPanel>(_peg_panel_id);
}

BallEditPanel* LoadoutEditorController::_ball_panel() const {
    return eng::object_cast<BallEditPanel>(_ball_panel_id);
}

RelicEditPanel* LoadoutEditorController::_relic_panel() const {
    return eng::object_cast<RelicEditPanel>(_relic_panel_id);
}

ItemVisual* LoadoutEditorController::_preview() const {
    return eng::object_cast<ItemVisual>(_drag_preview);
}

ShopItemToken* LoadoutEditorController::get_dragged_token() const {
    return eng::object_cast<ShopItemToken>(_dragged_token);
}

ShopItemToken* LoadoutEditorController::get_swap_preview_token() const {
    return eng::object_cast<ShopItemToken>(_swap_preview_token);
}

// The index is the ball's own equipped slot, which is the key in _ghosts, even while the ghost is
// drawn in a neighbour's place. With ball 2 shown in slot 1, asking for 2 still finds that ghost.
ShopItemToken* LoadoutEditorController::get_ghost_for_slot(int index) const {
    const auto found = _ghosts.find(index);
    return found == _ghosts.end() ? nullptr : eng::object_cast<ShopItemToken>(found->second.token);
}

int LoadoutEditorController::get_ghost_shown_slot(int index) const {
    const auto found = _ghosts.find(index);
    return found == _ghosts.end() ? -1 : found->second.shown_slot;
}

// ---- building --------------------------------------------------------------------------------

void LoadoutEditorController::_clear_children(eng::Node* node) const {
    if (node == nullptr) {
        return;
    }
    // free_later detaches at once, so the grid is empty before the new tokens go in.
    while (node->get_child_count() > 0) {
        // Taking child 0 every time works only because the detach is immediate. If it were
        // deferred, the count would stay above zero and the loop would not end.
        node->get_child(0)->free_later();
    }
}

// With a catalogue its answer is final, even when null. Without one the run's pool is searched,
// passing over null entries; an unknown id or a missing run gives null.
std::shared_ptr<Item> LoadoutEditorController::_find_owned(const std::string& id) const {
    if (_database != nullptr) {
        return _database->get_item_by_id(id);
    }
    if (_run_state == nullptr) {
        return nullptr;
    }
    for (const auto& item : _run_state->item_pool) {
        if (item && item->id() == id) {
            return item;
        }
    }
    return nullptr;
}

std::unique_ptr<ShopItemToken> LoadoutEditorController::_make_token(const std::shared_ptr<Item>& item,
                                                                    const char* kind, int slot) {
    auto token = std::make_unique<ShopItemToken>();
    // A null item skips the price lookup and passes -1.0 instead, so a token can be built for an
    // id that resolved to nothing.
    const double refund = item ? ShopPriceResolver::get_sell_refund(item.get(), _run_state) : -1.0;
    token->setup(item, kind, slot, refund);
    _connect_token(*token);
    return token;
}

// Tokens from _make_token all report to these two handlers. Ghosts are built without this call, so
// they can start neither a drag nor a tap here.
void LoadoutEditorController::_connect_token(ShopItemToken& token) {
    token.drag_started.connect(id(), [this](ShopItemToken* source) { _on_drag_started(source); });
    token.tapped.connect(id(), [this](ShopItemToken* source) { _on_token_tapped(source); });
}

void LoadoutEditorController::_add_empty_slot(eng::Node* grid, eng::Vector2 size) const {
    if (grid == nullptr) {
        return;
    }
    auto* slot = grid->make_child<eng::Panel>("EmptySlot");
    eng::BoxStyle style;
    style.draw_center = false;
    style.border_color = BOARD_CIRCLE_BORDER_COLOR;
    style.set_border_width_all(BOARD_CIRCLE_BORDER_WIDTH);
    // Half the width as corner radius turns the square panel into a circle: 104 gives 52 and 84
    // gives 42. Truncation keeps the radius whole for odd widths, so 85 also gives 42.
    style.set_corner_radius_all(std::trunc(size.x / 2.0));
    slot->set_style(style);
    slot->set_pointer_filter(eng::PointerFilter::IGNORE);
    slot->set_min_size(size);
}

// Reads _run_state without a check, so callers must have ruled out null first.
void LoadoutEditorController::_populate_reserve(LoadoutReservePanel& panel, ItemType::Type type,
                                                const std::vector<std::string>& equipped, const char* kind,
                                                eng::Vector2 slot_size) {
    std::vector<std::shared_ptr<Item>> reserve;
    // The pool holds items of every type, equipped ones included, so the reserve is what remains
    // after filtering by type and by id. Pool order is kept, which keeps items in a steady order
    // across pages.
    for (const auto& item : _run_state->item_pool) {
        if (item && item->item_type == type &&
            std::find(equipped.begin(), equipped.end(), item->id()) == equipped.end()) {
            reserve.push_back(item);
        }
    }
    const int reserve_count = static_cast<int>(reserve.size());
    // The count covers the whole reserve, not just the page shown, and is given to the panel
    // before its page bounds are read.
    panel.set_reserve_item_count(reserve_count);
    for (int i = panel.get_reserve_page_start(); i < panel.get_reserve_page_end(reserve_count); ++i) {
        ShopItemToken* token =
            panel.reserve_grid->add(_make_token(reserve[static_cast<size_t>(i)], kind, -1));
        token->apply_circle_frame(slot_size, CIRCLE_FRAME_PADDING);
    }
}

void LoadoutEditorController::populate_peg_editor() {
    PegEditPanel* panel = _peg_panel();
    if (panel == nullptr || _run_state == nullptr) {
        return;
    }
    _clear_children(panel->inventory_grid);
    // Both layers are emptied because one edit can move a peg between tray and board; clearing
    // only one would leave a stale token in the other.
    _clear_children(panel->board_drag_layer);
    // The slots have to be synced before the layout loop below, which checks positions against
    // get_slot_count and places tokens on those slots.
    panel->sync_slots_from_pegs(eng::object_cast<eng::Node>(_pegs_container));

    std::vector<std::string> placed;
    // The service's list of placed pegs is preferred; without a service the ids are read straight
    // from the layout. Either way a placed peg is kept out of the tray.
    if (_loadout != nullptr) {
        placed = _loadout->get_placed_peg_ids();
    } else {
        for (const auto& entry : _run_state->peg_layout) {
            placed.push_back(entry.item_id);
        }
    }
    std::vector<std::shared_ptr<Item>> tray;
    for (const auto& item : _run_state->item_pool) {
        if (item && item->item_type == ItemType::Type::PEG &&
            std::find(placed.begin(), placed.end(), item->id()) == placed.end()) {
            tray.push_back(item);
        }
    }
    const int tray_count = static_cast<int>(tray.size());
    panel->set_inventory_item_count(tray_count);
    for (int i = panel->get_inventory_page_start(); i < panel->get_inventory_page_end(tray_count); ++i) {
        ShopItemToken* token =
            panel->inventory_grid->add(_make_token(tray[static_cast<size_t>(i)], KIND_PEG_INVENTORY, -1));
        token->apply_circle_frame(PEG_INVENTORY_ICON_SIZE, PEG_INVENTORY_PADDING);
    }

    for (const auto& entry : _run_state->peg_layout) {
        // A save from another board size (or a corrupt one) may name a slot this board lacks;
        // such an entry is left off the miniature rather than placed on a slot that is not there.
        if (entry.position < 0 || entry.position >= panel->get_slot_count()) {
            eng::Log::warning("LoadoutEditorController",
                              fmt::format("peg layout position {} is outside the board's {} slots; skipped",
                                          entry.position, panel->get_slot_count()));
            continue;
        }
        // The range check above makes this narrowing lossless, as the position is now at least 0
        // and below the slot count.
        const int slot = static_cast<int>(entry.position);
        std::shared_ptr<Item> peg =
            _database != nullptr ? std::static_pointer_cast<Item>(_database->get_peg_by_id(entry.item_id))
                                 : _find_owned(entry.item_id);
        auto token = _make_token(peg, KIND_PEG_BOARD, slot);
        // A peg that may not leave the board is shown but cannot be lifted. A token without an
        // item stays enabled, since moving or removing a board peg works by slot number and needs
        // no item.
        token->set_drag_enabled(!peg || peg->removable_from_board);
        // The token is handed over here, so anything that configures it has to come before this
        // line.
        panel->place_board_token(std::move(token), slot);
    }
}

void LoadoutEditorController::populate_ball_editor() {
    BallEditPanel* panel = _ball_panel();
    if (panel == nullptr || _run_state == nullptr) {
        return;
    }
    _clear_children(panel->equipped_grid);
    _clear_children(panel->reserve_grid);
    panel->equipped_grid->set_columns(BALL_BOARD_COLUMNS);

    const auto& equipped = _run_state->equipped_ball_ids;
    for (size_t i = 0; i < equipped.size(); ++i) {
        std::shared_ptr<Item> ball =
            _database != nullptr ? std::static_pointer_cast<Item>(_database->get_ball_by_id(equipped[i]))
                                 : _find_owned(equipped[i]);
        if (!ball) {
            continue;
        }
        ShopItemToken* token =
            panel->equipped_grid->add(_make_token(ball, KIND_BALL_EQUIPPED, static_cast<int>(i)));
        // The heavier outline matches the one _add_empty_slot draws, so filled and empty slots
        // look alike apart from the icon.
        token->apply_circle_frame(BALL_BOARD_SLOT_SIZE, CIRCLE_FRAME_PADDING, BOARD_CIRCLE_BORDER_COLOR,
                                  BOARD_CIRCLE_BORDER_WIDTH);
    }
    // Fills the row up to the run's ball limit: with 3 equipped and a limit of 5, i takes 3 and 4
    // and adds two outlines. At or above the limit nothing is added.
    for (int64_t i = static_cast<int64_t>(equipped.size()); i < _run_state->balls_per_run(); ++i) {
        _add_empty_slot(panel->equipped_grid, BALL_BOARD_SLOT_SIZE);
    }

    _populate_reserve(*panel, ItemType::Type::BALL, equipped, KIND_BALL_RESERVE, BALL_TRAY_SLOT_SIZE);
}

void LoadoutEditorController::populate_relic_editor() {
    RelicEditPanel* panel = _relic_panel();
    if (panel == nullptr || _run_state == nullptr) {
        return;
    }
    // Runs before the equipped list is read, so that slots and reserve below are both built from
    // the list as the service leaves it.
    if (_loadout != nullptr) {
        _loadout->trim_equipped_relics_to_slots();
    }
    _clear_children(panel->slots_grid);
    _clear_children(panel->reserve_grid);
    // A negative slot count is treated as zero, which leaves the grid empty.
    const int slot_count = static_cast<int>(std::max<int64_t>(0, _run_state->relic_slots));
    // At least one column is kept even with no slots, because the row count below divides by this
    // number.
    const int columns = std::max(1, slot_count);
    panel->slots_grid->set_columns(columns);

    const auto& equipped = _run_state->equipped_relic_ids;
    for (int i = 0; i < slot_count; ++i) {
        if (i < static_cast<int>(equipped.size())) {
            const std::string& relic_id = equipped[static_cast<size_t>(i)];
            std::shared_ptr<Item> relic =
                _database != nullptr ? std::static_pointer_cast<Item>(_database->get_relic_by_id(relic_id))
                                     : _find_owned(relic_id);
            // A relic that cannot be found still gets a token, so each slot yields exactly one
            // child and child index equals slot index. The swap preview and the captured rects
            // depend on that.
            ShopItemToken* token = panel->slots_grid->add(_make_token(relic, KIND_RELIC_EQUIPPED, i));
            token->apply_circle_frame(RELIC_BOARD_SLOT_SIZE, CIRCLE_FRAME_PADDING, BOARD_CIRCLE_BORDER_COLOR,
                                      BOARD_CIRCLE_BORDER_WIDTH);
        } else {
            _add_empty_slot(panel->slots_grid, RELIC_BOARD_SLOT_SIZE);
        }
    }

    _populate_reserve(*panel, ItemType::Type::RELIC, equipped, KIND_RELIC_RESERVE, RELIC_TRAY_SLOT_SIZE);

    const int children = panel->slots_grid->get_child_count();
    // Integer division rounded up. With 4 slots there are 4 children and 4 columns, so (4 + 3) / 4
    // gives 1 row and a height of 62 + 84 = 146. With no slots it gives 0 rows and a height of 62.
    const int rows = (children + columns - 1) / columns;
    // The separation counts only the gaps between rows, hence rows - 1, held at zero so an empty
    // grid does not subtract one.
    const double height = BOARD_SECTION_VERTICAL_INSET + rows * RELIC_BOARD_SLOT_SIZE.y +
                          std::max(0, rows - 1) * BOARD_GRID_V_SEPARATION;
    panel->slots_area->set_min_size({0.0, height});
}

// ---- taps and drag start ---------------------------------------------------------------------

void LoadoutEditorController::_on_token_tapped(ShopItemToken* token) {
    if (token == nullptr || !token->item) {
        return;
    }
    item_tapped.emit(token->item, token->get_global_rect());
}

void LoadoutEditorController::_on_drag_started(ShopItemToken* token) {
    // One drag at a time: a second finger lifting a token while another drags is ignored.
    if (token == nullptr || is_dragging()) {
        return;
    }
    _dragged_token = token->id();
    // The item is held by shared pointer, so it stays available for the drop even if a rebuild
    // frees the token during the drag.
    _dragged_item = token->item;
    _drag_source_kind = token->source_kind;
    _drag_source_slot = token->source_slot;
    // The drag adopts the pointer noted last, as the token's signal does not say which finger
    // lifted it. If none was noted this is NO_POINTER, and any release will end the drag.
    _drag_pointer = _last_motion_pointer;
    _drag_pointer_position = _last_motion_position;
    _ghosts_made = false;
    set_icon_tint(*token, DRAGGED_ICON);

    if (ItemVisual* preview = _preview()) {
        preview->set_item(_dragged_item);
        // With no known pointer position the preview starts over the token itself. Half its size
        // is then subtracted to centre it: a pointer at (400, 300) and a size of 86 x 86 give
        // (357, 257).
        const eng::Vector2 at =
            _drag_pointer_position.is_unset() ? token->get_global_rect().center() : _drag_pointer_position;
        preview->set_global_position(at - preview->get_size() * 0.5);
        preview->show();
    }

    // Slot rects are captured once, at rest, so tokens sliding in a preview cannot shift the slots
    // being tested. Peg drags and relics from the reserve leave the list empty and ask their panel
    // for the slot instead.
    _drag_slot_rects.clear();
    if (is_ball_kind(_drag_source_kind)) {
        if (BallEditPanel* panel = _ball_panel()) {
            _drag_slot_rects = child_rects(panel->equipped_grid);
        }
    } else if (_drag_source_kind == KIND_RELIC_EQUIPPED) {
        if (RelicEditPanel* panel = _relic_panel()) {
            _drag_slot_rects = child_rects(panel->slots_grid);
        }
    }
}

// The source kind keeps the drag alive when the token has been freed, for instance by a page turn,
// so the release can still finish or cancel it.
bool LoadoutEditorController::is_dragging() const {
    return get_dragged_token() != nullptr || !_drag_source_kind.empty();
}

// ---- pointer bookkeeping ---------------------------------------------------------------------

void LoadoutEditorController::note_pointer_event(const eng::InputEvent& event) {
    if (!(event.is_pointer_motion() || event.is_pointer_press() || event.is_pointer_release())) {
        return;
    }
    // Noted for every pointer, even during a drag, so that the next drag starts with the right
    // one. Only the dragging pointer may move _drag_pointer_position below.
    _last_motion_pointer = event.index;
    _last_motion_position = event.position;
    if (is_dragging() && is_drag_motion(event)) {
        _drag_pointer_position = event.position;
    }
}

bool LoadoutEditorController::is_drag_release(const eng::InputEvent& event) const {
    if (!is_dragging() || !event.is_pointer_release()) {
        return false;
    }
    if (_drag_pointer == NO_POINTER) {
        return true;
    }
    if (_drag_pointer == eng::MOUSE_POINTER_INDEX) {
        return event.type == eng::InputEventType::MOUSE_BUTTON;
    }
    // When finger 1 drags, lifting finger 0 gives false and lifting finger 1 gives true, so a
    // second touch cannot drop the item.
    return event.type == eng::InputEventType::TOUCH_UP && event.index == _drag_pointer;
}

bool LoadoutEditorController::is_drag_motion(const eng::InputEvent& event) const {
    if (!is_dragging() || !event.is_pointer_motion()) {
        return false;
    }
    if (_drag_pointer == NO_POINTER) {
        return true;
    }
    if (_drag_pointer == eng::MOUSE_POINTER_INDEX) {
        return event.type == eng::InputEventType::MOUSE_MOTION;
    }
    return event.type == eng::InputEventType::TOUCH_DRAG && event.index == _drag_pointer;
}

// ---- following the drag ----------------------------------------------------------------------

void LoadoutEditorController::update_drag_preview(eng::Vector2 mouse_position) {
    if (!is_dragging()) {
        return;
    }
    if (ItemVisual* preview = _preview()) {
        preview->set_global_position(mouse_position - preview->get_size() * 0.5);
    }
    if (PegEditPanel* panel = _peg_panel()) {
        // Slots light up only for pegs. Drags of other items fall through to hiding the highlight.
        const bool peg = _dragged_item && _dragged_item->item_type == ItemType::Type::PEG;
        const int slot = peg ? panel->get_slot_at_screen(mouse_position, PEG_DROP_RADIUS) : -1;
        if (slot >= 0) {
            panel->show_slot_highlight(slot);
        } else {
            panel->hide_slot_highlight();
        }
    }
    // Dragging an equipped ball shifts its neighbours, while the other kinds preview an exchange.
    // Items from a reserve come this way too, but _swap_candidate finds no partner for them.
    if (_drag_source_kind == KIND_BALL_EQUIPPED) {
        _update_ball_insert_preview(mouse_position);
    } else {
        _update_swap_preview(mouse_position);
    }
}

// Gives -1 outside the equipped area; inside it, gaps between circles still resolve to the closest
// ball.
int LoadoutEditorController::_nearest_equipped_slot(eng::Vector2 position) const {
    BallEditPanel* panel = _ball_panel();
    if (panel == nullptr || _run_state == nullptr ||
        !panel->equipped_area->get_global_rect().has_point(position)) {
        return -1;
    }
    // The captured rects include empty slots, so the search is capped at the number of equipped
    // balls. With 3 balls in 5 slots, a pointer over the last empty circle picks index 2.
    const size_t count = std::min(_run_state->equipped_ball_ids.size(), _drag_slot_rects.size());
    int best = -1;
    double best_distance = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < count; ++i) {
        const double distance = position.distance_to(_drag_slot_rects[i].center());
        // The strict comparison lets the lower index win a tie: between centres at x 52 and 172 in
        // one row, a pointer at x 112 is 60 from both and picks the first.
        if (distance < best_distance) {
            best = static_cast<int>(i);
            best_distance = distance;
        }
    }
    return best;
}

// Unlike the nearest search this needs a direct hit, so a gap between slots gives -1, and an empty
// slot counts as a target.
int LoadoutEditorController::_captured_rect_at(eng::Vector2 position) const {
    for (size_t i = 0; i < _drag_slot_rects.size(); ++i) {
        if (_drag_slot_rects[i].has_point(position)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void LoadoutEditorController::_make_ghosts() {
    // Set before the checks, so a drag that cannot have ghosts does not try to build them again on
    // every update.
    _ghosts_made = true;
    BallEditPanel* panel = _ball_panel();
    ItemVisual* preview = _preview();
    // Ghosts hang from the preview's parent, where they can be positioned freely. Inside the grid
    // each would take up a cell of its own.
    eng::Node* holder = preview != nullptr ? preview->get_parent() : nullptr;
    if (panel == nullptr || holder == nullptr || _run_state == nullptr) {
        return;
    }
    const int equipped = static_cast<int>(_run_state->equipped_ball_ids.size());
    for (int j = 0; j < equipped; ++j) {
        // The dragged ball gets no ghost, as the floating preview already stands for it.
        if (j == _drag_source_slot || j >= static_cast<int>(_drag_slot_rects.size())) {
            continue;
        }
        auto* original = dynamic_cast<ShopItemToken*>(panel->equipped_grid->get_child(j));
        if (original == nullptr) {
            continue;
        }
        set_icon_tint(*original, HIDDEN_ICON);
        auto ghost = std::make_unique<ShopItemToken>();
        // An empty kind and slot -1 mark the ghost as belonging to no row.
        ghost->setup(original->item, "", -1);
        ghost->set_draggable(false);
        ghost->set_pointer_filter(eng::PointerFilter::IGNORE);
        ShopItemToken* placed = holder->add(std::move(ghost));
        // A border width of zero leaves the ghost without an outline, so the grid's own circles
        // stay put while only the icons slide.
        placed->apply_circle_frame(BALL_BOARD_SLOT_SIZE, CIRCLE_FRAME_PADDING, BOARD_CIRCLE_BORDER_COLOR,
                                   0.0);
        placed->set_size(BALL_BOARD_SLOT_SIZE);
        placed->set_z_index(GHOST_Z_INDEX);
        const eng::Vector2 home =
            top_left_centred_on(_drag_slot_rects[static_cast<size_t>(j)], BALL_BOARD_SLOT_SIZE);
        placed->set_global_position(home);
        // A preview toward its own place records that place as the ghost's home.
        placed->play_swap_preview_to(home, SWAP_PREVIEW_DURATION);
        // The key stays the ball's own slot for the whole drag; only shown_slot changes as the
        // insert preview moves.
        _ghosts[j] = Ghost{placed->id(), j};
    }
}

void LoadoutEditorController::_update_ball_insert_preview(eng::Vector2 position) {
    if (_run_state == nullptr) {
        return;
    }
    const int equipped = static_cast<int>(_run_state->equipped_ball_ids.size());
    // With a single ball there is nothing to shift. This also keeps the upper bound of the clamp
    // below from going under zero.
    if (equipped <= 1) {
        return;
    }
    if (!_ghosts_made) {
        _make_ghosts();
    }
    const int nearest = _nearest_equipped_slot(position);
    // A nearest of -1 is clamped to 0 here, but active is then false, so every ghost returns to
    // its own slot when the pointer leaves the area.
    const int dest = std::clamp(nearest, 0, equipped - 1);
    const int source = _drag_source_slot;
    const bool active = nearest >= 0 && dest != source;
    for (auto& [j, ghost] : _ghosts) {
        int shown = j;
        if (active) {
            // Balls between source and target close the gap the dragged one leaves. With source 1
            // and dest 3, ghosts 2 and 3 move to 1 and 2, while 0 and 4 stay.
            if (source < dest && j > source && j <= dest) {
                shown = j - 1;
            } else if (dest < source && j >= dest && j < source) {
                // The opposite direction makes room: with source 3 and dest 1, ghosts 1 and 2 move
                // to 2 and 3.
                shown = j + 1;
            }
        }
        // Skipping ghosts already headed for the right slot matters because this runs on every
        // update; otherwise the slide would be started over each time.
        if (shown == ghost.shown_slot || shown < 0 || shown >= static_cast<int>(_drag_slot_rects.size())) {
            continue;
        }
        ghost.shown_slot = shown;
        if (auto* token = eng::object_cast<ShopItemToken>(ghost.token)) {
            token->play_swap_preview_to(
                top_left_centred_on(_drag_slot_rects[static_cast<size_t>(shown)], token->get_size()),
                SWAP_PREVIEW_DURATION);
        }
    }
}

ShopItemToken* LoadoutEditorController::_swap_candidate(eng::Vector2 position) const {
    if (_drag_source_kind == KIND_PEG_BOARD) {
        PegEditPanel* panel = _peg_panel();
        if (panel == nullptr) {
            return nullptr;
        }
        const int slot = panel->get_slot_at_screen(position, PEG_DROP_RADIUS);
        // The source slot is excluded, as a peg held over its own place has nothing to swap with.
        if (slot < 0 || slot == _drag_source_slot) {
            return nullptr;
        }
        for (const auto& child : panel->board_drag_layer->get_children()) {
            auto* token = dynamic_cast<ShopItemToken*>(child.get());
            // Board tokens are matched by the slot they carry, since entries skipped while
            // building mean child order need not follow slot numbers.
            if (token != nullptr && token->source_slot == slot) {
                return token;
            }
        }
        return nullptr;
    }
    if (_drag_source_kind == KIND_RELIC_EQUIPPED) {
        RelicEditPanel* panel = _relic_panel();
        const int index = _captured_rect_at(position);
        if (panel == nullptr || index < 0 || index == _drag_source_slot ||
            index >= panel->slots_grid->get_child_count()) {
            return nullptr;
        }
        // An empty slot is a plain panel, so the cast yields null and no swap is previewed there.
        return dynamic_cast<ShopItemToken*>(panel->slots_grid->get_child(index));
    }
    return nullptr;
}

void LoadoutEditorController::_update_swap_preview(eng::Vector2 position) {
    ShopItemToken* candidate = _swap_candidate(position);
    ShopItemToken* current = get_swap_preview_token();
    // Also covers the case where both are null. Without this the same slide would be started again
    // on each update.
    if (candidate == current) {
        return;
    }
    // The previous partner goes home before the next one moves, so at most one token is displaced
    // at a time.
    if (current != nullptr) {
        current->play_swap_preview_home(SWAP_PREVIEW_RETURN_DURATION);
    }
    _swap_preview_token = eng::ObjectId();
    ShopItemToken* dragged = get_dragged_token();
    if (candidate != nullptr && dragged != nullptr) {
        // The dragged token itself stays in its place, dimmed, while the floating preview follows
        // the pointer, so its rect is where the other item would land.
        candidate->play_swap_preview_to(
            top_left_centred_on(dragged->get_global_rect(), candidate->get_size()), SWAP_PREVIEW_DURATION);
        _swap_preview_token = candidate->id();
    }
}

// ---- drops -----------------------------------------------------------------------------------

bool LoadoutEditorController::finish_ball_drag(eng::Vector2 position) {
    if (!is_dragging()) {
        return false;
    }
    BallEditPanel* panel = _ball_panel();
    int target = -1;
    if (_drag_source_kind == KIND_BALL_EQUIPPED) {
        // The same search drives the ghosts, so the ball goes to the place the preview showed. The
        // panel's own lookup is asked only when this finds nothing.
        target = _nearest_equipped_slot(position);
        if (target < 0 && panel != nullptr) {
            target = panel->get_equipped_slot_at_screen(position);
        }
    } else if (_drag_source_kind == KIND_BALL_RESERVE) {
        // A ball from the reserve needs a hit on a slot and may land on an empty one, whereas an
        // equipped ball is only moved among the filled ones.
        target = _captured_rect_at(position);
        if (target < 0 && panel != nullptr) {
            target = panel->get_equipped_slot_at_screen(position);
        }
    }
    return _finish_row_drop(BALL_ROW, panel, position, target);
}

bool LoadoutEditorController::finish_peg_drag(eng::Vector2 position) {
    if (!is_dragging()) {
        return false;
    }
    // These are copies because _end_drag resets the members they come from.
    const std::string kind = _drag_source_kind;
    const int source_slot = _drag_source_slot;
    const std::shared_ptr<Item> item = _dragged_item;
    _end_drag();
    PegEditPanel* panel = _peg_panel();
    if (panel == nullptr || _loadout == nullptr) {
        return false;
    }
    // Can safely follow _end_drag, as peg slots are looked up in the panel and not in the captured
    // rects.
    const int target = panel->get_slot_at_screen(position, PEG_DROP_RADIUS);
    if (target >= 0) {
        if (kind == KIND_PEG_BOARD) {
            return _loadout->move_or_swap_peg(source_slot, target);
        }
        if (kind == KIND_PEG_INVENTORY && item) {
            return _loadout->place_inventory_peg(item->id(), target);
        }
        return false;
    }
    // Reached only when no slot is in range, so a slot wins over the tray where the two overlap. A
    // peg dragged from the tray and dropped back on it changes nothing.
    if (kind == KIND_PEG_BOARD && panel->inventory_area->get_global_rect().has_point(position)) {
        return _loadout->remove_peg_layout_at_slot(source_slot);
    }
    return false;
}

bool LoadoutEditorController::finish_relic_drag(eng::Vector2 position) {
    if (!is_dragging()) {
        return false;
    }
    RelicEditPanel* panel = _relic_panel();
    int target = -1;
    if (_drag_source_kind == KIND_RELIC_EQUIPPED) {
        // Captured rects come first because the token in a slot may be away from its place,
        // sliding in the swap preview.
        target = _captured_rect_at(position);
        if (target < 0 && panel != nullptr) {
            target = panel->get_slot_at_screen(position);
        }
    } else if (_drag_source_kind == KIND_RELIC_RESERVE && panel != nullptr) {
        target = panel->get_slot_at_screen(position);
    }
    return _finish_row_drop(RELIC_ROW, panel, position, target);
}

bool LoadoutEditorController::_finish_row_drop(const RowDrop& row, const LoadoutReservePanel* panel,
                                               eng::Vector2 position, int target) {
    // The target was found from the drag's captured slot rects, which ending the drag clears.
    const std::string kind = _drag_source_kind;
    const int source_slot = _drag_source_slot;
    const std::shared_ptr<Item> item = _dragged_item;
    _end_drag();
    // The drag has ended by now, so a drop of the wrong kind, such as a relic passed to
    // finish_ball_drag, cancels it and reports no change.
    if (_loadout == nullptr || !item || (kind != row.equipped_kind && kind != row.reserve_kind)) {
        return false;
    }
    if (target >= 0) {
        return (_loadout->*row.move_to_equipped)(item->id(), kind, source_slot, target);
    }
    // Only an item that came from a slot can be unequipped. One taken from the reserve and dropped
    // there again falls through to false.
    if (kind == row.equipped_kind && panel != nullptr &&
        panel->reserve_area->get_global_rect().has_point(position)) {
        return (_loadout->*row.unequip_from_slot)(source_slot);
    }
    return false;
}

std::shared_ptr<Item> LoadoutEditorController::finish_sell_drag(eng::Vector2 position) {
    if (!is_dragging()) {
        return nullptr;
    }
    // This copy keeps the item alive past _end_drag, which lets go of the member. The result is
    // also null if the dragged token had no item.
    std::shared_ptr<Item> item = _dragged_item;
    _end_drag();
    auto* zone = eng::object_cast<eng::Widget>(_sell_drop_zone);
    if (zone == nullptr || !zone->get_global_rect().has_point(position)) {
        return nullptr;
    }
    return item;
}

void LoadoutEditorController::cancel_item_drag() {
    _end_drag();
}

void LoadoutEditorController::_end_drag() {
    // Undoes every preview before the state is cleared. It can run while idle too, as each step
    // copes with a missing token, panel or ghost.
    if (ShopItemToken* previewing = get_swap_preview_token()) {
        previewing->play_swap_preview_home(SWAP_PREVIEW_RETURN_DURATION);
    }
    _swap_preview_token = eng::ObjectId();

    BallEditPanel* ball_panel = _ball_panel();
    for (auto& [j, ghost] : _ghosts) {
        if (auto* token = eng::object_cast<ShopItemToken>(ghost.token);
            token != nullptr && token->get_parent()) {
            token->free_later();
        }
        if (ball_panel != nullptr) {
            if (auto* original = dynamic_cast<ShopItemToken*>(ball_panel->equipped_grid->get_child(j))) {
                // The icon was made invisible when its ghost was built. A cancelled drag may not
                // be followed by a rebuild, so it has to be restored here.
                set_icon_tint(*original, OPAQUE);
            }
        }
    }
    _ghosts.clear();
    // Lets the next drag build its own ghosts; left true, the next drag of an equipped ball would
    // shift nothing.
    _ghosts_made = false;

    if (PegEditPanel* peg_panel = _peg_panel()) {
        peg_panel->hide_slot_highlight();
    }
    if (ShopItemToken* dragged = get_dragged_token()) {
        dragged->set_tint(OPAQUE);
        set_icon_tint(*dragged, OPAQUE);
    }
    _dragged_token = eng::ObjectId();
    _dragged_item = nullptr;
    // Clearing the kind is what makes is_dragging false even if the token was already freed. Left
    // in place, it would block every later drag.
    _drag_source_kind.clear();
    _drag_source_slot = -1;
    _drag_slot_rects.clear();
    _drag_pointer = NO_POINTER;
    // Unset, not zero, so that the position cannot be mistaken for a real pointer at the screen's
    // corner.
    _drag_pointer_position = eng::Vector2::unset();
    if (ItemVisual* preview = _preview()) {
        // Drops the preview's item as well as hiding it, so nothing from this drag is left when
        // the next one shows it.
        preview->set_item(nullptr);
        preview->hide();
    }
}

}  // namespace game
