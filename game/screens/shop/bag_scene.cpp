/*
 * Shows the run's items as tokens and rebuilds those tokens from the run state in refresh. The
 * constructor makes the widgets with the panel hidden; once the view is ready and has a context,
 * _wire connects Done to the bus and shows the panel. Taps on tokens meet in _on_token_tapped,
 * which opens or closes the single popover and remembers the tapped token's rect. input reads that
 * rect to tell a press on the token from a press elsewhere.
 */
#include "game/screens/shop/bag_scene.h"

#include <algorithm>
#include <string>

#include "engine/core/input_event.h"
#include "engine/core/text_filler.h"
#include "engine/core/translation.h"
#include "engine/core/variant.h"
#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/margins.h"
#include "engine/ui/panel.h"
#include "game/board/widgets/item_visual.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/run_loadout_service.h"
#include "game/screens/shop/inventory_panel.h"
#include "game/screens/shop/shop_safe_area.h"
#include "game/screens/widgets/item_detail_popover.h"
#include "game/screens/widgets/shop_item_token.h"

namespace game {

namespace {

void free_children(eng::Node* node) {
    if (node == nullptr) {
        return;
    }
    // The child count is the loop's condition, so this relies on free_later taking the child out
    // of its parent at once, even though the object itself goes later. A null node is accepted and
    // does nothing.
    while (node->get_child_count() > 0) {
        node->get_child(-1)->free_later();
    }
}

/// The frame of a relic slot with nothing in it.
std::unique_ptr<eng::Panel> make_empty_relic_slot() {
    auto slot = std::make_unique<eng::Panel>("EmptyRelicSlot");
    eng::BoxStyle style = eng::BoxStyle::filled(eng::Color(1.0f, 1.0f, 1.0f, 0.06f), 8.0);
    style.border_color = eng::Color(1.0f, 0.95f, 0.84f, 0.22f);
    style.set_border_width_all(2.0);
    slot->set_style(style);
    slot->set_min_size(BagScene::RELIC_SLOT_SIZE);
    slot->set_pointer_filter(eng::PointerFilter::PASS);
    return slot;
}

}  // namespace

BagScene::BagScene() : eng::Widget("BagScene") {
    place_at_preset(eng::AnchorPreset::FILL_PARENT);
    set_pointer_filter(eng::PointerFilter::PASS);
    auto* backdrop = make_child<eng::Panel>("Backdrop");
    backdrop->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    backdrop->set_style(eng::BoxStyle::filled(eng::Color(0.10f, 0.07f, 0.13f, 1.0f)));
    _margins = make_child<eng::Margins>("PanelMargins");
    _margins->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    _panel = _margins->make_child<InventoryPanel>();
    // Stays hidden until _wire has connected Done, so the player never sees a panel that cannot be
    // left.
    _panel->hide();
    // The popover keeps its own layer, above the screen and the drag preview.
    _popover = make_child<ItemDetailPopover>();
    _popover->hide();
}

BagScene::~BagScene() = default;

void BagScene::on_ready() {
    // With no context bound by now the view makes a debug run of its own, so it can be opened
    // alone.
    if (!_context) {
        _context = GameContext::create_debug_default();
    }
    if (eng::Stage* stage = get_stage()) {
        // Tied to this node: the connection goes when the view is freed.
        stage->size_changed.connect(id(), [this] { apply_safe_area_layout(); });
    }
    _wire();
    apply_safe_area_layout();
    refresh();
}

// A null context or the one already held changes nothing. Only the wiring happens here: the tokens
// on screen stay as they are until refresh is called.
void BagScene::bind(const std::shared_ptr<GameContext>& context) {
    if (!context || _context == context) {
        return;
    }
    _context = context;
    // Before the view is ready the context is just stored; on_ready then does the wiring.
    if (is_in_stage() && is_ready()) {
        _wire();
    }
}

void BagScene::_wire() {
    // Both on_ready and bind come here, and a second connection would emit `bag_closed` twice for
    // one press. Without a bus the flag stays false, so a later bind can still wire the view.
    if (_wired || !_context || !_context->bus) {
        return;
    }
    _wired = true;
    // The lambda keeps its own share of the bus, so a press does not reach through this view or
    // its context.
    const std::shared_ptr<GameEventBus> bus = _context->bus;
    _panel->done_button()->pressed.connect(id(), [bus] { bus->bag_closed.emit(); });
    _panel->show();
}

void BagScene::apply_safe_area_layout() {
    eng::Stage* stage = get_stage();
    const eng::Vector2 viewport = stage != nullptr ? stage->get_visible_size() : eng::Widget::viewport_size();
    const eng::Rect safe = ShopSafeArea::current(stage);
    // The margins are the unsafe strip on each side plus a fixed gap. In a viewport 1920 high with
    // a safe area from y = 60 and 1800 high, the top margin is 60 + 32 = 92 and the bottom one
    // (1920 - 1860) + 24 = 84. The clamp to 0 keeps the gap whole when the safe area reaches past
    // the viewport.
    _margins->set_margin(eng::Side::LEFT, safe.position.x + 18.0);
    _margins->set_margin(eng::Side::TOP, safe.position.y + 32.0);
    _margins->set_margin(eng::Side::RIGHT,
                         std::max(0.0, viewport.x - (safe.position.x + safe.size.x)) + 18.0);
    _margins->set_margin(eng::Side::BOTTOM,
                         std::max(0.0, viewport.y - (safe.position.y + safe.size.y)) + 24.0);
}

ShopItemToken* BagScene::_add_list_token(eng::Widget& grid, const std::shared_ptr<Item>& item) {
    auto* token = grid.make_child<ShopItemToken>();
    token->setup(item, TOKEN_KIND, -1);
    // List tokens can be tapped but not dragged, which is what keeps this view from moving items.
    token->set_drag_enabled(false);
    token->tap_enabled = true;
    token->item_visual->set_min_size(LIST_TOKEN_ICON_SIZE);
    token->name_label->set_font_size(LIST_TOKEN_NAME_FONT_SIZE);
    token->value_label->set_font_size(LIST_TOKEN_VALUE_FONT_SIZE);
    token->set_min_size(LIST_TOKEN_SIZE);
    token->tapped.connect(id(), [this](ShopItemToken* tapped) { _on_token_tapped(tapped); });
    return token;
}

void BagScene::refresh() {
    if (!_context || !_context->state || !_context->state->run_state) {
        return;
    }
    GameState& state = *_context->state;
    RunState& run = *state.run_state;
    if (state.loadout) {
        // Trimmed before anything is drawn, so a relic that loses its slot here already shows
        // among the reserve relics below.
        state.loadout->trim_equipped_relics_to_slots();
    }
    free_children(_panel->relic_slots_grid);
    free_children(_panel->balls_grid);
    free_children(_panel->pegs_grid);
    free_children(_panel->relics_grid);

    // A negative slot count is taken as 0, while the grid still gets at least one column. With 3
    // slots and 1 equipped relic the loop makes one token and two empty frames.
    const int64_t slots = std::max<int64_t>(0, run.relic_slots);
    _panel->relic_slots_grid->set_columns(static_cast<int>(std::max<int64_t>(1, slots)));
    for (int64_t i = 0; i < slots; ++i) {
        if (i < static_cast<int64_t>(run.equipped_relic_ids.size())) {
            // An id the catalogue no longer knows still takes its slot, as an empty token.
            std::shared_ptr<RelicItem> relic =
                state.database
                    ? state.database->get_relic_by_id(run.equipped_relic_ids[static_cast<size_t>(i)])
                    : nullptr;
            auto* token = _panel->relic_slots_grid->make_child<ShopItemToken>();
            token->setup(relic, TOKEN_KIND, -1);
            token->set_visual_only(true, RELIC_SLOT_SIZE);
            token->set_drag_enabled(false);
            token->tapped.connect(id(), [this](ShopItemToken* tapped) { _on_token_tapped(tapped); });
        } else {
            _panel->relic_slots_grid->add(make_empty_relic_slot());
        }
    }

    int64_t balls = 0;
    int64_t pegs = 0;
    int64_t relics = 0;
    for (const std::shared_ptr<Item>& item : run.item_pool) {
        if (item == nullptr) {
            continue;
        }
        if (dynamic_cast<BallItem*>(item.get()) != nullptr) {
            ++balls;
            _add_list_token(*_panel->balls_grid, item);
        } else if (dynamic_cast<PegItem*>(item.get()) != nullptr) {
            ++pegs;
            _add_list_token(*_panel->pegs_grid, item);
        } else if (dynamic_cast<RelicItem*>(item.get()) != nullptr) {
            // Counted before the equipped check, so the summary covers every relic owned: 5 relics
            // with 2 of them equipped read "Relics 5" above 3 reserve tokens.
            ++relics;
            const bool equipped = std::find(run.equipped_relic_ids.begin(), run.equipped_relic_ids.end(),
                                            item->id()) != run.equipped_relic_ids.end();
            if (!equipped) {
                _add_list_token(*_panel->relics_grid, item);
            }
        }
    }
    _panel->summary_label->set_text(
        eng::fill_text(eng::Translation::instance().tr("Balls %d | Pegs %d | Relics %d"),
                       {eng::Variant(balls), eng::Variant(pegs), eng::Variant(relics)}));
}

void BagScene::_on_token_tapped(ShopItemToken* token) {
    // The token of a relic id missing from the catalogue has no item, so a tap on it ends here.
    if (token == nullptr || token->item == nullptr) {
        return;
    }
    _detail_anchor_rect = token->get_global_rect();
    // A second tap on the same item closes its details; a tap on another item moves the popover
    // there.
    if (_popover->is_visible() && _popover->item == token->item) {
        _popover->hide_popover();
        return;
    }
    _popover->show_for(token->item, _detail_anchor_rect, _panel->get_global_rect(),
                       _context ? _context->state->run_state.get() : nullptr, true);
}

void BagScene::input(const eng::InputEvent& event) {
    if (!is_visible_on_stage() || !event.is_pointer_press() || !_popover->is_visible()) {
        return;
    }
    // A press on the last tapped token is left to _on_token_tapped. Closing the popover here would
    // make the tap that follows find it hidden and open it again.
    if (!_popover->contains_global_point(event.position) && !_detail_anchor_rect.has_point(event.position)) {
        _popover->hide_popover();
    }
}

}  // namespace game
