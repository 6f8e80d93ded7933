#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/scene/stage.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_input_router.h"
#include "game/board/layout/peg_auto_layout.h"
#include "game/board/widgets/item_visual.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/run_state.h"
#include "game/run/items_database.h"
#include "game/run/run_loadout_service.h"
#include "game/screens/loadout/ball_edit_panel.h"
#include "game/screens/loadout/loadout_editor_controller.h"
#include "game/screens/loadout/peg_edit_panel.h"
#include "game/screens/loadout/relic_edit_panel.h"
#include "game/screens/widgets/shop_item_token.h"
#include "tests/support/economy_catalogue.h"

namespace test {

/// Stands in for the edit screen's pointer routing around a loadout editor controller: it sees
/// every pointer event before the widgets, moves the drag with the dragging pointer only and ends
/// it on that pointer's release, dropping onto the tab it was told, then rebuilds that tab.
class LoadoutTestScreen : public eng::Widget {
public:
    enum class Tab { BALLS, PEGS, RELICS };

    LoadoutTestScreen() : eng::Widget("LoadoutTestScreen") { set_pointer_filter(eng::PointerFilter::PASS); }

    game::LoadoutEditorController* controller = nullptr;
    Tab tab = Tab::BALLS;
    /// Results of the drops so far, in order.
    std::vector<bool> drops;

    void rebuild() {
        switch (tab) {
            case Tab::BALLS:
                controller->populate_ball_editor();
                break;
            case Tab::PEGS:
                controller->populate_peg_editor();
                break;
            case Tab::RELICS:
                controller->populate_relic_editor();
                break;
        }
    }

    void input(const eng::InputEvent& event) override {
        controller->note_pointer_event(event);
        if (!controller->is_dragging()) {
            return;
        }
        if (controller->is_drag_motion(event)) {
            controller->update_drag_preview(event.position);
        } else if (controller->is_drag_release(event)) {
            bool changed = false;
            switch (tab) {
                case Tab::BALLS:
                    changed = controller->finish_ball_drag(event.position);
                    break;
                case Tab::PEGS:
                    changed = controller->finish_peg_drag(event.position);
                    break;
                case Tab::RELICS:
                    changed = controller->finish_relic_drag(event.position);
                    break;
            }
            drops.push_back(changed);
            rebuild();
        }
    }
};

/// A run of the given balls, pegs and relics in front of the three edit panels, a 27-slot peg
/// layout (rows 5, 6, 5, 6, 5 as on the board), a sell zone and a drag preview, all in one
/// 720 x 1280 stage with widget picking, and a controller set up over them. Only the panel of the
/// current tab is visible, as on the edit screen.
class LoadoutEditorFixture {
public:
    LoadoutEditorFixture() {
        run->item_pool.clear();
        run->equipped_ball_ids.clear();
        run->equipped_relic_ids.clear();
        run->peg_layout.clear();

        screen = stage.get_root()->make_child<LoadoutTestScreen>();
        screen->place_at_preset(eng::AnchorPreset::FILL_PARENT);
        ball_panel = add_panel<game::BallEditPanel>();
        peg_panel = add_panel<game::PegEditPanel>();
        relic_panel = add_panel<game::RelicEditPanel>();
        sell_zone = screen->make_child<eng::Widget>("SellZone");
        sell_zone->set_pointer_filter(eng::PointerFilter::IGNORE);
        sell_zone->set_rect({{240.0, 1150.0}, {240.0, 110.0}});
        preview = screen->make_child<game::ItemVisual>();

        pegs_container = stage.get_root()->make_child<game::PegAutoLayout>();
        pegs_container->rebuild_pegs();

        controller.setup(run.get(), &database, &loadout, pegs_container, peg_panel, ball_panel, relic_panel,
                         sell_zone, preview);
        screen->controller = &controller;
        show_tab(LoadoutTestScreen::Tab::BALLS);
    }

