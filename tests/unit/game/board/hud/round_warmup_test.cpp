#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/theme.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/bucket_label.h"
#include "game/board/actors/item_picture.h"
#include "game/board/hud/round_warmup.h"
#include "game/board/hud/scoreboard.h"
#include "game/core/score_value.h"
#include "game/fx/screen/mega_score_text.h"
#include "game/fx/screen/score_expression_float.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "tests/support/economy_catalogue.h"

namespace {

using Look = std::tuple<int, bool, int>;

// A large score's characters led by a negative score's sign.
std::string signed_large_score_characters() {
    return "-" + game::RoundWarmup::large_score_characters();
}

// What the warm-up draws of the signed large scores' characters, by (size, bold, outline): the
// texts made of those characters alone, joined in order.
std::map<Look, std::string> large_score_texts(const game::RoundWarmup& warmup) {
    const std::string large = signed_large_score_characters();
    std::map<Look, std::string> found;
    for (const game::RoundWarmup::Text& text : warmup.texts()) {
        if (text.text.find_first_not_of(large) == std::string::npos) {
            found[{text.font_size, text.bold, text.outline}] += text.text;
        }
    }
    return found;
}

// Every character a score text of ten million and more is written with, whatever its tier:
// the formatter's suffix letters, the decimal point and the exponent.
TEST(RoundWarmupTest, TheLargeScoreCharactersAreAllThoseTheFormatterWritesFromTenMillionUp) {
    const std::string& characters = game::RoundWarmup::large_score_characters();
    for (int tier = 2; tier < game::ScoreValue::COMPACT_SUFFIX_COUNT; ++tier) {
        for (const char c : std::string(game::ScoreValue::COMPACT_SUFFIXES[tier])) {
            EXPECT_NE(characters.find(c), std::string::npos)
                << "suffix " << game::ScoreValue::COMPACT_SUFFIXES[tier];
        }
    }
    // Round figures, promotions to the next tier, three digits with a point, the scientific
    // texts past the last suffix, and the largest score of all.
    for (const double value : {1e7, 999.5e6, 12.34e9, 4.56e15, 999.9e35, 1.23e39, 4.5e120, 1e300}) {
        for (const char c : game::ScoreValue::format_score_popup(value)) {
            EXPECT_TRUE((c >= '0' && c <= '9') || characters.find(c) != std::string::npos)
                << "'" << c << "' of " << game::ScoreValue::format_score_popup(value);
        }
    }
    EXPECT_EQ(characters.find('K'), std::string::npos) << "below ten million every digit is written";
}

// A round's total may go far beyond a thousand times its target: every round makes those
// characters, and a negative score's sign, at the scoreboard's sizes; at each raster of the mega
// texts and at the score expression's outlines, those a single score of the round can reach
// (and the sign at the latter).
TEST(RoundWarmupTest, EveryRoundMakesTheLargeScoreCharactersAtEverySizeTheScoreTextsUse) {
    const std::string large = signed_large_score_characters();
    for (const double target : {30.0, 1e4, 1e9, 1e37}) {
        SCOPED_TRACE(target);
        std::map<Look, std::string> expected;
        const std::string mega = game::RoundWarmup::mega_score_characters(target);
        if (!mega.empty()) {
            for (const int size : game::MegaScoreText::RASTER_SIZES) {
                expected[{size, true, game::MegaScoreText::FACE_RASTER_OUTLINE}] = mega;
                expected[{size, true, game::MegaScoreText::GLOW_RASTER_OUTLINE}] = mega;
            }
        }
        for (const int outline :
             {game::ScoreExpressionFloat::OUTLINE_SIZE, game::ScoreExpressionFloat::HALO_OUTLINE,
              game::ScoreExpressionFloat::FLASH_HALO_OUTLINE}) {
            expected[{game::ScoreExpressionFloat::BASE_FONT_SIZE, true, outline}] = "-" + mega;
        }
        for (const int size : {game::Scoreboard::SCORE_FONT_SIZE, game::Scoreboard::BEST_FONT_SIZE}) {
            expected[{size, false, eng::Theme::get_default().font_outline_size}] = large;
        }
        game::GameState state;
        state.target_score = target;
        eng::Node owner;
        const game::RoundWarmup& warmup = game::RoundWarmup::start(owner, state);
        EXPECT_EQ(large_score_texts(warmup), expected);
    }
}

// A mega text shows a single score from a tenth of the target to a thousand times it, and only
// from ten million up does it carry a suffix: the tiers in that span, each with its point.
TEST(RoundWarmupTest, TheMegaTextsCharactersSpanTheTiersASingleScoreOfTheRoundReaches) {
    const struct {
        double target;
        const char* characters;
    } cases[] = {
        {30.0, ""},     // a thousand times the target is still written in digits
        {1e4, ".M"},    // just ten million: "+10M", and the point of its three-digit forms
        {1e5, ".M"},    // up to a hundred million
        {1e9, ".MBT"},  // a tenth of the target is a hundred million, a thousandfold a trillion
        {1e37, ".e"},   // past the last suffix: the exponent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        std::string got = game::RoundWarmup::mega_score_characters(c.target);
        std::string want = c.characters;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

// A single score beyond a thousand times the target is out of the round's first tiers, but the
// scores shown before it widen them: each shown score queues the characters of the tiers up to a
// thousand times it, once, at every look a single score is drawn in.
TEST(RoundWarmupTest, AShownScoreWidensTheSingleScoreTiersAheadOfItsSuccessors) {
    game::GameState state;
    state.target_score = 1e9;
    eng::Node owner;
    game::RoundWarmup& warmup = game::RoundWarmup::start(owner, state);
    const size_t texts = warmup.texts().size();
    const auto made = [&warmup](char c, size_t from) {
        std::vector<Look> looks;
        for (size_t i = from; i < warmup.texts().size(); ++i) {
            const game::RoundWarmup::Text& text = warmup.texts()[i];
            if (text.text.find(c) != std::string::npos &&
                text.font_size >= game::MegaScoreText::RASTER_SIZES[0]) {
                looks.emplace_back(text.font_size, text.bold, text.outline);
            }
        }
        std::sort(looks.begin(), looks.end());
        return looks;
    };
    // A quadrillion ("Qa"), a million times the target, is beyond what load makes.
    ASSERT_TRUE(made('Q', 0).empty());
    EXPECT_EQ(warmup.mega_reach(), 1e12);

    // Within reach of what is made: nothing added.
    game::RoundWarmup::reach(owner, 5e8);
    game::RoundWarmup::reach(owner, -3.0);
    EXPECT_EQ(warmup.texts().size(), texts);

    // A score of a trillion reaches a quadrillion: its letter, and only the new ones.
    game::RoundWarmup::reach(owner, 1e12);
    EXPECT_EQ(warmup.mega_reach(), 1e15);
    std::vector<Look> expected;
    for (const int size : game::MegaScoreText::RASTER_SIZES) {
        expected.emplace_back(size, true, game::MegaScoreText::FACE_RASTER_OUTLINE);
        expected.emplace_back(size, true, game::MegaScoreText::GLOW_RASTER_OUTLINE);
    }
    for (const int outline :
         {game::ScoreExpressionFloat::OUTLINE_SIZE, game::ScoreExpressionFloat::HALO_OUTLINE,
          game::ScoreExpressionFloat::FLASH_HALO_OUTLINE}) {
        expected.emplace_back(game::ScoreExpressionFloat::BASE_FONT_SIZE, true, outline);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(made('Q', texts), expected);
    for (size_t i = texts; i < warmup.texts().size(); ++i) {
        EXPECT_EQ(warmup.texts()[i].text.find_first_of(".MBT"), std::string::npos) << warmup.texts()[i].text;
    }
    const size_t widened = warmup.texts().size();
    game::RoundWarmup::reach(owner, 2e12);
    EXPECT_EQ(warmup.texts().size(), widened) << "the tier is made once";

    // Past the last suffix a score is written with an exponent, and the largest score of all is
    // as far as the tiers go.
    game::RoundWarmup::reach(owner, game::ScoreValue::MAX_VALUE);
    EXPECT_EQ(warmup.mega_reach(), game::ScoreValue::MAX_VALUE);
    EXPECT_FALSE(made('e', widened).empty());
    // A new round starts from its own target again.
    game::RoundWarmup::start(owner, state);
    EXPECT_EQ(warmup.mega_reach(), 1e12);
}

// A supernova collapses into a neutron star or a black hole, which throws back a standard ball,
// and a mine turns into a gem its rule picks: none of them is on the board at load, and the
// warm-up holds their board pictures and icons.
TEST(RoundWarmupTest, HoldsThePicturesOfWhatTheRulesMayBringInMidRound) {
    test::EconomyShippedContent content;
    game::GameState state;
    for (const char* id : {"peg.supernova", "peg.mine"}) {
        state.database->add_item(state.database->get_template_by_catalog_id(id)->clone_item(), true);
    }
    std::vector<std::string> placed;
    for (const auto& peg : state.database->get_equipped_pegs()) {
        placed.push_back(peg->catalog_id);
    }
    ASSERT_THAT(placed, ::testing::IsSupersetOf({"peg.supernova", "peg.mine"}));
    eng::Node owner;
    const game::RoundWarmup& warmup = game::RoundWarmup::start(owner, state);
    const auto holds = [&warmup](const eng::TextureRef& picture) {
        return std::find(warmup.pictures().begin(), warmup.pictures().end(), picture) !=
               warmup.pictures().end();
    };
    for (const char* id : {"peg.neutron_star", "peg.black_hole", "peg.ruby", "peg.sapphire", "peg.emerald",
                           "peg.amethyst", "peg.crystal", "peg.obsidian"}) {
        SCOPED_TRACE(id);
        const auto peg = state.database->get_peg_template_by_catalog_id(id);
        ASSERT_NE(peg, nullptr);
        EXPECT_TRUE(holds(game::ItemPicture::peg(*peg)));
        EXPECT_TRUE(holds(game::ItemPicture::icon(peg.get())));
    }
    const auto ball = state.database->get_ball_template_by_catalog_id("ball.standard");
    EXPECT_TRUE(holds(game::ItemPicture::ball_surface(*ball)));
    EXPECT_TRUE(holds(game::ItemPicture::icon(ball.get())));
    // Bounded by what the rules name: nothing else of the catalogue.
    const auto gold = state.database->get_peg_template_by_catalog_id("peg.gold");
    EXPECT_FALSE(holds(game::ItemPicture::peg(*gold)));
}

// The lucky coin deals the last ball a field of empty buckets and a jackpot: their cards' icons
// are held with the rest.
TEST(RoundWarmupTest, HoldsTheIconsOfTheBucketsTheRulesMayDeal) {
    test::EconomyShippedContent content;
    game::GameState state;
    state.database->add_item(state.database->get_template_by_catalog_id("relic.lucky_coin")->clone_item(),
                             true);
    eng::Node owner;
    const game::RoundWarmup& warmup = game::RoundWarmup::start(owner, state);
    for (const char* id : {"bucket.empty", "bucket.x100_jackpot"}) {
        SCOPED_TRACE(id);
        const game::ItemRef bucket = state.database->get_template_by_catalog_id(id);
        ASSERT_NE(bucket, nullptr);
        const eng::TextureRef icon = game::ItemPicture::icon(bucket.get());
        EXPECT_NE(std::find(warmup.pictures().begin(), warmup.pictures().end(), icon),
                  warmup.pictures().end());
    }
}

// A rule may widen a bucket's label mid-round beyond every text load saw, and the label shrinks
// step by step: each size it can take is made once, bold with the label's outline, and those
// below what load saw come after everything else the round shows.
TEST(RoundWarmupTest, MakesTheBucketLabelsAtEverySizeTheyCanShrinkTo) {
    game::GameState state;
    eng::Node owner;
    const game::RoundWarmup& warmup = game::RoundWarmup::start(owner, state);
    std::vector<int> sizes;
    size_t last_other = 0;
    for (size_t i = 0; i < warmup.texts().size(); ++i) {
        const game::RoundWarmup::Text& text = warmup.texts()[i];
        if (text.text.find('$') == std::string::npos) {
            last_other = i;
            continue;
        }
        EXPECT_TRUE(text.bold);
        EXPECT_EQ(text.outline, game::Bucket::LABEL_OUTLINE_SIZE);
        sizes.push_back(text.font_size);
        if (text.font_size < game::Bucket::LABEL_FONT_SIZE) {
            EXPECT_GT(i, last_other) << "size " << text.font_size << " is made before the round's own texts";
        }
    }
    std::vector<int> expected;
    for (int size = game::Bucket::LABEL_FONT_SIZE; size >= game::BucketLabel::MIN_FONT_SIZE; --size) {
        expected.push_back(size);
    }
    EXPECT_EQ(sizes, expected);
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
