#include <gtest/gtest.h>

#include "engine/core/input_event.h"
#include "engine/core/translation.h"
#include "engine/scene/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget_input_router.h"
#include "game/board/board_scene.h"
#include "game/board/turn/board_turn_phase.h"
#include "game/flow/csv_translation_loader.h"
#include "game/flow/intro_tutorial_controller.h"
#include "game/flow/pause_menu_link.h"
#include "game/screens/settings_menu_popup.h"
#include "game/screens/settings_panel.h"
#include "tests/support/play_screen_harness.h"

namespace {

using game::IntroTutorialController;
using Step = IntroTutorialController::Step;

/// The aim step of the practice on a real play screen, with the pause menu put in its place as
/// the flow does whenever the screen asks for it.
class IntroTutorialPause : public ::testing::Test {
protected:
    IntroTutorialPause() {
        // The shipped texts, so a change of language shows on the card.
        game::CsvTranslationLoader().reload_translations();
        eng::Translation::instance().set_locale("en");
        board().pause_menu_requested().connect(board().id(),
                                               [this] { game::PauseMenuLink::open_over(board()); });
        board().begin_round();
        harness.run_until_phase(game::BoardTurnPhase::SHOT_READY, 5.0);
        tutorial = harness.stage.get_root()->make_child<IntroTutorialController>();
        tutorial->bind(harness.context, &board());
        tutorial->start(game::IntroTutorialGate::Phase::AIM_DROP);
        harness.frame();
    }

    ~IntroTutorialPause() override {
        eng::Translation::instance().clear();
        eng::Translation::instance().set_locale("en");
    }

    game::BoardScene& board() { return *harness.scene; }
    eng::Label* card_title() const {
        return tutorial->overlay() != nullptr ? tutorial->overlay()->get_node_as<eng::Label>("CardText/Title")
                                              : nullptr;
    }
    void tap(const eng::Widget* widget) {
        eng::InputEvent event;
        event.type = eng::InputEventType::TOUCH_DOWN;
        event.position = widget->get_global_rect().center();
        harness.stage.push_input(event);
        event.type = eng::InputEventType::TOUCH_UP;
        harness.stage.push_input(event);
    }

    test::PlayScreenHarness harness;
    eng::WidgetInputRouter router{harness.stage};
    IntroTutorialController* tutorial = nullptr;
};

// The gear during a step: the menu and the panels it opens draw over the tutorial's dimming and
// card, its buttons take the taps, and Resume gives back the same step with its locks.
TEST_F(IntroTutorialPause, ThePauseMenuStandsOverTheStepAndResumeReturnsToIt) {
    ASSERT_EQ(tutorial->step(), Step::AIM);
    eng::Widget* overlay = tutorial->overlay();
    ASSERT_NE(overlay, nullptr);
    board().on_settings_requested();
    harness.frame();
    auto* menu = board().get_ui_overlay_layer()->get_node_as<game::SettingsMenuPopup>("SettingsMenuPopup");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->is_visible());
    EXPECT_GT(menu->get_effective_z_index(), overlay->get_effective_z_index());
    game::SettingsPanel* settings = game::PauseMenuLink::settings_panel_of(board());
    ASSERT_NE(settings, nullptr);
    EXPECT_GT(settings->get_effective_z_index(), overlay->get_effective_z_index());

    tap(menu->return_game_button());
    EXPECT_FALSE(menu->is_visible()) << "the hint's card took the tap";
    EXPECT_FALSE(harness.stage.is_paused());
    harness.frame();
    EXPECT_EQ(tutorial->step(), Step::AIM);
    EXPECT_EQ(tutorial->overlay(), overlay) << "the same step's hint, not a new one";
    EXPECT_FALSE(board().can_player_drop()) << "the step's drop lock is still on";
}

// A language chosen in the pause menu's settings reaches the hint at once: the card is built
// again in the new language for the same step.
TEST_F(IntroTutorialPause, ALanguageChangedWhilePausedRetranslatesTheCard) {
    ASSERT_NE(card_title(), nullptr);
    EXPECT_EQ(card_title()->get_text(), "Aim");

    board().on_settings_requested();
    harness.frame();
    eng::Translation::instance().set_locale("zh");
    ASSERT_NE(card_title(), nullptr);
    EXPECT_EQ(card_title()->get_text(), "瞄准");
    EXPECT_EQ(tutorial->step(), Step::AIM);
}

}  // namespace
