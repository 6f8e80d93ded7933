/*
 * Checks how a pool of ten audio players serves peg, bucket and shield sounds, requested through
 * bus signals or by direct calls. A request can be dropped because it comes too soon after the
 * last one of its kind, because no player is free, or because there is nothing to play. The tests
 * move the clock by hand for the intervals and never run the mixer, so sounds that have started go
 * on counting as playing.
 */
#include "game/fx/sound/brimwold_sfx_player.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_player_node.h"
#include "engine/core/rng.h"
#include "tests/support/feedback_fixture.h"

namespace {

using game::BrimwoldSfxPlayer;
using game::BrimwoldSfxVariant;

class BrimwoldSfxPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = fixture.stage.get_root()->make_child<BrimwoldSfxPlayer>(&fixture.mixer);
        player->bind(fixture.context);
    }
    BrimwoldSfxVariant variant(double volume = -12.0) {
        BrimwoldSfxVariant v;
        v.stream = test::FeedbackFixture::tone();
        v.volume_db = volume;
        return v;
    }
    // begin() and end() come from two separate calls, so players() has to return a reference to
    // one and the same container.
    int playing() const {
        return static_cast<int>(
            std::count_if(player->players().begin(), player->players().end(),
                          [](eng::AudioPlayerNode* p) { return p->player().is_playing(); }));
    }

    test::FeedbackFixture fixture;
    BrimwoldSfxPlayer* player = nullptr;
};

TEST_F(BrimwoldSfxPlayerTest, BuildsTenNamedPlayersOnTheSfxBus) {
    ASSERT_EQ(player->players().size(), 10u);
    EXPECT_EQ(player->players()[0]->get_name(), "SfxPlayer0");
    EXPECT_EQ(player->players()[9]->get_name(), "SfxPlayer9");
    EXPECT_EQ(player->players()[3]->player().bus(), "SFX");
    EXPECT_GE(fixture.mixer.bus_index("SFX"), 0);
}

TEST_F(BrimwoldSfxPlayerTest, PegAndBucketRequestsKeepTheirIntervals) {
    player->peg_variants = {variant()};
    player->bucket_variants = {variant()};
    // Peg requests at 0, 0.03 and 0.05 s: the second is inside 0.045 s of the first.
    fixture.bus().peg_impact_audio_requested.emit();
    // The request at 0.03 s is dropped and must not restart the interval. The one at 0.05 s is
    // only 0.02 s after it, but 0.05 s after the last sound that played, so it passes.
    test::FeedbackFixture::advance_clock(0.03);
    fixture.bus().peg_impact_audio_requested.emit();
    EXPECT_EQ(playing(), 1);
    test::FeedbackFixture::advance_clock(0.02);
    fixture.bus().peg_impact_audio_requested.emit();
    EXPECT_EQ(playing(), 2);

    // Buckets: 0.09 s.
    fixture.bus().bucket_land_audio_requested.emit(0.0);
    // The same rule with 0.09 s: 0.08 s is too early, and 0.091 s is enough. The first bucket
    // sound came right after a peg sound, so the two intervals are separate.
    test::FeedbackFixture::advance_clock(0.08);
    fixture.bus().bucket_land_audio_requested.emit(0.0);
    EXPECT_EQ(playing(), 3);
    test::FeedbackFixture::advance_clock(0.011);
    fixture.bus().bucket_land_audio_requested.emit(0.0);
    EXPECT_EQ(playing(), 4);
}

// The size of the score counts, not its sign: 120 adds 2 dB to -10, and -100000 stops at the cap
// of 4 dB, giving -6.
TEST_F(BrimwoldSfxPlayerTest, BucketScoreRaisesTheVolumeByAtMostFourDecibels) {
    player->bucket_variants = {variant(-10.0)};
    player->play_bucket_land(120.0);
    EXPECT_DOUBLE_EQ(player->players()[0]->player().volume_db(), -8.0);
    // Gets past the bucket interval, without which the second call would be dropped.
    test::FeedbackFixture::advance_clock(0.1);
    player->play_bucket_land(-100000.0);
    EXPECT_DOUBLE_EQ(player->players()[1]->player().volume_db(), -6.0);
}

