#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/widget.h"

namespace eng {
class Button;
class HBox;
class Label;
class Panel;
class Tween;
class VBox;
}  // namespace eng

namespace game {

class BallEditPanel;
class GameContext;
class Item;
class ItemDetailPopover;
class ItemVisual;
class LoadoutEditorController;
class PegEditPanel;
class PegLayoutSource;
class RefreshIcon;
class RelicEditPanel;
class SellDropZone;
class ShopPanel;

/// The loadout editor of the run: tabs for balls, pegs, relics and the shop, a hint bar with the
/// refresh control and the player's cash, Done, and the sell zone that takes Done's place while
/// an item is dragged. It owns the drag controller, hands it the pointer, sells through the game
/// state, sends the flow's requests over the bus and shows item details.
///
/// Two copies serve the run: over the play screen before a round's first launch (`shop_mode`
/// off; the play screen adds it at drawing order 80 and frees it on `edit_done_requested`) and
/// inside the shop wrapper between rounds (`shop_mode` on). It never writes the autosave.
/// The intro tutorial steers it through the lock and pointing hooks below.
class EditScene : public eng::Widget {
public:
    static constexpr double DONE_PRESS_SCALE = 0.96;
    static constexpr double DONE_PRESS_DURATION = 0.08;
    static constexpr double PANEL_MARGIN = 18.0;
    static constexpr double DESIGN_ASPECT = 720.0 / 1280.0;
    static constexpr double REFRESH_SPIN_DURATION = 0.45;
    static constexpr float REFRESH_DISABLED_ALPHA = 0.4f;
    static constexpr int TAB_COUNT = 4;
    static constexpr const char* SCENE_PATH = "scenes/game/shop/edit_scene";

    explicit EditScene(bool shop_mode = false);
    ~EditScene() override;

    bool is_shop_mode() const { return _shop_mode; }

    /// Stores the run's context; binds at once when the screen is already in the tree, else when
    /// it becomes ready. Only the first context is used.
    void bind(const std::shared_ptr<GameContext>& context);
    bool is_bound() const { return _bound; }
    const std::shared_ptr<GameContext>& get_context() const { return _context; }

    /// Shows one tab (a `GameState::EditTab` value; other values show the balls); ignored while
    /// the tutorial holds another tab.
    void show_tab(int tab);
    /// After a purchase or refresh: the shop tab reads the shop again without scrolling, other
    /// tabs are shown again.
    void refresh_current_tab();

    // ---- intro tutorial hooks ---------------------------------------------------------------
    /// -1 releases; a tab value locks the screen to that tab and shows it.
    void set_external_tab_lock(int tab);
    int get_external_tab_lock() const { return _external_tab_lock; }
    void set_external_done_locked(bool locked);
    bool is_external_done_locked() const { return _external_done_locked; }
    /// `GameState::last_edit_tab`.
    int get_current_edit_tab() const;
    /// Screen centre of the tab's button (the balls button for other values).
    eng::Vector2 get_tab_center(int tab) const;
    /// [from, to] in screen coordinates, from the peg and ball panels.
    std::vector<eng::Vector2> get_peg_drag_hint_points() const;
    std::vector<eng::Vector2> get_ball_drag_hint_points() const;
    eng::Vector2 get_done_center() const;

    // ---- state and parts, for the owner and tests ---------------------------------------------
    bool is_sell_mode_active() const { return _sell_mode_active; }
    bool is_sell_hovered() const { return _sell_hovered; }
    const eng::Rect& get_detail_anchor_rect() const { return _detail_anchor_rect; }
    LoadoutEditorController* loadout_editor() const { return _loadout_editor.get(); }
    eng::Widget* main_panel() const { return _main_panel; }
    eng::Button* tab_button(int tab) const;
    eng::Label* hint_label() const { return _hint; }
    eng::Label* money_label() const { return _money; }
    eng::Button* refresh_button() const { return _refresh_button; }
    eng::Label* refresh_cost_label() const { return _refresh_cost; }
    eng::Widget* refresh_slot() const { return _refresh_slot; }
    eng::Button* done_button() const { return _done; }
    SellDropZone* sell_drop_zone() const { return _sell_zone; }
    BallEditPanel* ball_edit_panel() const { return _ball_panel; }
    PegEditPanel* peg_edit_panel() const { return _peg_panel; }
    RelicEditPanel* relic_edit_panel() const { return _relic_panel; }
    ShopPanel* shop_panel() const { return _shop_panel; }
    ItemVisual* drag_preview() const { return _drag_preview; }
    ItemDetailPopover* detail_popover() const { return _popover; }
    PegLayoutSource* peg_layout_source() const { return _peg_source; }

    /// Lays the main panel out in the safe area again (also on every viewport size change).
    void apply_safe_area_layout();

    void update(double delta) override;
    /// Seen before the widgets: the popover's outside press, and the end of a drag.
    void input(const eng::InputEvent& event) override;

protected:
    void on_ready() override;

private:
    void _build();
    void _bind_now();
    void _refresh_texts();
    /// The hint bar's translation key for `tab` in this copy's mode.
    const char* _hint_key(int tab) const;
    void _read_shop(bool reset_scroll);
    void _refresh_money();
    void _refresh_tab_buttons();
    void _set_sell_mode(bool active);
    void _set_sell_hovered(bool hovered);
    void _rebuild_tab(int tab);
    void _finish_drop(eng::Vector2 position);
    void _on_refresh_pressed();
    void _spin_refresh_button();
    void _on_done_pressed();
    void _toggle_item_detail(const std::shared_ptr<Item>& item, const eng::Rect& anchor, bool show_refund);
    bool _is_panel_shown(const eng::Widget* panel) const;

    bool _shop_mode = false;
    std::shared_ptr<GameContext> _context;
    std::unique_ptr<LoadoutEditorController> _loadout_editor;
    bool _bound = false;
    bool _debug_context_pending = false;
    eng::Rect _detail_anchor_rect;
    bool _sell_mode_active = false;
    bool _sell_hovered = false;
    int _external_tab_lock = -1;
    bool _external_done_locked = false;
    std::shared_ptr<eng::Tween> _refresh_spin;
    eng::Vector2 _pointer_position;

    eng::Panel* _backdrop = nullptr;
    eng::Widget* _main_panel = nullptr;
    std::array<eng::Button*, TAB_COUNT> _tab_buttons{};
    eng::Label* _hint = nullptr;
    eng::Widget* _refresh_slot = nullptr;
    eng::Button* _refresh_button = nullptr;
    RefreshIcon* _refresh_icon = nullptr;
    eng::Label* _refresh_cost = nullptr;
    eng::Label* _money = nullptr;
    eng::Widget* _content = nullptr;
    BallEditPanel* _ball_panel = nullptr;
    PegEditPanel* _peg_panel = nullptr;
    RelicEditPanel* _relic_panel = nullptr;
    ShopPanel* _shop_panel = nullptr;
    eng::Button* _done = nullptr;
    SellDropZone* _sell_zone = nullptr;
    ItemVisual* _drag_preview = nullptr;
    ItemDetailPopover* _popover = nullptr;
    PegLayoutSource* _peg_source = nullptr;
};

}  // namespace game