    // ---- the run ------------------------------------------------------------------------------
    std::shared_ptr<game::BallItem> add_ball(const std::string& name, bool equip) {
        auto ball = add<game::BallItem>(name);
        if (equip) {
            run->equipped_ball_ids.push_back(ball->id());
        }
        return ball;
    }
    std::shared_ptr<game::PegItem> add_peg(const std::string& name, int64_t slot = -1,
                                           bool removable = true) {
        auto peg = add<game::PegItem>(name);
        peg->removable_from_board = removable;
        if (slot >= 0) {
            run->peg_layout.push_back({peg->id(), slot});
        }
        return peg;
    }
    std::shared_ptr<game::RelicItem> add_relic(const std::string& name, bool equip) {
        auto relic = add<game::RelicItem>(name);
        if (equip) {
            run->equipped_relic_ids.push_back(relic->id());
        }
        return relic;
    }
    /// Display names of the items behind `ids`, in order ("?" for an unknown id).
    std::vector<std::string> names(const std::vector<std::string>& ids) const {
        std::vector<std::string> out;
        for (const std::string& id : ids) {
            const game::ItemRef item = database.get_item_by_id(id);
            out.push_back(item ? item->display_name : "?");
        }
        return out;
    }
    /// "name@slot" for every layout entry, by slot.
    std::vector<std::string> layout() const {
        std::vector<game::RunState::PegPlacement> entries = run->peg_layout;
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.position < b.position; });
        std::vector<std::string> out;
        for (const auto& entry : entries) {
            const game::ItemRef item = database.get_item_by_id(entry.item_id);
            out.push_back((item ? item->display_name : "?") + "@" + std::to_string(entry.position));
        }
        return out;
    }

    // ---- the screen ---------------------------------------------------------------------------
    /// Shows one panel and builds its tab, freeing the old tokens.
    void show_tab(LoadoutTestScreen::Tab tab) {
        screen->tab = tab;
        ball_panel->set_visible(tab == LoadoutTestScreen::Tab::BALLS);
        peg_panel->set_visible(tab == LoadoutTestScreen::Tab::PEGS);
        relic_panel->set_visible(tab == LoadoutTestScreen::Tab::RELICS);
        screen->rebuild();
        frame();
    }
    /// One rendered frame: tweens, deferred calls and frees.
    void frame(double delta = 1.0 / 60.0) { stage.process_frame(delta); }

    /// The token child `index` of `grid`, or null.
    static game::ShopItemToken* token_at(const eng::Node* grid, int index) {
        return grid != nullptr ? dynamic_cast<game::ShopItemToken*>(grid->get_child(index)) : nullptr;
    }
    /// The board token standing on `slot`, or null.
    game::ShopItemToken* board_token(int slot) const {
        for (const auto& child : peg_panel->board_drag_layer->get_children()) {
            auto* token = dynamic_cast<game::ShopItemToken*>(child.get());
            if (token != nullptr && token->source_slot == slot) {
                return token;
            }
        }
        return nullptr;
    }
    static eng::Vector2 center(const eng::Widget& widget) { return widget.get_global_rect().center(); }
    /// Screen position of peg slot `slot` of the miniature.
    eng::Vector2 slot_point(int slot) const {
        return peg_panel->board_area->get_global_transform().xform(
            peg_panel->slot_positions.at(static_cast<size_t>(slot)));
    }

    // ---- touches -------------------------------------------------------------------------------
    static eng::InputEvent touch(eng::InputEventType type, eng::Vector2 at, int index = 0) {
        eng::InputEvent event;
        event.type = type;
        event.index = index;
        event.position = at;
        return event;
    }
    void press(eng::Vector2 at, int finger = 0) {
        stage.push_input(touch(eng::InputEventType::TOUCH_DOWN, at, finger));
    }
    void move(eng::Vector2 at, int finger = 0) {
        stage.push_input(touch(eng::InputEventType::TOUCH_DRAG, at, finger));
    }
    void release(eng::Vector2 at, int finger = 0) {
        stage.push_input(touch(eng::InputEventType::TOUCH_UP, at, finger));
    }
    /// Presses on `from`, moves across the axis so the token starts its drag, then to `to`.
    void begin_drag(eng::Vector2 from, eng::Vector2 to, int finger = 0) {
        press(from, finger);
        move(from + eng::Vector2(0.0, -30.0), finger);
        move(to, finger);
    }
    /// A whole drag from `from` to `to` with one finger; returns the drop's result.
    bool drag(eng::Vector2 from, eng::Vector2 to, int finger = 0) {
        const size_t before = screen->drops.size();
        begin_drag(from, to, finger);
        release(to, finger);
        frame();
        return screen->drops.size() > before && screen->drops.back();
    }

    EconomyShippedContent content;
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    game::ItemsDatabase database{run.get()};
    game::RunLoadoutService loadout{run.get(), &database};
    eng::Stage stage;
    eng::WidgetInputRouter router{stage};
    game::LoadoutEditorController controller;
    LoadoutTestScreen* screen = nullptr;
    game::BallEditPanel* ball_panel = nullptr;
    game::PegEditPanel* peg_panel = nullptr;
    game::RelicEditPanel* relic_panel = nullptr;
    eng::Widget* sell_zone = nullptr;
    game::ItemVisual* preview = nullptr;
    game::PegAutoLayout* pegs_container = nullptr;

private:
    template <class Panel>
    Panel* add_panel() {
        auto* panel = screen->make_child<Panel>();
        panel->place_at_preset(eng::AnchorPreset::FILL_PARENT);
        panel->set_offset(eng::Side::LEFT, 18.0);
        panel->set_offset(eng::Side::TOP, 180.0);
        panel->set_offset(eng::Side::RIGHT, -18.0);
        panel->set_offset(eng::Side::BOTTOM, -150.0);
        return panel;
    }
    template <class Kind>
    std::shared_ptr<Kind> add(const std::string& name) {
        auto item = std::make_shared<Kind>();
        item->display_name = name;
        database.add_item(item, false);
        return item;
    }
};

}  // namespace test