// A last index of -1 means that nothing has played yet, and a result of -1 that there is nothing
// to pick. The fixed seed makes every run draw the same sequence.
TEST(BrimwoldSfxVariantPick, NeverRepeatsTheLastIndex) {
    eng::Rng rng(7);
    EXPECT_EQ(BrimwoldSfxPlayer::pick_variant_index(rng, 0, -1), -1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(BrimwoldSfxPlayer::pick_variant_index(rng, 1, 0), 0) << "a single variant plays every time";
    }
    int last = -1;
    for (int i = 0; i < 40; ++i) {
        const int next = BrimwoldSfxPlayer::pick_variant_index(rng, 2, last);
        // The first draw has no predecessor, so either index is right.
        if (last >= 0) {
            EXPECT_EQ(next, 1 - last) << "two variants alternate strictly";
        }
        last = next;
    }
    std::vector<int> seen(4, 0);
    last = -1;
    for (int i = 0; i < 400; ++i) {
        const int next = BrimwoldSfxPlayer::pick_variant_index(rng, 4, last);
        ASSERT_NE(next, last);
        ++seen[static_cast<size_t>(next)];
        last = next;
    }
    for (int count : seen) {
        // 400 draws over four variants average 100 each, so 50 leaves wide room for chance.
        EXPECT_GT(count, 50) << "every variant stays reachable";
    }
}

TEST_F(BrimwoldSfxPlayerTest, ShieldPlaysTwoPitchedCopiesWithoutTouchingThePegMemory) {
    // All three variants share one volume, so the expected levels hold whichever is picked: -12 +
    // 4.5 = -7.5 for the low copy and -12 + 2 = -10 for the high one.
    player->peg_variants = {variant(-12.0), variant(-12.0), variant(-12.0)};
    player->play_peg_impact();
    const int last_peg = player->last_peg_index();
    // Right after a peg sound: no interval applies to the shield.
    fixture.bus().imperishable_shield_audio_requested.emit();
    EXPECT_EQ(playing(), 3);
    EXPECT_EQ(player->last_peg_index(), last_peg);
    // Player 0 is still busy with the peg sound, so the copies take 1 and 2, low first.
    const eng::AudioPlayer& low = player->players()[1]->player();
    const eng::AudioPlayer& high = player->players()[2]->player();
    EXPECT_DOUBLE_EQ(low.volume_db(), -7.5);
    EXPECT_GE(low.pitch(), 0.48);
    EXPECT_LE(low.pitch(), 0.54);
    EXPECT_DOUBLE_EQ(high.volume_db(), -10.0);
    EXPECT_GE(high.pitch(), 1.35);
    EXPECT_LE(high.pitch(), 1.6);
}

TEST_F(BrimwoldSfxPlayerTest, FullPoolDropsSoundsAndNineBusyLeaveOnlyTheLowShieldCopy) {
    player->peg_variants = {variant()};
    for (int i = 0; i < 9; ++i) {
        player->play_peg_impact();
        // 0.05 s clears the peg interval each time, the last time included, so the final peg
        // request below is not dropped for coming too soon.
        test::FeedbackFixture::advance_clock(0.05);
    }
    ASSERT_EQ(playing(), 9);
    player->play_imperishable_shield();
    EXPECT_EQ(playing(), 10);
    // 0.6 lies between the two pitch ranges, 0.48 to 0.54 and 1.35 to 1.6, and so tells the copies
    // apart.
    EXPECT_LT(player->players()[9]->player().pitch(), 0.6) << "the low copy took the last player";
    player->play_peg_impact();
    EXPECT_EQ(playing(), 10);
}

TEST_F(BrimwoldSfxPlayerTest, EmptyListsAndStreamlessVariantsPlayNothing) {
    player->play_peg_impact();
    // The shield draws on the peg variants, so an empty peg list silences it too.
    player->play_imperishable_shield();
    player->bucket_variants = {BrimwoldSfxVariant{}};
    player->play_bucket_land(10.0);
    EXPECT_EQ(playing(), 0);
}

TEST_F(BrimwoldSfxPlayerTest, ALaterBindKeepsTheFirstBus) {
    player->peg_variants = {variant()};
    auto other = std::make_shared<game::GameContext>(nullptr, std::make_shared<game::GameEventBus>());
    // Must neither subscribe to the second bus nor drop the first; the two emits below check one
    // half each.
    player->bind(other);
    other->bus->peg_impact_audio_requested.emit();
    EXPECT_EQ(playing(), 0);
    fixture.bus().peg_impact_audio_requested.emit();
    EXPECT_EQ(playing(), 1);
}

}  // namespace
