/*
 * Checks the settings panel against the three places its changes reach: the audio mixer, the
 * settings file and the preferences object that play screens listen to. Values are loaded when the
 * panel is created. Later changes act on the mixer at once, while the file is written in the
 * background, so the tests flush the writer before they read it. The last tests cover the decibel
 * formula and the drawn slider grabber on their own.
 */
#include "game/screens/settings_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/background_file_writer.h"
#include "engine/core/config_file.h"
#include "engine/core/translation.h"
#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/board/scene/board_preferences.h"
#include "game/core/audio_bus_setup.h"
#include "game/screens/settings_panel_toggle.h"
#include "game/screens/settings_store.h"
#include "tests/support/scoped_user_dir.h"

namespace {

using game::SettingsPanel;
using game::SettingsStore;

// What the play screens hear of the panel.
class HeardPreferences final : public game::BoardPreferences {
public:
    // The overrides are empty because the tests use only the change signal inherited from the
    // base.
    eng::Dictionary feedback_preferences() const override { return {}; }
    bool has_seen_early_finish_hint() const override { return false; }
    void mark_early_finish_hint_seen() override {}
};

class SettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The panel works on the shared mixer, so it has to be in place before a panel is created.
        eng::Mixer::set_shared(&mixer);
        eng::Translation::instance().set_locale("en");
    }
    void TearDown() override {
        eng::Mixer::set_shared(nullptr);
        eng::Translation::instance().set_locale("en");
    }
    SettingsPanel* make_panel() {
        auto* panel = stage.get_root()->make_child<SettingsPanel>();
        // Connected after creation, so what the panel does while loading is not heard here.
        panel->set_preferences(heard);
        return panel;
    }
    int sfx_bus() { return game::AudioBusSetup::ensure_sfx_bus(mixer); }
    static eng::ConfigFile file() {
        // Writes may still be queued in the background; reading without this flush could return
        // the older file.
        eng::BackgroundFileWriter::flush_all();
        eng::ConfigFile config;
        config.load(SettingsStore::file_path());
        return config;
    }

    test::ScopedUserDir user_dir;
    eng::Mixer mixer;
    HeardPreferences heard;
    // Declared last and so destroyed first: the panel goes while the mixer and the preferences it
    // refers to still exist.
    eng::Stage stage;
};

TEST_F(SettingsPanelTest, WithoutAFileShowsDefaultsAndWritesNothing) {
    SettingsPanel* panel = make_panel();
    EXPECT_DOUBLE_EQ(panel->sfx_slider()->get_value(), 80.0);
    EXPECT_EQ(panel->sfx_value()->get_text(), "80");
    EXPECT_TRUE(panel->vibration_toggle()->is_on());
    EXPECT_TRUE(panel->screen_shake_toggle()->is_on());
    // The default of 80 gives 20 * log10(0.8), about -1.94 dB.
    EXPECT_NEAR(mixer.bus_volume_db(sfx_bus()), -1.94, 0.01) << "the saved volume reaches the bus at once";
    EXPECT_FALSE(mixer.is_bus_mute(sfx_bus()));
    EXPECT_FALSE(panel->is_visible());
    eng::ConfigFile probe;
    EXPECT_FALSE(SettingsStore::load(probe)) << "loading must not create the file";
}

TEST_F(SettingsPanelTest, LoadsStoredValues) {
    eng::Dictionary stored;
    stored["sfx_volume"] = 42.7;
    stored["vibration"] = false;
    stored["screen_shake"] = true;
    ASSERT_TRUE(SettingsStore::write(stored));
    SettingsPanel* panel = make_panel();
    // 42.7 tells cutting from rounding, which would show 43.
    EXPECT_EQ(panel->sfx_value()->get_text(), "42") << "shown cut to a whole number";
    EXPECT_FALSE(panel->vibration_toggle()->is_on());
    EXPECT_EQ(panel->vibration_toggle()->get_text(), "OFF");
    EXPECT_EQ(panel->get_preferences().get("vibration").as_bool(), false);
}

