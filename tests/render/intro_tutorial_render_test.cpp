#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/background_file_writer.h"
#include "engine/core/input_event.h"
#include "engine/core/paths.h"
#include "engine/core/translation.h"
#include "engine/scene/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget_input_router.h"
#include "game/board/board_scene.h"
#include "game/board/hud/bottom_actions.h"
#include "game/board/register_board_scenes.h"
#include "game/flow/intro_tutorial_controller.h"
#include "game/flow/main_scene_router.h"
#include "game/flow/pause_menu_link.h"
#include "game/flow/register_flow_scenes.h"
#include "game/flow/register_shop_scenes.h"
#include "game/flow/scene_controller.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/screens/settings_menu_popup.h"
#include "game/screens/shop/edit_scene.h"
#include "game/screens/shop/shop_panel.h"
#include "game/screens/tutorial/intro_tutorial_card.h"
#include "game/screens/widgets/screen_style.h"
#include "tests/support/board_screen_shot.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/text_fit.h"

namespace {

using game::IntroTutorialController;
using Step = IntroTutorialController::Step;
using EditTab = game::GameState::EditTab;

constexpr const char* BOARD_PATH = "Game/ScenesLayer/BoardScene";

/// A fresh install's first start, played in process on the real game: the scene controller
/// loads the game, the tutorial gate finds nothing seen, and the director runs its two phases on
/// the real play screen and edit screen. Taps go through the widget router as a player's would.
class IntroTutorialShot : public test::ShippedScreenShotTest {
protected:
    void TearDown() override {
        _router.reset();
        _stage.reset();
        for (const char* path : {game::MainSceneRouter::BOARD_SCENE_PATH, game::EditScene::SCENE_PATH,
                                 "scenes/game/shop/shop_scene", "scenes/game/bag/bag_scene",
                                 "scenes/game/shop/shop_main_scene"}) {
            game::MainSceneRouter::unregister_scene_ops(path);
        }
        ShippedScreenShotTest::TearDown();
    }

    /// A new stage in `locale` with nothing seen yet, the game's scenes and the scene controller
    /// as start-up makes them, and the game loaded as Start does.
    void start_fresh_install(const char* locale) {
        _router.reset();
        _stage.reset();
        // A settings write still queued (the last pass's tutorial flags) would land after this.
        eng::BackgroundFileWriter::discard(eng::Paths::user_path("settings.cfg"));
        std::filesystem::remove(eng::Paths::user_path("settings.cfg"));
        eng::Translation::instance().set_locale(locale);
        game::register_board_scenes(stage().scenes());
        game::register_flow_scenes(stage().scenes());
        game::register_shop_scenes(stage().scenes());
        _router = std::make_unique<eng::WidgetInputRouter>(stage());
        auto* controller = stage().get_root()->make_child<game::SceneController>();
        controller->set_collection_opener(&game::PauseMenuLink::open_collection);
        controller->load_game();
    }

    /// Frames until `done` holds, at most `max_frames`.
    bool frames_until(const std::function<bool()>& done, int max_frames = 3000) {
        for (int i = 0; i < max_frames && !done(); ++i) {
            frames(1);
        }
        return done();
    }

    game::BoardScene* board() const { return _stage->get_root()->get_node_as<game::BoardScene>(BOARD_PATH); }
    IntroTutorialController* controller() const {
        return _stage->get_root()->get_node_as<IntroTutorialController>(
            "Game/IntroTutorialDirector/IntroTutorialController");
    }
    bool at_step(Step step) const {
        IntroTutorialController* tutorial = controller();
        return tutorial != nullptr && tutorial->step() == step && tutorial->overlay() != nullptr &&
               tutorial->overlay()->is_in_stage();
    }

    void tap(eng::Vector2 at) {
        eng::InputEvent event;
        event.type = eng::InputEventType::TOUCH_DOWN;
        event.position = at;
        stage().push_input(event);
        event.type = eng::InputEventType::TOUCH_UP;
        stage().push_input(event);
        frames(1);
    }

