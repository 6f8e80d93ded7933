/*
 * Puts the standalone shop on screen and links its controls to the run's event bus. A context
 * arrives through `bind` or, failing that, is made in `on_ready`; `_wire` then connects the panel
 * once, and `refresh` copies the session's offers, prices and cash into it. Presses travel the
 * other way as bus events, so nothing here changes the run.
 */
#include "game/screens/shop/shop_main_scene.h"

#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/shop_session.h"
#include "game/screens/shop/shop_panel.h"

namespace game {

ShopMainScene::ShopMainScene() : eng::Widget("ShopMainScene") {
    place_at_preset(eng::AnchorPreset::FILL_PARENT);
    set_pointer_filter(eng::PointerFilter::PASS);
    auto* backdrop = make_child<eng::Panel>("Backdrop");
    backdrop->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    backdrop->set_style(eng::BoxStyle::filled(eng::Color(0.10f, 0.07f, 0.13f, 1.0f)));
    _shop_panel = add(std::make_unique<ShopPanel>(false));
    _shop_panel->hide();
    hide();
}

ShopMainScene::~ShopMainScene() = default;

void ShopMainScene::on_ready() {
    if (!_context) {
        // Shown on its own, without a router to bind it: a stand-alone run in the shop.
        _context = GameContext::create_debug_default();
    }
    _wire();
    refresh();
    show();
    _shop_panel->show();
}

void ShopMainScene::bind(const std::shared_ptr<GameContext>& context) {
    if (!context || _context == context) {
        return;
    }
    // Before the scene is ready this is only stored, and `on_ready` does the wiring.
    _context = context;
    if (is_in_stage() && is_ready()) {
        _wire();
        show();
    }
}

void ShopMainScene::_wire() {
    // Both `on_ready` and `bind` can lead here; the flag stops a second set of connections, with
    // which one press would emit twice.
    if (_wired || !_context || !_context->bus) {
        return;
    }
    _wired = true;
    const std::shared_ptr<GameEventBus> bus = _context->bus;
    _shop_panel->listen_to_offers(
        {id(), [bus](int64_t index) { bus->shop_offer_buy_requested.emit(index); }, nullptr});
    _shop_panel->bag_button()->pressed.connect(id(), [bus] { bus->shop_edit_requested.emit(); });
    _shop_panel->next_button()->pressed.connect(id(), [bus] { bus->shop_next_requested.emit(); });
    _shop_panel->refresh_pressed.connect(id(), [bus] { bus->shop_refresh_requested.emit(); });
    _shop_panel->show();
}

void ShopMainScene::refresh() {
    // With part of the run absent, the panel keeps what it last showed.
    if (!_context || !_context->state || !_context->state->shop_session || !_context->state->run_state) {
        return;
    }
    const GameState& state = *_context->state;
    const ShopSession& shop = *state.shop_session;
    _shop_panel->refresh_offers(shop.offer_items, shop.offer_sold, state.run_state->wallet_cash,
                                shop.get_offer_costs(), false);
    _shop_panel->refresh_actions(state.can_start_next_round(), shop.refresh_cost, shop.can_refresh());
}

}  // namespace game