TEST_F(SettingsPanelTest, SliderAtZeroMutesAndUpAgainUnmutes) {
    SettingsPanel* panel = make_panel();
    std::vector<eng::Dictionary> changes;
    heard.settings_changed.connect([&](const eng::Dictionary& prefs) { changes.push_back(prefs); });
    panel->sfx_slider()->set_value(0.0);
    // Zero has no finite decibel value, so the bus is muted as well as set to the floor of -80.
    EXPECT_TRUE(mixer.is_bus_mute(sfx_bus()));
    EXPECT_DOUBLE_EQ(mixer.bus_volume_db(sfx_bus()), -80.0);
    EXPECT_EQ(panel->sfx_value()->get_text(), "0");
    EXPECT_DOUBLE_EQ(file().get_value("preferences", "sfx_volume").as_float(), 0.0);
    panel->sfx_slider()->set_value(100.0);
    EXPECT_FALSE(mixer.is_bus_mute(sfx_bus()));
    EXPECT_DOUBLE_EQ(mixer.bus_volume_db(sfx_bus()), 0.0);
    // One notice for each slider change: 0 and then 100.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_DOUBLE_EQ(changes.back().get("sfx_volume").as_float(), 100.0);
}

// A drag moves the volume on every step, but the file is written once, when the finger lifts.
TEST_F(SettingsPanelTest, ASliderDragWritesTheVolumeOnceWhenItEnds) {
    SettingsPanel* panel = make_panel();
    eng::Slider* slider = panel->sfx_slider();
    // Finishes earlier writes first, so they cannot be counted as part of the drag.
    eng::BackgroundFileWriter::flush_all();
    const uint64_t writes_before = eng::BackgroundFileWriter::completed_writes();
    slider->drag_started.emit();
    for (double value : {30.0, 40.0, 50.0, 60.0}) {
        slider->set_value(value);
    }
    eng::BackgroundFileWriter::flush_all();
    EXPECT_EQ(eng::BackgroundFileWriter::completed_writes(), writes_before) << "nothing written mid-drag";
    EXPECT_NEAR(mixer.bus_volume_db(sfx_bus()), SettingsPanel::volume_to_db(60.0), 1e-9)
        << "the volume follows the drag at once";
    slider->drag_ended.emit(true);
    // file() flushes the writer, so the count on the next line is final.
    EXPECT_DOUBLE_EQ(file().get_value("preferences", "sfx_volume").as_float(), 60.0);
    EXPECT_EQ(eng::BackgroundFileWriter::completed_writes(), writes_before + 1);
}

TEST_F(SettingsPanelTest, ToggleSavesItsKeyAndKeepsTutorialFlags) {
    // A key the panel does not manage; it must survive because saving a toggle changes one entry
    // and keeps the rest of the file.
    ASSERT_TRUE(SettingsStore::write_value("has_seen_intro_tutorial_bag_edit", true));
    SettingsPanel* panel = make_panel();
    panel->screen_shake_toggle()->pressed.emit();
    EXPECT_FALSE(panel->screen_shake_toggle()->is_on());
    EXPECT_EQ(file().get_value("preferences", "screen_shake").as_bool(), false);
    EXPECT_EQ(file().get_value("preferences", "has_seen_intro_tutorial_bag_edit").as_bool(), true);
}

TEST_F(SettingsPanelTest, ResetWritesAllFourKeysAndEndsWithTheResetValues) {
    eng::Dictionary stored;
    stored["sfx_volume"] = 10.0;
    stored["vibration"] = false;
    stored["has_seen_early_finish_hint"] = true;
    ASSERT_TRUE(SettingsStore::write(stored));
    SettingsPanel* panel = make_panel();
    // Moves the locale away from its default, so that the reset has something to undo. The
    // listeners are connected afterwards and do not record this change.
    panel->select_locale("zh");
    std::vector<std::string> journal;
    eng::Dictionary last;
    panel->settings_reset.connect([&] { journal.push_back("reset"); });
    heard.settings_changed.connect([&](const eng::Dictionary& prefs) {
        journal.push_back("changed");
        last = prefs;
    });

    panel->reset_button()->pressed.emit();

    EXPECT_DOUBLE_EQ(last.get("sfx_volume").as_float(), 80.0);
    EXPECT_TRUE(last.get("vibration").as_bool());
    EXPECT_TRUE(last.get("screen_shake").as_bool());
    ASSERT_GE(journal.size(), 2u);
    // Only the last two entries are fixed: restoring the single controls may send changes of its
    // own, but the final notice has to follow the reset signal.
    EXPECT_EQ(journal[journal.size() - 2], "reset");
    EXPECT_EQ(journal.back(), "changed");
    const eng::ConfigFile written = file();
    EXPECT_DOUBLE_EQ(written.get_value("preferences", "sfx_volume").as_float(), 80.0);
    EXPECT_EQ(written.get_value("preferences", "vibration").as_bool(), true);
    EXPECT_EQ(written.get_value("preferences", "screen_shake").as_bool(), true);
    EXPECT_EQ(written.get_value("preferences", "locale").as_string(), "en");
    // Reset covers the four settings only, so the record of hints already seen is kept.
    EXPECT_EQ(written.get_value("preferences", "has_seen_early_finish_hint").as_bool(), true);
    EXPECT_EQ(eng::Translation::instance().get_locale(), "en");
}

