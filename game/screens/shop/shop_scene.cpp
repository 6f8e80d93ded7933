/*
 * Wraps one edit screen as the full-screen shop and passes it a context at most once. The context
 * comes through `bind` or, failing that, as a debug default made in `on_ready`; `_bind_now`
 * forwards it, and `show_main` then selects the shop tab.
 */
#include "game/screens/shop/shop_scene.h"

#include "game/run/game_context.h"
#include "game/run/game_state.h"
#include "game/screens/shop/edit_scene.h"

namespace game {

ShopScene::ShopScene() : eng::Widget("ShopScene") {
    place_at_preset(eng::AnchorPreset::FILL_PARENT);
    set_pointer_filter(eng::PointerFilter::PASS);
    _edit_scene = add(std::make_unique<EditScene>(true));
}

ShopScene::~ShopScene() = default;

void ShopScene::on_ready() {
    if (!_context) {
        _context = GameContext::create_debug_default();
    }
    _bind_now();
    show_main();
}

void ShopScene::bind(const std::shared_ptr<GameContext>& context) {
    // The first context wins: once one is held, later calls change nothing.
    if (_context || !context) {
        return;
    }
    _context = context;
    if (is_in_stage() && is_ready()) {
        _bind_now();
    }
}

void ShopScene::_bind_now() {
    if (_bound || !_context) {
        return;
    }
    _bound = true;
    _edit_scene->bind(_context);
}

void ShopScene::show_main() {
    if (!_context || !_context->state) {
        return;
    }
    _context->state->set_flow_state(GameState::FlowState::SHOP);
    _edit_scene->show_tab(static_cast<int>(GameState::EditTab::SHOP));
}

void ShopScene::refresh_current_view() {
    _edit_scene->refresh_current_tab();
}

}  // namespace game
