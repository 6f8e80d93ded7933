/*
 * Exercises a translation catalogue through a fixture that loads an English table and a smaller
 * Chinese one before each test. A lookup goes from the current locale, to its language for a
 * regional name, to the key itself, so a missing text shows up as its key. Tests share no state,
 * because the fixture and its catalogue are built anew for each one. A signal listener and a log
 * capture check what the catalogue announces and refuses.
 */
#include "engine/core/translation.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace {

class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // BLANK is empty in both tables, and CONTINUE is left out of the Chinese one, so the two
        // kinds of missing text can be told apart.
        catalogue.add_translation("en", {{"START_GAME", "Start"}, {"CONTINUE", "Continue"}, {"BLANK", ""}});
        catalogue.add_translation("zh", {{"START_GAME", "开始游戏"}, {"BLANK", ""}});
    }
    eng::Translation catalogue;
};

TEST_F(TranslationTest, LooksUpTheCurrentLocaleAndFallsBackToTheKey) {
    EXPECT_EQ(catalogue.get_locale(), "en");
    EXPECT_EQ(catalogue.tr("START_GAME"), "Start");
    EXPECT_EQ(catalogue.tr("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_FALSE(catalogue.has("NO_SUCH_KEY"));

    catalogue.set_locale("zh");
    EXPECT_EQ(catalogue.tr("START_GAME"), "开始游戏");
    // Missing in the current locale: the key, not the English text.
    EXPECT_EQ(catalogue.tr("CONTINUE"), "CONTINUE");
    EXPECT_FALSE(catalogue.has("CONTINUE"));

    catalogue.set_locale("fr");
    EXPECT_EQ(catalogue.tr("START_GAME"), "START_GAME");
}

TEST_F(TranslationTest, EmptyTextCountsAsMissing) {
    EXPECT_EQ(catalogue.tr("BLANK"), "BLANK");
    EXPECT_FALSE(catalogue.has("BLANK"));
    catalogue.add_message("en", "BLANK", "Filled");
    EXPECT_EQ(catalogue.tr("BLANK"), "Filled");
    EXPECT_TRUE(catalogue.has("BLANK"));
}

TEST_F(TranslationTest, LaterTextsWinAndOtherKeysSurvive) {
    catalogue.add_translation("en", {{"START_GAME", "Play"}});
    EXPECT_EQ(catalogue.tr("START_GAME"), "Play");
    EXPECT_EQ(catalogue.tr("CONTINUE"), "Continue");
    EXPECT_EQ(catalogue.get_loaded_locales(), (std::vector<std::string>{"en", "zh"}));
}

TEST_F(TranslationTest, RegionalLocaleUsesItsLanguage) {
    // No table exists for zh_CN yet, so the text comes from zh. Once zh_CN has its own START_GAME,
    // that one wins.
    catalogue.set_locale("zh_CN");
    EXPECT_EQ(catalogue.tr("START_GAME"), "开始游戏");
    catalogue.add_message("zh_CN", "START_GAME", "开始");
    EXPECT_EQ(catalogue.tr("START_GAME"), "开始");
}

TEST_F(TranslationTest, LocaleChangedFiresOnceAfterTheChange) {
    std::vector<std::string> seen;
    catalogue.locale_changed.connect([&](const std::string& locale) {
        // Listeners re-read their texts inside the signal, so the new locale must be current.
        seen.push_back(locale + ":" + catalogue.tr("START_GAME"));
    });
    catalogue.set_locale("zh");
    // Setting the locale that is already current must not fire, so three calls give two entries.
    catalogue.set_locale("zh");
    catalogue.set_locale("en");
    EXPECT_EQ(seen, (std::vector<std::string>{"zh:开始游戏", "en:Start"}));
}

TEST_F(TranslationTest, EmptyLocaleIsRefused) {
    test::ScopedLogCapture capture;
    catalogue.add_message("", "START_GAME", "nowhere");
    EXPECT_EQ(capture.lines, std::vector<std::string>{"Translation: refusing messages without a locale"});
    EXPECT_EQ(catalogue.get_loaded_locales(), (std::vector<std::string>{"en", "zh"}));
}

}  // namespace