    /// The current step's card, checked to be whole: on the screen with its margins, its three
    /// texts inside it one below the other, each within its own box with no word cut.
    void expect_whole_card() {
        eng::Widget* overlay = controller()->overlay();
        ASSERT_NE(overlay, nullptr);
        auto* card = dynamic_cast<eng::Widget*>(overlay->find_child("Card"));
        auto* text = dynamic_cast<game::IntroTutorialCard*>(overlay->find_child("CardText"));
        ASSERT_NE(card, nullptr);
        ASSERT_NE(text, nullptr);
        const eng::Rect box = card->get_global_rect();
        EXPECT_EQ(box, text->get_global_rect());
        EXPECT_GE(box.position.x, 24.0 - 1e-6);
        EXPECT_GE(box.position.y, 24.0 - 1e-6);
        EXPECT_LE(box.end().x, WIDTH - 24.0 + 1e-6);
        EXPECT_LE(box.end().y, HEIGHT - 24.0 + 1e-6);
        const eng::Rect hint = text->hint_label()->get_global_rect();
        EXPECT_LE(text->body_label()->get_global_rect().end().y, hint.position.y)
            << "the body runs into the hint";
        EXPECT_LE(hint.end().y, box.end().y - game::IntroTutorialCard::PADDING_Y + 1e-6)
            << "the hint leaves the card";
        for (const test::TextMisfit& misfit : test::find_text_misfits(*card)) {
            ADD_FAILURE() << "\"" << misfit.text << "\" " << misfit.problem << " (" << misfit.path << ")";
        }
        // Drawn: the card's warm yellow where the card is.
        EXPECT_GT(frame().count_near(box, eng::Color::from_html("#fcdb73"), 12),
                  int(box.size.x * box.size.y * 0.4))
            << "the card's yellow";
    }

    std::string shot(const std::string& name, const char* locale) {
        return capture("tutorial_" + name + "_" + locale);
    }

    /// Waits for `step` to show its card, lets the screen settle for `settle` frames, writes
    /// "tutorial_<name>_<locale>.png" and checks the card there.
    void card_shot(Step step, const char* name, const char* locale, int settle = 20) {
        ASSERT_TRUE(frames_until([this, step] { return at_step(step); })) << "no card for " << name;
        frames(settle);
        shot(name, locale);
        expect_whole_card();
    }

