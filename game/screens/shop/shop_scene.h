#pragma once

#include <memory>

#include "engine/ui/widget.h"

namespace game {

class EditScene;
class GameContext;

/// The shop between rounds: a full-screen wrapper around the edit screen in shop mode. The scene
/// router binds it before it joins the tree ("scenes/game/shop/shop_scene"); the flow controller
/// calls `show_main` when the shop opens and `refresh_current_view` after a purchase or a
/// refresh. Lives until the router shows the next round's play screen.
class ShopScene : public eng::Widget {
public:
    static constexpr const char* SCENE_PATH = "scenes/game/shop/shop_scene";

    ShopScene();
    ~ShopScene() override;

    /// Stores the context; binds its edit screen at once when the wrapper is already in the tree.
    void bind(const std::shared_ptr<GameContext>& context);
    bool is_bound() const { return _bound; }
    const std::shared_ptr<GameContext>& get_context() const { return _context; }

    /// Flow state SHOP and the edit screen's shop tab.
    void show_main();
    /// The edit screen's `refresh_current_tab`.
    void refresh_current_view();

    EditScene* edit_scene() const { return _edit_scene; }

protected:
    void on_ready() override;

private:
    void _bind_now();

    std::shared_ptr<GameContext> _context;
    bool _bound = false;
    EditScene* _edit_scene = nullptr;
};

}  // namespace game
