/*
 * Checks that settings saved to the file govern the feedback of a real play screen. The harness is
 * given the shared file-backed preferences, and the tests count what the screen then sends over
 * the event bus. Values arrive in two ways: read from the file when a screen is made, or passed on
 * at once by an open settings panel. The hint flag travels the other way, from the play screen
 * into the file.
 */
#include "game/screens/settings_file_board_preferences.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/config_file.h"
#include "engine/scene/stage.h"
#include "engine/ui/slider.h"
#include "game/board/board_scene.h"
#include "game/run/game_event_bus.h"
#include "game/screens/settings_panel.h"
#include "game/screens/settings_panel_toggle.h"
#include "game/screens/settings_store.h"
#include "tests/support/play_screen_harness.h"

namespace {

using game::SettingsFileBoardPreferences;
using game::SettingsStore;

/// A play screen over the settings file, with what its feedback sends to the bus recorded.
class SettingsFileBoardPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Mixer::set_shared(&mixer);
        // Has to be set before a screen is made, since each test builds its screen from the
        // harness as it stands.
        h.preferences = &SettingsFileBoardPreferences::shared();
        // The listeners sit on the harness's bus, not on a screen, so they keep counting when a
        // test makes a second screen.
        h.context->bus->screen_shake_enabled_changed.connect([this](bool on) { shake_states.push_back(on); });
        h.context->bus->haptic_feedback_requested.connect([this](double) { ++haptics; });
        h.context->bus->peg_impact_audio_requested.connect([this] { ++peg_sounds; });
    }
    // The shared mixer points at a member of this fixture and must be cleared before that member
    // is destroyed.
    void TearDown() override { eng::Mixer::set_shared(nullptr); }

    static void save(bool vibration, bool screen_shake, double volume) {
        // Starts from an empty config, so each save replaces the whole file with just these three
        // keys.
        eng::ConfigFile config;
        config.set_value(SettingsStore::SECTION, SettingsStore::KEY_VIBRATION, vibration);
        config.set_value(SettingsStore::SECTION, SettingsStore::KEY_SCREEN_SHAKE, screen_shake);
        config.set_value(SettingsStore::SECTION, SettingsStore::KEY_SFX_VOLUME, volume);
        ASSERT_TRUE(config.save(SettingsStore::file_path()));
    }
    /// One scored hit and one peg sound, far enough from the last ones to pass the thinning.
    void play_feedback() {
        // The counters restart at zero, so the checks after each call see only that call's
        // feedback.
        clock += 10.0;
        haptics = 0;
        peg_sounds = 0;
        h.scene->queue_score_text(50.0, {360.0, 900.0});
        h.scene->on_board_peg_impacted_audio(clock);
        h.run_seconds(0.2);
    }

    test::PlayScreenHarness h;
    eng::Mixer mixer;
    std::vector<bool> shake_states;
    int haptics = 0;
    int peg_sounds = 0;
    double clock = 0.0;
};

TEST_F(SettingsFileBoardPreferencesTest, SavedPreferencesReachANewPlayScreen) {
    save(false, false, 0.0);
    // Earlier announcements are dropped, so the last entry can only come from the new screen.
    shake_states.clear();
    h.make_screen();
    ASSERT_FALSE(shake_states.empty());
    EXPECT_FALSE(shake_states.back()) << "a saved shake-off must not be announced as on";
    play_feedback();
    EXPECT_EQ(haptics, 0);
    EXPECT_EQ(peg_sounds, 0);

    save(true, true, 35.0);
    shake_states.clear();
    h.make_screen();
    // Exactly one announcement, and it carries the saved value; a default sent first would show up
    // as an extra entry.
    EXPECT_EQ(shake_states, (std::vector<bool>{true}));
    play_feedback();
    EXPECT_GT(haptics, 0);
    EXPECT_EQ(peg_sounds, 1);
}

TEST_F(SettingsFileBoardPreferencesTest, APanelsChangeReachesTheOpenPlayScreenAtOnce) {
    h.make_screen();
    play_feedback();
    // Shows that both kinds of feedback work beforehand, so the zeros further down are due to the
    // panel.
    ASSERT_GT(haptics, 0);
    ASSERT_EQ(peg_sounds, 1);

    // Nothing here connects the panel to the play screen; the shared preferences are their only
    // link.
    game::SettingsPanel* panel = h.stage.get_root()->make_child<game::SettingsPanel>();
    h.frame();
    shake_states.clear();
    panel->vibration_toggle()->set_on(false);
    panel->screen_shake_toggle()->set_on(false);
    // At volume zero the peg sound is not even requested, which is why a count on the bus can show
    // it.
    panel->sfx_slider()->set_value(0.0);
    ASSERT_FALSE(shake_states.empty());
    EXPECT_FALSE(shake_states.back());
    play_feedback();
    EXPECT_EQ(haptics, 0);
    EXPECT_EQ(peg_sounds, 0);

    // Raises the volume alone, to show that the two settings act independently.
    panel->sfx_slider()->set_value(60.0);
    play_feedback();
    EXPECT_EQ(peg_sounds, 1);
    EXPECT_EQ(haptics, 0) << "vibration stays off";
}

TEST_F(SettingsFileBoardPreferencesTest, TheEarlyFinishCoachmarkShowsOnceAcrossPlayScreens) {
    auto play_first_shot = [this] {
        // Counts only the hints of the current screen, since each call connects to the scene that
        // is open at that moment.
        int shown = 0;
        h.scene->early_finish_hint_seen().connect([&shown] { ++shown; });
        // The target is met on the first landing, so finishing early is offered.
        h.port->on_land = [this] { h.run().score = h.state().target_score; };
        h.scene->begin_round();
        EXPECT_TRUE(h.run_until_phase(game::BoardTurnPhase::SHOT_READY, 5.0));
        h.scene->launch_aimed_ball();
        h.frame();
        EXPECT_TRUE(h.run_until_phase(game::BoardTurnPhase::SHOT_READY, 10.0));
        EXPECT_FALSE(h.scene->pending_balls().empty()) << "the coachmark needs balls still queued";
        // Gives the coachmark time to appear after the shot has settled.
        h.run_seconds(0.5);
        return shown;
    };
    h.make_screen();
    EXPECT_FALSE(SettingsStore::read_bool(SettingsStore::KEY_HAS_SEEN_EARLY_FINISH_HINT, false));
    EXPECT_EQ(play_first_shot(), 1);
    // The flag is written as soon as the hint has been shown, without the screen having to close.
    EXPECT_TRUE(SettingsStore::read_bool(SettingsStore::KEY_HAS_SEEN_EARLY_FINISH_HINT, false));

    h.make_screen();
    EXPECT_EQ(play_first_shot(), 0) << "the saved flag keeps it away on the next play screen";
}

}  // namespace