    std::unique_ptr<eng::WidgetInputRouter> _router;
};

// Look at tutorial_<step>_<locale>.png (every card of both phases), tutorial_paused_<locale>.png
// (the pause menu over the aim card) and tutorial_shop_tab_<locale>.png after a change.
TEST_F(IntroTutorialShot, EveryCardThePauseMenuAndTheShopTabInBothLanguages) {
    for (const char* locale : {"en", "zh"}) {
        SCOPED_TRACE(locale);
        start_fresh_install(locale);
        // The board's entry (the target panel flying to its place) is over before the shot.
        ASSERT_NO_FATAL_FAILURE(card_shot(Step::AIM, "aim", locale, 120));

        // The gear during a step: the whole menu over the hint, and Resume (a real tap) takes the
        // player back to the same step.
        const eng::Rect bar = board()->bottom_actions()->get_global_rect();
        tap(bar.position + eng::Vector2(bar.size.x - 88.0, bar.size.y - 60.0));
        auto* menu =
            board()->get_ui_overlay_layer()->get_node_as<game::SettingsMenuPopup>("SettingsMenuPopup");
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->is_visible()) << "the gear opened no menu";
        frames(2);
        shot("paused", locale);
        const eng::Rect window = menu->get_node_as<eng::Widget>("Window")->get_global_rect();
        EXPECT_GT(frame().count_near(window, game::ScreenStyle::PAPER),
                  int(window.size.x * window.size.y * 0.45))
            << "the menu's sheet shows undimmed";
        EXPECT_LT(frame().count_near(window, eng::Color::from_html("#fcdb73"), 12), 200)
            << "no hint card over the menu";
        const eng::Rect resume = menu->return_game_button()->get_global_rect();
        EXPECT_GT(frame().count_near(resume, game::ScreenStyle::AMBER),
                  int(resume.size.x * resume.size.y * 0.5))
            << "Resume shows whole";
        tap(resume.center());
        EXPECT_FALSE(menu->is_visible());
        EXPECT_FALSE(stage().is_paused());
        ASSERT_TRUE(at_step(Step::AIM)) << "resuming left the step";

        board()->update_aim_from_pointer({560.0, 700.0});
        ASSERT_NO_FATAL_FAILURE(card_shot(Step::PRESS_DROP, "drop", locale));

        board()->bottom_actions()->press_drop();
        board()->bottom_actions()->release_drop();
        // The practice shot's floating scores fade first.
        ASSERT_NO_FATAL_FAILURE(card_shot(Step::TAP_BAG, "bag", locale, 180));

        board()->bottom_actions()->press_bag();
        board()->bottom_actions()->release_bag();
        auto edit = [this] { return dynamic_cast<game::EditScene*>(board()->get_current_edit_scene()); };
        ASSERT_NO_FATAL_FAILURE(card_shot(Step::TAP_PEGS_TAB, "pegs_tab", locale));
        ASSERT_NE(edit(), nullptr);

        edit()->show_tab(static_cast<int>(EditTab::PEGS));
        ASSERT_NO_FATAL_FAILURE(card_shot(Step::DRAG_PEG, "pegs", locale));

        // The edits themselves are the drag controller's; here they are made on the run, as a
        // drop would, so the shots cover every card.
        const std::shared_ptr<game::GameContext> context = board()->shared_context();
        game::RunState& run = *context->state->run_state;
        ASSERT_FALSE(run.peg_layout.empty());
        run.peg_layout.front().position += 1;
        context->bus->loadout_changed.emit();
        ASSERT_NO_FATAL_FAILURE(card_shot(Step::TAP_BALLS_TAB, "balls_tab", locale));

        edit()->show_tab(static_cast<int>(EditTab::BALLS));
        ASSERT_NO_FATAL_FAILURE(card_shot(Step::ADJUST_BALLS, "balls", locale));

        ASSERT_GE(run.equipped_ball_ids.size(), 2u);
        std::swap(run.equipped_ball_ids[0], run.equipped_ball_ids[1]);
        context->bus->loadout_changed.emit();
        ASSERT_NO_FATAL_FAILURE(card_shot(Step::PROMPT_DONE, "done", locale));

        // With the tabs free again the player may look into the shop: before the run's first
        // shop it says why it has nothing, and Done still ends the tutorial from there.
        tap(edit()->tab_button(static_cast<int>(EditTab::SHOP))->get_global_rect().center());
        ASSERT_EQ(edit()->get_current_edit_tab(), static_cast<int>(EditTab::SHOP));
        frames(20);
        shot("shop_tab", locale);
        EXPECT_TRUE(edit()->shop_panel()->empty_note()->is_visible_on_stage());
        EXPECT_EQ(edit()->hint_label()->get_text(), eng::Translation::instance().tr("HINT_SHOP_LOOK_ONLY"));
        const eng::Rect note = edit()->shop_panel()->empty_note()->get_global_rect();
        const test::FramePixels tab = frame();
        EXPECT_GT(tab.count_unlike(note, tab.colour_at(int(note.position.x) + 2, int(note.position.y) + 2)),
                  400)
            << "the note is drawn";
        tap(edit()->get_done_center());
        EXPECT_TRUE(frames_until([this] { return controller() == nullptr; }, 30))
            << "Done did not end the tutorial";
    }
}

}  // namespace