TEST_F(SettingsPanelTest, ResetWritesEvenWhenNothingChanged) {
    SettingsPanel* panel = make_panel();
    panel->reset_to_defaults();
    const eng::ConfigFile written = file();
    // Checks that the keys exist, not their values: reading a default would look the same with or
    // without a write.
    for (const char* key : {"sfx_volume", "vibration", "screen_shake", "locale"}) {
        EXPECT_TRUE(written.has_section_key("preferences", key)) << key;
    }
}

TEST_F(SettingsPanelTest, LanguageButtonsSwitchLocaleAndHighlight) {
    SettingsPanel* panel = make_panel();
    // The chosen language has the default colour, and the other button has the dark brown checked
    // below.
    EXPECT_EQ(panel->lang_en()->get_font_color(eng::Button::State::NORMAL), eng::Color());
    panel->lang_zh()->pressed.emit();
    EXPECT_EQ(eng::Translation::instance().get_locale(), "zh");
    EXPECT_EQ(file().get_value("preferences", "locale").as_string(), "zh");
    EXPECT_EQ(panel->lang_zh()->get_font_color(eng::Button::State::NORMAL), eng::Color());
    EXPECT_EQ(panel->lang_en()->get_font_color(eng::Button::State::NORMAL),
              eng::Color(0.12f, 0.09f, 0.07f, 1.0f));
    panel->select_locale("fr");
    EXPECT_EQ(eng::Translation::instance().get_locale(), "zh") << "unsupported locales are ignored";
}

TEST_F(SettingsPanelTest, CloseHidesBeforeSignalling) {
    SettingsPanel* panel = make_panel();
    panel->show_panel();
    // Starts as true so that the test also fails if the signal is never sent.
    bool visible_at_signal = true;
    panel->close_requested.connect([&] { visible_at_signal = panel->is_visible(); });
    panel->close_button()->pressed.emit();
    EXPECT_FALSE(visible_at_signal);
}

TEST(SettingsPanelVolume, DecibelsFollowTheSliderWithAFloor) {
    // Values outside 0 to 100 are clamped: -5 gives the floor like 0, where the logarithm would be
    // undefined, and 150 gives 0 dB like 100. In between, 50 gives about -6.02 dB.
    const struct {
        double volume;
        double db;
    } cases[] = {{100.0, 0.0},
                 {80.0, 20.0 * std::log10(0.8)},
                 {50.0, 20.0 * std::log10(0.5)},
                 {0.0, -80.0},
                 {-5.0, -80.0},
                 {150.0, 0.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(SettingsPanel::volume_to_db(c.volume), c.db, 1e-9) << c.volume;
    }
}

TEST(SettingsPanelGrabber, DiscHasAmberCoreDarkRimAndClearCorners) {
    const eng::TextureRef grabber = SettingsPanel::make_grabber_texture();
    ASSERT_EQ(grabber->width(), 36);
    // The lowest byte of a pixel is its alpha, so the centre must be fully opaque.
    EXPECT_EQ(grabber->get_pixel(18, 18) & 0xFFu, 0xFFu);
    EXPECT_EQ(grabber->get_pixel(0, 0), 0u);
    const uint32_t rim = grabber->get_pixel(18, 1);
    // The top byte is red: 0.12 * 255 is about 31, or 0x1F, well under the 0x30 limit, which an
    // amber pixel would exceed.
    EXPECT_LT(rim >> 24, 0x30u) << "dark brown (0.12) on the rim";
    EXPECT_EQ(rim & 0xFFu, 0xFFu);
}

}  // namespace
