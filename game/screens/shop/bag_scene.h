#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/ui/widget.h"

namespace eng {
class Margins;
}

namespace game {

class GameContext;
class Item;
class ItemDetailPopover;
class InventoryPanel;
class ShopItemToken;

/// The bag view: a read-only look at everything the run owns (the equipped relics in their
/// slots, every ball, every peg and the reserve relics) with item details on a tap, and Done,
/// which hands back to the run flow through `bag_closed`. Shown by the router in place of the
/// shop; changes nothing in the run except trimming relics beyond the slots, saves nothing.
class BagScene : public eng::Widget {
public:
    static constexpr const char* SCENE_PATH = "scenes/game/bag/bag_scene";
    static constexpr eng::Vector2 LIST_TOKEN_SIZE{148.0, 184.0};
    static constexpr eng::Vector2 LIST_TOKEN_ICON_SIZE{108.0, 108.0};
    static constexpr int LIST_TOKEN_NAME_FONT_SIZE = 17;
    static constexpr int LIST_TOKEN_VALUE_FONT_SIZE = 18;
    static constexpr eng::Vector2 RELIC_SLOT_SIZE{104.0, 104.0};
    static constexpr const char* TOKEN_KIND = "inventory_item";

    BagScene();
    ~BagScene() override;

    /// Stores the context; wires it at once when the view is already ready.
    void bind(const std::shared_ptr<GameContext>& context);
    const std::shared_ptr<GameContext>& get_context() const { return _context; }
    /// Rebuilds the relic slots, the three grids and the summary from the run.
    void refresh();
    /// Re-applies the safe-area insets (also on every viewport size change).
    void apply_safe_area_layout();

    InventoryPanel* inventory_panel() const { return _panel; }
    ItemDetailPopover* detail_popover() const { return _popover; }
    eng::Margins* panel_margins() const { return _margins; }
    const eng::Rect& get_detail_anchor_rect() const { return _detail_anchor_rect; }

    /// A press outside the popover and the last tapped token closes the popover.
    void input(const eng::InputEvent& event) override;

protected:
    void on_ready() override;

private:
    void _wire();
    ShopItemToken* _add_list_token(eng::Widget& grid, const std::shared_ptr<Item>& item);
    void _on_token_tapped(ShopItemToken* token);

    std::shared_ptr<GameContext> _context;
    bool _wired = false;
    eng::Rect _detail_anchor_rect;
    eng::Margins* _margins = nullptr;
    InventoryPanel* _panel = nullptr;
    ItemDetailPopover* _popover = nullptr;
};

}  // namespace game
