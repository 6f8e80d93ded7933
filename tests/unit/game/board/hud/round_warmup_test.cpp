#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "game/board/hud/round_warmup.h"
#include "game/fx/screen/mega_score_text.h"
#include "game/items/run_state.h"
#include "game/run/game_state.h"

namespace {

// The characters of the mega texts' rasters the warm-up of a round of `target` makes, and how
// many texts it draws at those sizes and outlines.
struct LargeScoreTexts {
    std::string characters;
    int count = 0;
};

LargeScoreTexts large_score_texts(double target) {
    game::GameState state;
    state.target_score = target;
    eng::Node owner;
    const game::RoundWarmup& warmup = game::RoundWarmup::start(owner, state);
    LargeScoreTexts found;
    for (const game::RoundWarmup::Text& text : warmup.texts()) {
        if (text.bold && (text.outline == game::MegaScoreText::FACE_RASTER_OUTLINE ||
                          text.outline == game::MegaScoreText::GLOW_RASTER_OUTLINE)) {
            found.characters = text.text;
            ++found.count;
        }
    }
    return found;
}

// Mega texts are at least a tenth of the round's target; those of ten million and more end in
// the suffix of their tier, so the letters a round makes follow its target.
TEST(RoundWarmupTest, MakesTheSuffixLettersOfTheLargeScoresItsRoundCanReach) {
    struct Case {
        double target;
        const char* characters;
    };
    for (const Case& c :
         {Case{500.0, ""}, Case{1e4, ".M"}, Case{1e6, ".MB"}, Case{1e9, ".MBT"}, Case{1e37, ".Dce"}}) {
        SCOPED_TRACE(c.target);
        const LargeScoreTexts texts = large_score_texts(c.target);
        EXPECT_EQ(texts.characters, c.characters);
        const int expected = texts.characters.empty() ? 0 : 2 * std::size(game::MegaScoreText::RASTER_SIZES);
        EXPECT_EQ(texts.count, expected) << "every raster size, with the face's and the glow's outline";
    }
}

TEST(RoundWarmupTest, StartingAgainRefillsTheOneWarmup) {
    game::GameState state;
    eng::Node owner;
    game::RoundWarmup& first = game::RoundWarmup::start(owner, state);
    const size_t texts = first.texts().size();
    game::RoundWarmup& again = game::RoundWarmup::start(owner, state);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(again.texts().size(), texts);
    EXPECT_EQ(owner.get_child_count(), 1);
    // Nothing was drawn: a headless round makes nothing, finished or not.
    game::RoundWarmup::finish(owner);
    EXPECT_FALSE(again.is_done());
}

}  // namespace
