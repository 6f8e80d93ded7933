/*
 * Checks how amounts become floating text: small ones turn into records that merge, age and are
 * capped in number, while big gains become animated mega texts with a queue and a pool. show_score
 * picks the path and returns null once a mega text takes the amount. The layer tests hang a fresh
 * layer under the fixture's stage and move time by hand with frames and run_for, so nothing ages
 * between two plain calls. The sizing and label tests drive a mega text directly, without the
 * layer.
 */
#include "game/fx/screen/floating_text_layer.h"

#include <gtest/gtest.h>

#include "game/fx/screen/mega_score_label.h"
#include "game/fx/screen/mega_score_text.h"
#include "game/fx/screen/score_burst_shader_vfx.h"
#include "game/fx/screen/score_expression_float.h"
#include "tests/support/feedback_fixture.h"

namespace {

using game::FloatingTextLayer;
using game::FloatingTextRecordRef;

class FloatingTextLayerTest : public ::testing::Test {
protected:
    void SetUp() override { layer = fixture.stage.get_root()->make_child<FloatingTextLayer>(); }

    test::FeedbackFixture fixture;
    // Borrowed pointer: the fixture's node tree owns the layer, so it is valid just as long as the
    // fixture.
    FloatingTextLayer* layer = nullptr;
};

TEST(FloatingTextFormats, MoneyCutsTheFractionAndKeepsHugeDigits) {
    struct Case {
        double amount;
        const char* text;
    };
    // The sign comes from the amount before the fraction is cut toward zero, so -0.4 keeps its
    // minus and reads "-$0", while 0.0 counts as a gain.
    const Case cases[] = {{2.7, "+$2"},
                          {-3.0, "-$3"},
                          {0.0, "+$0"},
                          {-0.4, "-$0"},
                          {987654321.0, "+$987654321"},
                          // Beyond any 64-bit integer: the digits come from the double itself.
                          {1e20, "+$100000000000000000000"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FloatingTextLayer::money_text(c.amount), c.text) << c.amount;
    }
    EXPECT_EQ(FloatingTextLayer::score_text(1234.0, true), "+1234!");
    EXPECT_EQ(FloatingTextLayer::score_text(-5.0, false), "-5");
}

TEST(FloatingTextFormats, MegaRateGrowsWithTheBacklog) {
    // Six texts still play at normal speed. The seventh adds 0.18; nine such steps would give 2.62
    // at a backlog of 15, where the expected rate is 2.6. From there it stays flat up to 33, the
    // fullest backlog: nine playing plus 24 waiting.
    EXPECT_DOUBLE_EQ(FloatingTextLayer::mega_rate_for_backlog(6), 1.0);
    EXPECT_DOUBLE_EQ(FloatingTextLayer::mega_rate_for_backlog(7), 1.18);
    EXPECT_DOUBLE_EQ(FloatingTextLayer::mega_rate_for_backlog(15), 2.6);
    EXPECT_DOUBLE_EQ(FloatingTextLayer::mega_rate_for_backlog(33), 2.6);
}

TEST_F(FloatingTextLayerTest, ScoresMergeWithinTheirRadiusAndOnlyWithTheSameSign) {
    // With a target of 100000 an amount turns mega at 10000, so these scores all stay plain
    // records and the returned reference can be compared to tell a merge from a new text.
    FloatingTextRecordRef first = layer->show_score(100.0, {300, 600}, 100000.0);
    FloatingTextRecordRef near = layer->show_score(50.0, {400, 600}, 100000.0);
    EXPECT_EQ(near, first) << "100 px apart merge";
    EXPECT_EQ(first->text, "+150");
    EXPECT_EQ(first->merge_count, 2);
    EXPECT_NE(layer->show_score(50.0, {300, 800}, 100000.0), first) << "200 px apart stay two";
    EXPECT_NE(layer->show_score(-50.0, {300, 600}, 100000.0), first) << "a loss never joins a gain";
    // Four calls leave three records: the merged pair, the distant gain, and the loss that shares
    // the first one's spot.
    EXPECT_EQ(layer->records().size(), 3u);
}

TEST_F(FloatingTextLayerTest, MergedTextKeepsItsAgeAndEndsOnItsFirstDuration) {
    FloatingTextRecordRef text = layer->show_score(10.0, {300, 600}, 1000.0);
    const double duration = text->duration;
    // Stops 0.1 s short of the end so the merge hits a text that is nearly over. The next 0.12 s
    // pass the first duration by 0.02 s; had the merge restarted the age, the record would still
    // be listed.
    fixture.run_for(duration - 0.1);
    layer->show_score(10.0, {300, 600}, 1000.0);
    EXPECT_EQ(text->merge_count, 2);
    fixture.run_for(0.12);
    EXPECT_TRUE(layer->records().empty());
}

TEST_F(FloatingTextLayerTest, StatusTextsCountRepeatsPerTextAndColour) {
    const eng::Color gold(1.0f, 0.9f, 0.28f);
    FloatingTextRecordRef status = layer->show_status("Relay", {360, 700}, gold);
    // Both repeats land 60 px from the first, one sideways and one below, and still raise its
    // count instead of adding a record.
    layer->show_status("Relay", {420, 700}, gold);
    layer->show_status("Relay", {360, 760}, gold);
    EXPECT_EQ(status->text, "Relay x3");
    // Same words at the same place, but another colour makes a separate record, so the gold
    // counter must not take it.
    EXPECT_NE(layer->show_status("Relay", {360, 700}, eng::Color(1, 0, 0)), status);
    // A status text with a percent sign is content, never a format.
    FloatingTextRecordRef odd = layer->show_status("%s%d", {100, 300});
    layer->show_status("%s%d", {100, 300});
    EXPECT_EQ(odd->text, "%s%d x2");
}

TEST_F(FloatingTextLayerTest, MegaThresholdIsATenthOfTheTargetAndZeroTargetCountsAsOne) {
    // Null means the score went to the mega path. 100 is exactly a tenth of 1000, so the threshold
    // itself already counts as mega, while 99.9 below stays a record.
    EXPECT_EQ(layer->show_score(100.0, {300, 600}, 1000.0), nullptr);
    EXPECT_NE(layer->show_score(99.9, {300, 900}, 1000.0), nullptr);
    EXPECT_NE(layer->show_score(-5000.0, {300, 300}, 1000.0), nullptr) << "a loss is never mega";
    // A target of 0 is treated as 1, which puts the threshold at 0.1; this amount just reaches it.
    EXPECT_EQ(layer->show_score(0.1, {100, 100}, 0.0), nullptr);
    // The two are the scores of 100 and 0.1, the calls that returned null.
    EXPECT_EQ(layer->active_mega_count(), 2);
}

TEST_F(FloatingTextLayerTest, TheThirtyThirdTextDropsTheOldest) {
    FloatingTextRecordRef oldest = layer->show_text("a", {100, 100});
    // All texts share one position, yet show_text never merges them: "a" plus 32 times "b" makes
    // 33 entries, one over the limit, and the front entry has to go.
    for (int i = 0; i < 32; ++i) {
        layer->show_text("b", {100, 100});
    }
    EXPECT_EQ(layer->records().size(), 32u);
    EXPECT_NE(layer->records().front(), oldest);
}

TEST_F(FloatingTextLayerTest, MegaTextsQueueBeyondNineAndSpeedUpUnderLoad) {
    // 500 against a target of 1000 is well over the threshold of 100, so each call makes a mega
    // text. Nine play and the tenth waits.
    for (int i = 0; i < 10; ++i) {
        layer->show_score(500.0, {360, 600}, 1000.0);
    }
    EXPECT_EQ(layer->active_mega_count(), 9);
    EXPECT_EQ(layer->waiting_mega_count(), 1);
    // Forty requests in all: nine play and 31 would wait, so the seven oldest waiting ones are
    // dropped to keep 24.
    for (int i = 0; i < 30; ++i) {
        layer->show_score(500.0, {360, 600}, 1000.0);
    }
    EXPECT_EQ(layer->waiting_mega_count(), 24) << "only the newest 24 wait";
    // The new rate has to reach texts that were already playing when the backlog was small, not
    // just those started later. The list holds object ids, which object_cast turns back into the
    // live text.
    for (eng::ObjectId id : layer->active_mega()) {
        EXPECT_DOUBLE_EQ(eng::object_cast<game::MegaScoreText>(id)->target_playback_rate(), 2.6);
    }
    // The first finishers make room for the waiting ones.
    fixture.run_for(1.0);
    EXPECT_EQ(layer->active_mega_count(), 9);
    EXPECT_LT(layer->waiting_mega_count(), 24);
    // Clearing must empty the queue together with the playing texts; otherwise the freed places
    // would be filled from it again.
    layer->clear_all();
    EXPECT_EQ(layer->active_mega_count(), 0);
    EXPECT_EQ(layer->waiting_mega_count(), 0);
}

TEST_F(FloatingTextLayerTest, TheFirstPooledMegaTextIsWarmedInBothLooksOutOfSight) {
    // The warm-up is spread over frames, so the frame counts below follow its order: normal look,
    // crit look, one step per raster size, two halos, then the return to the pool. Adding or
    // moving a step shifts every later check.
    fixture.frames(1);
    eng::Node* holder = layer->find_child("MegaWarmupHolder");
    ASSERT_NE(holder, nullptr) << "the warm-up starts when the layer is ready";
    ASSERT_EQ(holder->get_child_count(), 2) << "the mega text and the status texts' characters";
    EXPECT_NE(holder->find_child("StatusGlyphWarmup"), nullptr);
    // The mega text has to be the first child of the holder; the check relies on that order.
    auto* text = dynamic_cast<game::MegaScoreText*>(holder->get_child(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "+999999");
    EXPECT_FALSE(text->is_crit());
    // The alpha is tiny but not zero: the text can hardly be seen and is still drawn, which is the
    // point of warming it.
    EXPECT_FLOAT_EQ(holder->get_tint().a, 0.01f);
    fixture.frames(2);
    EXPECT_EQ(text->text(), "+999999!");
    EXPECT_TRUE(text->is_crit());
    for (const int size : game::MegaScoreText::RASTER_SIZES) {
        fixture.frames(2);
        EXPECT_EQ(text->text(), game::MegaScoreText::WARM_UP_GLYPHS);
        EXPECT_EQ(text->main_label()->raster_size(), size) << "every raster's glyphs are drawn once";
        EXPECT_EQ(text->main_label()->font_size(), size) << "unscaled";
    }
    // Then the score expression's two halos, one a frame.
    for (int halo = 0; halo < 2; ++halo) {
        fixture.frames(2);
        EXPECT_NE(holder->find_child("TextGlyphWarmup"), nullptr);
    }
    fixture.frames(2);
    EXPECT_EQ(text->get_parent(), layer) << "back in the layer, pooled";
    EXPECT_FALSE(text->is_playing());
    EXPECT_GE(layer->mega_pool_size(), 1);
    // The remaining frames fill the pool up to its target, and the holder is gone by then.
    fixture.frames(12);
    EXPECT_EQ(layer->mega_pool_size(), FloatingTextLayer::MEGA_POOL_TARGET);
    EXPECT_EQ(layer->find_child("MegaWarmupHolder"), nullptr);
}

TEST_F(FloatingTextLayerTest, MegaBurstGoesToTheBatchOnlyWithTheShaderBackend) {
    // No backend is set yet, so this text carries its own CPU sparks and the batch is not asked.
    layer->show_score(500.0, {360, 600}, 1000.0);
    auto* legacy = eng::object_cast<game::MegaScoreText>(layer->active_mega().back());
    EXPECT_TRUE(legacy->has_cpu_burst());
    EXPECT_EQ(legacy->cpu_burst_material(), game::ScoreExpressionFloat::shared_particle_material())
        << "legacy mega sparks glow like the score expression's";
    // Set while the layer already exists: the backend is looked up when a text is shown, so the
    // next score switches over without a new layer.
    eng::ProjectSettings::set_override(FloatingTextLayer::VFX_BACKEND_SETTING, "shader");
    layer->show_score(500.0, {100, 300}, 1000.0, true);
    auto* shader = eng::object_cast<game::MegaScoreText>(layer->active_mega().back());
    EXPECT_FALSE(shader->has_cpu_burst());
    EXPECT_EQ(layer->score_burst_vfx()->last_spawn_count(), 85) << "a crit mega burst is gold";
}

TEST(MegaScoreTextSizing, LongTextsUseEightyPercentOfTheirFontSize) {
    const double full = game::MegaScoreText::intensity_for_ratio(1.0);
    EXPECT_DOUBLE_EQ(full, 1.0);
    // The sign counts as a character: eight still get the full 100, the ninth brings it down to
    // 80.
    EXPECT_EQ(game::MegaScoreText::font_size_for("+1234567", full), 100);
    EXPECT_EQ(game::MegaScoreText::font_size_for("+12345678", full), 80);
    // The ratio stops counting at 2: ln(1 + 10 × 2) / ln 11 is about 1.27, and a ratio of 5 gives
    // the same. With ratio 1 the same formula gives ln 11 / ln 11 = 1.
    EXPECT_NEAR(game::MegaScoreText::intensity_for_ratio(5.0), std::log(21.0) / std::log(11.0), 1e-12);
}

TEST(MegaScoreTextSizing, EverySizeDrawsFromTheRasterAtOrAboveIt) {
    struct Case {
        int font_size;
        int raster;
    };
    // 38 and 114 are the smallest and largest a score can ask for (a long text at no intensity,
    // a short one at twice the target).
    const Case cases[] = {{38, 64}, {64, 64}, {65, 84}, {84, 84}, {85, 114}, {114, 114}, {130, 114}};
    // A size on a raster uses it, and one step above moves to the next: 64 stays at 64, 65 takes
    // 84. Above the largest raster there is nothing to move to, so 130 falls back to 114.
    for (const Case& c : cases) {
        EXPECT_EQ(game::MegaScoreText::raster_size_for(c.font_size), c.raster) << c.font_size;
    }
    EXPECT_EQ(game::MegaScoreText::font_size_for("+1234567", game::MegaScoreText::intensity_for_ratio(2.0)),
              114);

    test::FeedbackFixture fixture;
    auto* mega = fixture.stage.get_root()->make_child<game::MegaScoreText>();
    // 78 lies between the rasters 64 and 84. The label reports 78 as its font size but draws from
    // glyphs made at 84, and the outlines checked below are those fixed for the rasters, the same
    // for any font size.
    mega->play("+4200", 0.3, false);
    EXPECT_EQ(mega->font_size(), 78);
    EXPECT_EQ(mega->main_label()->font_size(), 78) << "the look keeps its size";
    EXPECT_EQ(mega->main_label()->raster_size(), 84);
    EXPECT_EQ(mega->glow_label()->raster_size(), 84);
    EXPECT_EQ(mega->glow_label()->outline_size(), game::MegaScoreText::GLOW_RASTER_OUTLINE);
    EXPECT_EQ(mega->main_label()->outline_size(), game::MegaScoreText::FACE_RASTER_OUTLINE);
}

TEST(MegaScoreTextLabels, GlowUnderAFireFaceThatFadesWithTheText) {
    test::FeedbackFixture fixture;
    auto* mega = fixture.stage.get_root()->make_child<game::MegaScoreText>();
    ASSERT_NE(mega->glow_label(), nullptr);
    ASSERT_NE(mega->main_label(), nullptr);
    EXPECT_LT(mega->glow_label()->get_index(), mega->main_label()->get_index())
        << "the glow draws under the face";

    mega->play("+4.2M", 1.0, true);
    EXPECT_EQ(mega->main_label()->text(), "+4.2M");
    EXPECT_EQ(mega->glow_label()->font_size(), mega->font_size());
    EXPECT_FLOAT_EQ(mega->glow_label()->fill_color().r, 1.0f);
    EXPECT_FLOAT_EQ(mega->glow_label()->fill_color().g, 0.1f) << "crits glow red";
    // The fire material can be null, and the checks on it are then skipped; the colours, sizes and
    // fading around them hold either way.
    if (const eng::MaterialRef& fire = mega->fire_material()) {
        EXPECT_EQ(mega->main_label()->material(), fire);
        EXPECT_EQ(mega->glow_label()->material(), nullptr);
        EXPECT_FLOAT_EQ(std::get<float>(*fire->get_uniform("speed")), 5.0f);
        EXPECT_EQ(std::get<eng::Color>(*fire->get_uniform("fire_color_2")),
                  eng::Color(1.0f, 0.1f, 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(std::get<float>(*fire->get_uniform("intensity")), 1.0f);
    }

    // Far enough into the play for the fade to be under way. Face and glow must follow the text's
    // own alpha exactly, or one would linger behind the other.
    fixture.run_for(1.7);
    EXPECT_LT(mega->main_label()->alpha(), 0.5) << "the labels fade with the text";
    EXPECT_DOUBLE_EQ(mega->main_label()->alpha(), mega->alpha());
    EXPECT_DOUBLE_EQ(mega->glow_label()->alpha(), mega->alpha());

    // Reuses the same node after a crit, as the pool does. Glow colour and fire speed must both be
    // set anew by play, or a normal text would come back red and fast.
    mega->prepare_for_pool();
    mega->play("+900", 0.2, false);
    EXPECT_FLOAT_EQ(mega->glow_label()->fill_color().g, 0.5f) << "normal texts glow orange";
    if (const eng::MaterialRef& fire = mega->fire_material()) {
        EXPECT_FLOAT_EQ(std::get<float>(*fire->get_uniform("speed")), 3.0f);
    }
}

}  // namespace
