/*
 * Checks the two card sounds, deal and flip, each with a player, a volume and an interval of its
 * own. Requests come over the event bus once bind() has run, or by direct call. A repeat that is
 * accepted restarts the sound that is playing instead of adding a second one.
 */
#include "game/fx/sound/card_ui_sfx_player.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_player_node.h"
#include "tests/support/feedback_fixture.h"

namespace {

using game::CardUiSfxPlayer;

TEST(CardUiSfxPlayerTest, EachCardSoundKeepsItsOwnIntervalAndRestartsItsPlayer) {
    test::FeedbackFixture fixture;
    auto* player = fixture.stage.get_root()->make_child<CardUiSfxPlayer>(&fixture.mixer);
    // One-second tones are still playing when the position is read after 0.3 s.
    player->set_deal_sound(test::FeedbackFixture::tone(1.0));
    player->set_flip_sound(test::FeedbackFixture::tone(1.0));
    player->bind(fixture.context);
    ASSERT_NE(player->deal_player(), nullptr);
    EXPECT_EQ(player->deal_player()->player().bus(), "SFX");

    fixture.bus().card_deal_audio_requested.emit();
    fixture.bus().card_flip_audio_requested.emit();
    EXPECT_TRUE(player->deal_player()->player().is_playing());
    EXPECT_TRUE(player->flip_player()->player().is_playing()) << "a deal and a flip play together";
    EXPECT_DOUBLE_EQ(player->deal_player()->player().volume_db(), -9.0);
    EXPECT_DOUBLE_EQ(player->flip_player()->player().volume_db(), -8.5);

    // Only the mixer moves playback on; advance_clock() below affects the interval alone, so an
    // unchanged position means that the request was dropped.
    fixture.mixer.update(0.3);
    const double before = player->deal_player()->player().playback_position();
    ASSERT_GT(before, 0.2);
    test::FeedbackFixture::advance_clock(0.04);
    fixture.bus().card_deal_audio_requested.emit();
    EXPECT_DOUBLE_EQ(player->deal_player()->player().playback_position(), before) << "within 0.05 s: dropped";
    // Now 0.06 s after the deal that played, so the 0.05 s interval is over.
    test::FeedbackFixture::advance_clock(0.02);
    fixture.bus().card_deal_audio_requested.emit();
    EXPECT_LT(player->deal_player()->player().playback_position(), 0.01) << "cut off and started again";
}

TEST(CardUiSfxPlayerTest, MissingSoundsPlayNothing) {
    test::FeedbackFixture fixture;
    // No bind() here: the deal player exists without it, and play_deal() can be called directly.
    auto* player = fixture.stage.get_root()->make_child<CardUiSfxPlayer>(&fixture.mixer);
    player->set_deal_sound(nullptr);
    player->play_deal();
    EXPECT_FALSE(player->deal_player()->player().is_playing());
}

}  // namespace
