/*
 * Builds a headless shop run for tests and drives it with made-up input. A test typically calls
 * make_context(), puts a screen on the stage, then alternates pointer events with frames(), which
 * steps physics and drawing by fixed amounts so that no real time is involved. Bus requests that
 * the screens raise are tallied in `counts`, while the items made for the run stay reachable
 * through the fixture's vectors. Scene operations, the safe area source and deferred calls are
 * process-wide, so they are cleaned up after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/deferred_calls.h"
#include "engine/core/input_event.h"
#include "engine/core/math.h"
#include "engine/core/paths.h"
#include "engine/scene/stage.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_input_router.h"
#include "game/flow/main_scene_router.h"
#include "game/flow/register_shop_scenes.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/shop_session.h"
#include "game/screens/shop/shop_safe_area.h"
#include "tests/support/scoped_user_dir.h"

namespace test {

/// Counts how often each bus request of the loadout screens fired.
struct ShopBusCounts {
    int loadout_changed = 0;
    int edit_done = 0;
    int shop_next = 0;
    int shop_refresh = 0;
    int shop_edit = 0;
    int bag_closed = 0;
    // The offer index of each buy request, in the order they fired, so a test can check both which
    // offer was asked for and how often.
    std::vector<int64_t> buys;
};

/// A headless stage with the widget router, the shop scenes registered, and a small run of
/// known items: `ball_count` balls of which the first `equipped` are equipped, two relics (the
/// first equipped), two pegs on slots 0 and 1 and a shop with offers. Items are plain, with
/// prices set here, so the sums in tests are easy to follow.
class ShopScreenFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    // The safe area source is static, so it is emptied here as well as in TearDown(): a test
    // starts from the same state whatever ran before it.
    void SetUp() override {
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        game::register_shop_scenes(stage.scenes());
        game::ShopSafeArea::set_source({});
    }
    // Runs while the stage and the other members still exist. Calls still queued are dropped here,
    // because run later they could reach objects that are destroyed with the fixture.
    void TearDown() override {
        game::ShopSafeArea::set_source({});
        eng::DeferredCalls::clear();
        unregister_shop_scene_ops();
    }

public:
    /// The router's operations are process-wide: a test that registered them takes them away.
    static void unregister_shop_scene_ops() {
        // A scene whose operations a test registers must be in this list, or they stay in place
        // for later tests of the same process.
        for (const char* path : {"scenes/game/shop/edit_scene", "scenes/game/shop/shop_scene",
                                 "scenes/game/bag/bag_scene", "scenes/game/shop/shop_main_scene"}) {
            game::MainSceneRouter::unregister_scene_ops(path);
        }
    }

protected:
    /// A run of plain items; `wallet` in the wallet.
    std::shared_ptr<game::GameContext> make_context(int ball_count = 5, int equipped = 3,
                                                    double wallet = 20.0) {
        std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
        run->skip_default_pegs = true;
        auto state = std::make_shared<game::GameState>(std::move(run));
        // `run` is empty after the move above, so the run is reached through the state that now
        // owns it.
        game::RunState& r = *state->run_state;
        for (int i = 0; i < ball_count; ++i) {
            auto ball = std::make_shared<game::BallItem>();
            ball->display_name = "Test Ball " + std::to_string(i);
            ball->shop_cost = 10;
            state->database->add_item(ball, false);
            balls.push_back(ball);
            // With the defaults, balls 0, 1 and 2 are equipped and 3 and 4 are only owned. An
            // `equipped` above `ball_count` simply equips all of them.
            if (i < equipped) {
                r.equipped_ball_ids.push_back(ball->id());
            }
        }
        for (int i = 0; i < 2; ++i) {
            auto relic = std::make_shared<game::RelicItem>();
            relic->display_name = "Test Relic " + std::to_string(i);
            relic->shop_cost = 12;
            state->database->add_item(relic, false);
            relics.push_back(relic);
        }
        // The vectors only grow, so index 0 is the first relic this fixture ever made. Call
        // make_context() once per test, or a second run would refer to the first run's items.
        r.equipped_relic_ids = {relics[0]->id()};
        // Three pegs are made but only two are laid out below, which leaves pegs[2] owned and
        // unplaced.
        for (int i = 0; i < 3; ++i) {
            auto peg = std::make_shared<game::PegItem>();
            peg->display_name = "Test Peg " + std::to_string(i);
            peg->shop_cost = 8;
            state->database->add_item(peg, false);
            pegs.push_back(peg);
        }
        r.peg_layout = {{pegs[0]->id(), 0}, {pegs[1]->id(), 1}};
        r.wallet_cash = wallet;
        state->enter_shop(true);
        auto context = std::make_shared<game::GameContext>(state);
        // Connected last, after the shop was entered and the context built, so the set-up itself
        // adds nothing to the counts.
        connect_counts(*context->bus);
        return context;
    }

    // The handlers capture the fixture, so the bus must not fire once the fixture is gone.
    // Connecting the same bus twice would count each request twice.
    void connect_counts(game::GameEventBus& bus) {
        bus.loadout_changed.connect([this] { ++counts.loadout_changed; });
        bus.edit_done_requested.connect([this] { ++counts.edit_done; });
        bus.shop_next_requested.connect([this] { ++counts.shop_next; });
        bus.shop_refresh_requested.connect([this] { ++counts.shop_refresh; });
        bus.shop_edit_requested.connect([this] { ++counts.shop_edit; });
        bus.bag_closed.connect([this] { ++counts.bag_closed; });
        bus.shop_offer_buy_requested.connect([this](int64_t index) { counts.buys.push_back(index); });
    }

    // Each round takes one physics step and then one frame, so a drawn frame sees the physics of
    // its own round.
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            stage.process_physics(eng::Stage::PHYSICS_STEP);
            stage.process_frame(FRAME);
        }
    }

    static eng::Vector2 centre(const eng::Rect& rect) { return rect.position + rect.size * 0.5; }
    static eng::Vector2 centre_of(const eng::Widget* widget) { return centre(widget->get_global_rect()); }

    // ---- pointer input ---------------------------------------------------------------------
    void mouse_press(eng::Vector2 at) { mouse_button(at, true); }
    void mouse_release(eng::Vector2 at) { mouse_button(at, false); }
    // Remembers the position after sending the event, because mouse_drag_to() starts from it. A
    // drag therefore needs a press or release at its starting point first.
    void mouse_button(eng::Vector2 at, bool pressed) {
        eng::InputEvent event;
        event.type = eng::InputEventType::MOUSE_BUTTON;
        event.index = eng::MOUSE_POINTER_INDEX;
        event.button = eng::MouseButton::LEFT;
        event.pressed = pressed;
        event.position = at;
        stage.push_input(event);
        _mouse = at;
    }
    /// Moves the held mouse to `to` in `steps` equal steps.
    void mouse_drag_to(eng::Vector2 to, int steps = 4) {
        const eng::Vector2 from = _mouse;
        // From x = 0 to x = 40 in 4 steps the events land on 10, 20, 30 and 40, each with a
        // relative motion of 10. The last step has weight 1 and so ends on `to`; with no steps
        // nothing is sent.
        for (int i = 1; i <= steps; ++i) {
            eng::InputEvent event;
            event.type = eng::InputEventType::MOUSE_MOTION;
            event.index = eng::MOUSE_POINTER_INDEX;
            event.button_mask = 1U;
            event.position = from.lerp(to, double(i) / steps);
            event.relative = event.position - _mouse;
            stage.push_input(event);
            _mouse = event.position;
        }
    }
    /// A whole mouse drag: press, moves, a frame for the screen to follow, release.
    void mouse_drag(eng::Vector2 from, eng::Vector2 to) {
        mouse_press(from);
        mouse_drag_to(to, 6);
        // Without this frame the release would arrive before anything that follows the pointer per
        // frame had seen its last position.
        frames(1);
        mouse_release(to);
        frames(1);
    }
    // Sends one event of the given type and leaves the remembered mouse position alone, so touches
    // and a mouse drag can be mixed. `index` tells fingers apart.
    void touch(eng::InputEventType type, int index, eng::Vector2 at) {
        eng::InputEvent event;
        event.type = type;
        event.index = index;
        event.position = at;
        stage.push_input(event);
    }

    // Members are built in this order and destroyed in reverse: the user folder outlives the
    // stage, and the router, which is given the stage, goes before it.
    test::ScopedUserDir user;
    eng::Stage stage;
    eng::WidgetInputRouter router{stage};
    ShopBusCounts counts;
    std::vector<std::shared_ptr<game::BallItem>> balls;
    std::vector<std::shared_ptr<game::RelicItem>> relics;
    std::vector<std::shared_ptr<game::PegItem>> pegs;

private:
    eng::Vector2 _mouse;
};

}  // namespace test
