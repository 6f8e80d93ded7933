#pragma once

#include <memory>

#include "engine/ui/widget.h"

namespace game {

class GameContext;
class ShopPanel;

/// The standalone shop: the standalone form of the shop panel over the whole screen, wired to
/// the run's bus for buying, refreshing, the next round and the bag action. It holds nothing
/// but its context; everything shown is read from the shop session at each `refresh`.
class ShopMainScene : public eng::Widget {
public:
    static constexpr const char* SCENE_PATH = "scenes/game/shop/shop_main_scene";

    ShopMainScene();
    ~ShopMainScene() override;

    /// Stores the context; wires it at once when the scene is already ready (the owner then
    /// calls `refresh`).
    void bind(const std::shared_ptr<GameContext>& context);
    const std::shared_ptr<GameContext>& get_context() const { return _context; }
    /// Fills the panel from the shop session, keeping the scroll position.
    void refresh();

    ShopPanel* shop_panel() const { return _shop_panel; }

protected:
    void on_ready() override;

private:
    void _wire();

    std::shared_ptr<GameContext> _context;
    bool _wired = false;
    ShopPanel* _shop_panel = nullptr;
};

}  // namespace game
