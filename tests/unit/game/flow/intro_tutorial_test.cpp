/*
 * Checks when the intro tutorial is due, how its seen flags last in the settings file, and how its
 * practice step locks the drop. The gate tests write a settings file into a scoped user directory
 * and ask pending_phase what comes next; marking a phase changes that file and so the next answer.
 * The card, snapshot and mask tests feed hand-made values to plain calculations. The last test
 * binds and starts a controller on a real play screen, then follows its steps frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/background_file_writer.h"
#include "engine/core/dictionary.h"
#include "engine/core/paths.h"
#include "game/board/board_scene.h"
#include "game/board/turn/board_turn_phase.h"
#include "game/flow/intro_tutorial_controller.h"
#include "game/flow/intro_tutorial_gate.h"
#include "game/flow/test_scenario.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/screens/settings_store.h"
#include "game/screens/tutorial/circle_cutout_mask.h"
#include "game/screens/tutorial/intro_tutorial_prefs.h"
#include "tests/support/play_screen_harness.h"
#include "tests/support/scoped_user_dir.h"

namespace {

using game::IntroTutorialController;
using game::IntroTutorialGate;
using game::IntroTutorialPrefs;

// Replaces the whole file, so body must hold every key the test wants, each line with its newline.
// The stream is a temporary that closes at the end of the statement, so the text is written out
// before the next read.
void write_settings(const std::string& body) {
    std::ofstream(eng::Paths::user_path("settings.cfg")) << "[preferences]\n" << body;
}

TEST(IntroTutorialGateTest, ThePendingPhaseFollowsTheFlagsAndNeverAContinuedRun) {
    struct Case {
        const char* what;
        const char* settings;  // null: no file at all
        bool from_save;
        IntroTutorialGate::Phase expected;
    };
    // The older single flag counts as both phases seen. The continued run has no file, which by
    // the first row would mean AIM_DROP, so its NONE can come from from_save alone.
    const std::vector<Case> cases = {
        {"no settings file", nullptr, false, IntroTutorialGate::Phase::AIM_DROP},
        {"a file without flags", "locale = \"en\"\n", false, IntroTutorialGate::Phase::AIM_DROP},
        {"only the practice seen", "has_seen_intro_tutorial_aim_drop = true\n", false,
         IntroTutorialGate::Phase::BAG_EDIT},
        {"both seen", "has_seen_intro_tutorial_aim_drop = true\nhas_seen_intro_tutorial_bag_edit = true\n",
         false, IntroTutorialGate::Phase::NONE},
        {"the older single flag", "has_seen_intro_tutorial = true\n", false, IntroTutorialGate::Phase::NONE},
        {"a continued run", nullptr, true, IntroTutorialGate::Phase::NONE},
    };
    for (const Case& c : cases) {
        test::ScopedUserDir user;
        if (c.settings != nullptr) {
            write_settings(c.settings);
        }
        EXPECT_EQ(IntroTutorialGate::pending_phase(nullptr, c.from_save), c.expected) << c.what;
    }
}

// A scripted run plays the tutorial only when its script asks, and then as a fresh install.
TEST(IntroTutorialGateTest, AScriptPlaysAFreshInstallOnlyWhenItAsksForTheTutorial) {
    test::ScopedUserDir user;
    write_settings("has_seen_intro_tutorial = true\n");
    // The scenario is not passed to pending_phase: the gate finds the current script by itself, so
    // set_script is all that changes between the two equal calls below.
    game::TestScenario scenario;
    scenario.set_script("plain", eng::Dictionary{{"run_state", eng::Dictionary{}}});
    EXPECT_EQ(IntroTutorialGate::pending_phase(nullptr, false), IntroTutorialGate::Phase::NONE);
    scenario.set_script("fresh", eng::Dictionary{{"run_state", eng::Dictionary{}}, {"intro_tutorial", true}});
    EXPECT_EQ(IntroTutorialGate::pending_phase(nullptr, false), IntroTutorialGate::Phase::AIM_DROP)
        << "whatever the player's settings say";
    EXPECT_EQ(IntroTutorialGate::pending_phase(nullptr, true), IntroTutorialGate::Phase::NONE);
}

TEST(IntroTutorialGateTest, MarkingAPhaseKeepsTheOtherPreferences) {
    test::ScopedUserDir user;
    write_settings("locale = \"zh\"\n");
    IntroTutorialPrefs::mark_aim_drop_seen();
    EXPECT_TRUE(IntroTutorialPrefs::has_seen_aim_drop());
    EXPECT_FALSE(IntroTutorialPrefs::has_seen_bag_edit());
    EXPECT_EQ(IntroTutorialGate::pending_phase(nullptr, false), IntroTutorialGate::Phase::BAG_EDIT);
    IntroTutorialPrefs::mark_bag_edit_seen();
    IntroTutorialPrefs::mark_early_finish_seen();
    EXPECT_TRUE(IntroTutorialPrefs::has_seen_early_finish());
    std::ifstream file(eng::Paths::user_path("settings.cfg"));
    // The extra parentheses round the first iterator keep this line from being parsed as the
    // declaration of a function named text.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The value went in with double quotes and is expected back in single ones: marking a phase
    // writes the file anew from the values it read, so a preference not carried over would be
    // lost.
    EXPECT_NE(text.find("locale = 'zh'"), std::string::npos) << text;
    EXPECT_EQ(IntroTutorialGate::pending_phase(nullptr, false), IntroTutorialGate::Phase::NONE);
}

// A settings write still waiting for its turn in the file writer (the volume slider moved twice
// within a second) must not put the flag back out when it lands.
TEST(IntroTutorialGateTest, MarkingAPhaseSurvivesASettingsWriteStillQueued) {
    test::ScopedUserDir user;
    game::SettingsStore::write_value(game::SettingsStore::KEY_SFX_VOLUME, 10.0);
    game::SettingsStore::write_value(game::SettingsStore::KEY_SFX_VOLUME, 25.0);
    IntroTutorialPrefs::mark_aim_drop_seen();
    // Without the flush the checks could run before the queued volume write lands. Afterwards both
    // must hold: the flag, and 25.0 as the later of the two volumes.
    eng::BackgroundFileWriter::flush_all();
    EXPECT_TRUE(IntroTutorialPrefs::has_seen_aim_drop());
    EXPECT_EQ(game::SettingsStore::read_double(game::SettingsStore::KEY_SFX_VOLUME, 0.0), 25.0);
}

TEST(IntroTutorialControllerTest, TheCardSitsAboveALowControlAndBelowAHighOneInsideTheMargins) {
    const eng::Vector2 screen(720.0, 1280.0);
    struct Case {
        eng::Vector2 start;
        eng::Vector2 end;
        eng::Vector2 expected;
    };
    // The card is 636 x 174, centred on the midpoint's x and then held 24 from either side: 360 -
    // 318 = 42, while 110 - 318 is held at 24 and 700 - 318 = 382 at 720 - 636 - 24 = 60. The
    // drag's middle is y 680, in the lower half of 1280, so its card goes to 680 - 36 - 42 - 174 =
    // 428.
    for (const Case& c : {
             // Lower half: above the hand (1212 - 36 - 42 - 174).
             Case{{360.0, 1212.0}, {360.0, 1212.0}, {42.0, 960.0}},
             // Upper half: below the hand (48 + 36 + 42).
             Case{{110.0, 48.0}, {110.0, 48.0}, {24.0, 126.0}},
             // The far right keeps 24 from the edge.
             Case{{700.0, 300.0}, {700.0, 300.0}, {60.0, 378.0}},
             // The midpoint of a drag decides.
             Case{{200.0, 600.0}, {520.0, 760.0}, {42.0, 428.0}},
         }) {
        const eng::Vector2 at = IntroTutorialController::card_position(c.start, c.end, screen);
        EXPECT_NEAR(at.x, c.expected.x, 1e-9) << c.start.x << "," << c.start.y;
        EXPECT_NEAR(at.y, c.expected.y, 1e-9) << c.start.x << "," << c.start.y;
        EXPECT_GE(at.x, 24.0);
        EXPECT_LE(at.x + IntroTutorialController::CARD_SIZE.x, screen.x - 24.0 + 1e-9);
    }
    // A bottom-most card never crosses the lower margin.
    const eng::Vector2 low =
        IntroTutorialController::card_position({360.0, 10.0}, {360.0, 10.0}, {720.0, 200.0});
    // Below the hand would be 10 + 36 + 42 = 88, where a card 174 high would end at 262 on a
    // screen of 200. It is pulled up until the upper margin of 24 stops it.
    EXPECT_NEAR(low.y, 24.0, 1e-9);
}

TEST(IntroTutorialControllerTest, SnapshotsChangeWithPegMovesAndBallOrderOnly) {
    game::RunState run;
    run.peg_layout = {{"peg_b", 3}, {"peg_a", 7}};
    run.equipped_ball_ids = {"ball_1", "ball_2"};
    // The layout lists peg_b first, yet peg_a leads: pegs are sorted by id, so the order of the
    // entries does not read as a move. Balls keep their order, since that is what their snapshot
    // watches.
    EXPECT_EQ(IntroTutorialController::peg_snapshot(run), "peg_a:7|peg_b:3");
    EXPECT_EQ(IntroTutorialController::ball_snapshot(run), "ball_1|ball_2");
    const std::string pegs = IntroTutorialController::peg_snapshot(run);
    std::swap(run.equipped_ball_ids[0], run.equipped_ball_ids[1]);
    EXPECT_EQ(IntroTutorialController::peg_snapshot(run), pegs) << "reordering balls is no peg move";
    EXPECT_EQ(IntroTutorialController::ball_snapshot(run), "ball_2|ball_1");
    run.peg_layout[0].position = 4;
    EXPECT_NE(IntroTutorialController::peg_snapshot(run), pegs);
}

TEST(CircleCutoutMaskTest, DimsEverythingButASteppedCircle) {
    game::CircleCutoutMask mask;
    mask.set_size(eng::Vector2(200.0, 100.0));
    mask.center = eng::Vector2(100.0, 50.0);
    mask.radius = 30.0;
    const std::vector<eng::Rect> slices = mask.slices();
    double covered_rows = 0.0;
    for (const eng::Rect& slice : slices) {
        const double mid = slice.position.y + slice.size.y * 0.5;
        // Slices are 8 high, with middles at 4, 12, 20 and so on, and the circle covers y 20 to
        // 80. The middle at 20 is exactly 30 from the centre and counts as outside, hence >=; the
        // next one, at 28, must leave the centre clear.
        if (std::abs(mid - 50.0) >= 30.0) {
            EXPECT_DOUBLE_EQ(slice.size.x, 200.0) << "a row outside the circle is dimmed whole";
        } else {
            // Inside the circle's rows the cut-out leaves the centre clear.
            EXPECT_FALSE(slice.has_point(eng::Vector2(100.0, mid)));
        }
        covered_rows = std::max(covered_rows, slice.position.y + slice.size.y);
    }
    EXPECT_DOUBLE_EQ(covered_rows, 100.0) << "the last slice is as high as what is left (100 = 12 * 8 + 4)";
}

// On a real play screen: an aim change under 2 degrees keeps the drop locked, the step moves on
// from 2 degrees, the drop ends the phase and writes its flag, and the locks are gone.
TEST(IntroTutorialControllerTest, TheAimStepHoldsTheDropUntilTheAimReallyMoved) {
    test::ScopedUserDir user;
    test::PlayScreenHarness h;
    h.scene->begin_round();
    ASSERT_TRUE(h.run_until_phase(game::BoardTurnPhase::SHOT_READY, 5.0));
    auto* controller = h.stage.get_root()->make_child<IntroTutorialController>();
    controller->bind(h.context, h.scene);
    controller->start(IntroTutorialGate::Phase::AIM_DROP);
    h.frame();
    ASSERT_EQ(controller->step(), IntroTutorialController::Step::AIM);
    ASSERT_NE(controller->overlay(), nullptr);
    EXPECT_FALSE(h.scene->can_player_drop());

    const double start = h.scene->aim_angle();
    h.scene->set_aim_angle(start + IntroTutorialController::AIM_DIRTY_THRESHOLD * 0.9);
    h.frame();
    EXPECT_EQ(controller->step(), IntroTutorialController::Step::AIM);
    EXPECT_FALSE(h.scene->can_player_drop()) << "a small wobble keeps the drop locked";

    // This is 1.1 thresholds from the start but just 0.2 from the last frame's aim, so a step that
    // compared one frame with the next would stay locked here.
    h.scene->set_aim_angle(start + IntroTutorialController::AIM_DIRTY_THRESHOLD * 1.1);
    h.frame();
    EXPECT_EQ(controller->step(), IntroTutorialController::Step::PRESS_DROP);
    EXPECT_TRUE(h.scene->can_player_drop());
    EXPECT_FALSE(IntroTutorialPrefs::has_seen_aim_drop());

    // No frame runs between the signal and the checks, so the controller has to end the phase and
    // write its flag while the signal is being emitted.
    h.context->bus->drop_all_requested.emit();
    EXPECT_EQ(controller->step(), IntroTutorialController::Step::DONE);
    EXPECT_TRUE(IntroTutorialPrefs::has_seen_aim_drop());
    EXPECT_FALSE(IntroTutorialPrefs::has_seen_bag_edit());
    // The controller leaves the tree during this frame, so its pointer must not be used
    // afterwards; the check looks it up by name instead.
    h.frame();
    EXPECT_EQ(h.stage.get_root()->find_child("IntroTutorialController"), nullptr) << "it freed itself";
}

}  // namespace
