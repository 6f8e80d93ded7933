#include "game/screens/tutorial/intro_tutorial_card.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/paths.h"
#include "engine/core/translation.h"
#include "engine/render/font_library.h"
#include "engine/ui/font_library_metrics.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"
#include "game/flow/csv_translation_loader.h"
#include "game/flow/intro_tutorial_controller.h"
#include "tests/support/missing_facility.h"

namespace {

using game::IntroTutorialCard;

/// The shipped texts measured with the game's own fonts.
class IntroTutorialCardLayout : public ::testing::Test {
protected:
    void SetUp() override {
        if (!_fonts.init()) {
            SKIP_WITHOUT_FACILITY("the game's font family is not installed");
        }
        _metrics = std::make_unique<eng::FontLibraryMetrics>(_fonts);
        _theme = std::make_shared<eng::Theme>();
        _theme->metrics = _metrics.get();
        eng::Paths::set_content_dir(BRIMWOLD_SOURCE_DIR "/content");
        game::CsvTranslationLoader().reload_translations();
    }
    void TearDown() override {
        eng::Translation::instance().clear();
        eng::Translation::instance().set_locale("en");
        eng::Paths::reset();
        _fonts.shutdown();
    }

    eng::FontLibrary _fonts;
    std::unique_ptr<eng::FontLibraryMetrics> _metrics;
    std::shared_ptr<eng::Theme> _theme;
};

void expect_text_fits(const eng::Label& label, const std::string& what) {
    EXPECT_GE(label.get_size().y + 0.5, label.get_content_height()) << what << ": taller than its place";
    for (const eng::RichTextLineBox& line : label.get_layout().lines()) {
        EXPECT_LE(line.width, IntroTutorialCard::text_width() + 0.5)
            << what << ": a line wider than the card";
    }
}

// Every step's card in both languages: each text translated, no text wider than the card, each
// as tall as its lines, one below the other, and the card round all of them. A body that wraps
// to a second line ("Your bag" in English) pushes the hint down and the card with it.
TEST_F(IntroTutorialCardLayout, EveryStepsTextsFitTheirCardInBothLanguages) {
    for (const char* locale : {"en", "zh"}) {
        eng::Translation::instance().set_locale(locale);
        for (const char* stem : {"AIM", "DROP", "BAG", "PEGS_TAB", "PEGS", "BALLS_TAB", "BALLS", "DONE"}) {
            const std::string key = std::string("TUTORIAL_") + stem;
            const std::string what = key + " (" + locale + ")";
            const eng::Translation& texts = eng::Translation::instance();
            for (const char* part : {"_TITLE", "_BODY", "_HINT"}) {
                EXPECT_NE(texts.tr(key + part), key + part) << what << part << " has no text";
            }
            IntroTutorialCard card;
            card.set_theme(_theme);
            card.set_texts(texts.tr(key + "_TITLE"), texts.tr(key + "_BODY"), texts.tr(key + "_HINT"));

            EXPECT_EQ(card.title_label()->get_line_count(), 1) << what;
            EXPECT_LE(card.title_label()->get_layout().content_width(), IntroTutorialCard::text_width())
                << what;
            expect_text_fits(*card.title_label(), what + " title");
            expect_text_fits(*card.body_label(), what + " body");
            expect_text_fits(*card.hint_label(), what + " hint");
            const eng::Rect title = card.title_label()->get_rect();
            const eng::Rect body = card.body_label()->get_rect();
            const eng::Rect hint = card.hint_label()->get_rect();
            EXPECT_LE(title.end().y + IntroTutorialCard::SPACING, body.position.y + 1e-9) << what;
            EXPECT_LE(body.end().y + IntroTutorialCard::SPACING, hint.position.y + 1e-9) << what;
            EXPECT_LE(hint.end().y + IntroTutorialCard::PADDING_Y, card.get_size().y + 1e-9) << what;
            EXPECT_GE(card.get_size().y, IntroTutorialCard::MIN_SIZE.y) << what;
            EXPECT_EQ(card.get_size().x, IntroTutorialCard::MIN_SIZE.x) << what;
        }
    }
}

// A card grown by its texts still sits clear of the hand: above it by the same gap in the lower
// half (so it grows upwards from there), below it in the upper half, inside the margins.
TEST(IntroTutorialCardPlace, AGrownCardKeepsItsGapToTheHand) {
    using game::IntroTutorialController;
    const eng::Vector2 screen(720.0, 1280.0);
    const eng::Vector2 tall(636.0, 212.0);
    const eng::Vector2 bag(88.0, 1210.0);
    const eng::Vector2 above = IntroTutorialController::card_position(bag, bag, screen, tall);
    EXPECT_DOUBLE_EQ(above.y + tall.y, bag.y - 36.0 - 42.0);
    const eng::Vector2 tab(277.0, 84.0);
    const eng::Vector2 below = IntroTutorialController::card_position(tab, tab, screen, tall);
    EXPECT_DOUBLE_EQ(below.y, tab.y + 36.0 + 42.0);
    // Squeezed against the bottom edge, it keeps its margin there.
    const eng::Vector2 low =
        IntroTutorialController::card_position({360.0, 10.0}, {360.0, 10.0}, {720.0, 250.0}, tall);
    EXPECT_DOUBLE_EQ(low.y, 24.0);
}

}  // namespace
