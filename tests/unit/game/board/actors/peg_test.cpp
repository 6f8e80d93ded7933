/*
 * Checks how a Peg answers a ball contact, how it shows its item, and that real physics reaches
 * the same contact path. Most contact tests call handle_ball_contact directly: an accepted contact
 * emits impacted, raises the ball's and the peg's counts, queues a hit in the recording board's
 * runtime and starts the knock, while a refused one returns false and leaves these alone. The
 * later tests cover sprite scale, ambient effects and generated pictures, which follow from the
 * item set on the peg.
 */
#include "game/board/actors/peg.h"

#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/scene/stage.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/flat_sprite.h"
#include "game/core/test_logger.h"
#include "tests/support/board_actors_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_user_dir.h"

namespace {

using test::BoardActorsStage;

// Two pegs and a ball with automatic stepping off, so contacts and knock updates happen when a
// test calls for them. The ball is dropped 40 px straight above the first peg, which makes the
// contact direction vertical.
struct PegContact : ::testing::Test {
    BoardActorsStage board{false};
    test::BoardActorsRecordingBoard links;
    game::Peg* peg = nullptr;
    game::Peg* other = nullptr;
    game::Ball* ball = nullptr;
    int impacts = 0;

    void SetUp() override {
        board.host->set_auto_step(false);
        peg = board.add_at<game::Peg>({300.0, 600.0}, "Peg0");
        other = board.add_at<game::Peg>({420.0, 600.0}, "Peg1");
        // The first peg keeps slot index 0, which the log test relies on when it looks for
        // "Empty@0".
        other->set_slot_index(1);
        for (game::Peg* p : {peg, other}) {
            p->set_board(&links);
            p->refresh();
        }
        peg->impacted.connect([this]() { ++impacts; });
        ball = board.host->make_child<game::Ball>();
        BoardActorsStage::drop(*ball, {300.0, 560.0}, BoardActorsStage::ball_item(), &links);
    }
};

TEST_F(PegContact, AcceptedContactCountsLogsKnocksAndQueuesTheHit) {
    test::ScopedUserDir user_dir;
    std::vector<std::string> lines;
    // The logger is a shared instance and this sink refers to the local vector, so logging is
    // switched off and the sink cleared as soon as the contact has been accepted.
    game::TestLogger::instance().set_print_sink([&](const std::string& line) { lines.push_back(line); });
    game::TestLogger::instance().set_enabled(true);
    ball->set_linear_velocity({0.0, 400.0});
    ASSERT_TRUE(peg->handle_ball_contact(*ball));
    game::TestLogger::instance().set_enabled(false);
    game::TestLogger::instance().set_print_sink({});

    EXPECT_EQ(impacts, 1);
    EXPECT_EQ(ball->bumps_this_fire(), 1);
    EXPECT_DOUBLE_EQ(peg->hit_count, 1.0);
    EXPECT_EQ(peg->peg_item()->times_used, 1);
    ASSERT_EQ(links.runtime.hits.size(), 1u);
    EXPECT_FALSE(links.runtime.hits[0]->is_chain_hit);
    EXPECT_TRUE(peg->is_knock_active());
    // Straight down onto the peg: mostly vertical, offset max(400/120 -> 4..8) = 4 px away from the ball.
    EXPECT_NEAR(peg->visual_container()->get_position().y, 4.0, 1e-9);
    // A mostly vertical hit widens the peg and flattens it; the sideways knock in a later test
    // does the reverse, 0.88 by 1.12.
    EXPECT_EQ(peg->visual_container()->get_scale(), eng::Vector2(1.18, 0.82));
    bool logged = false;
    for (const std::string& line : lines) {
        // The three fragments must occur in the same line, but the test does not depend on the
        // order of the fields or on other fields in the record.
        if (line.find("\"t\":\"peg_hit\"") != std::string::npos &&
            line.find("\"peg\":\"Empty@0\"") != std::string::npos &&
            line.find("\"bumps_fire\":1") != std::string::npos) {
            logged = true;
        }
    }
    EXPECT_TRUE(logged);

    // The ball is not dropped again in between, so its earlier bump still counts and the new hit
    // is flagged as part of a chain.
    ASSERT_TRUE(peg->handle_ball_contact(*ball));
    EXPECT_TRUE(links.runtime.hits[1]->is_chain_hit) << "the second contact of a drop is a chain hit";
}

TEST_F(PegContact, RefusesABallMadeByItsOwnItemButThatBallHitsOtherPegs) {
    // The generator is identified by the item, not by the peg's position, so the neighbour with
    // its own item accepts the same ball straight away.
    ball->item()->mark_generated_by(peg->peg_item().get());
    EXPECT_FALSE(peg->handle_ball_contact(*ball));
    EXPECT_EQ(impacts, 0);
    EXPECT_EQ(ball->bumps_this_fire(), 0);
    EXPECT_TRUE(links.runtime.hits.empty());
    EXPECT_TRUE(peg->body_shape_enabled()) << "it still bounces off its maker";

    EXPECT_TRUE(other->handle_ball_contact(*ball));
    EXPECT_EQ(ball->bumps_this_fire(), 1);
}

TEST_F(PegContact, RefusesWithoutItemsOrOnClearedDisabledAndEmptySlots) {
    ball->set_item(nullptr);
    EXPECT_FALSE(peg->handle_ball_contact(*ball));
    // The ball gets an item again so that the refusals below come from the state of the peg.
    ball->set_item(BoardActorsStage::ball_item());

    // Clearing takes away collision and hit detection as well as the picture, whose alpha drops to
    // 0. A merely disabled peg, at the end of this test, stays faintly visible at 0.35.
    peg->clear_slot();
    EXPECT_FALSE(peg->handle_ball_contact(*ball));
    EXPECT_FALSE(peg->body_shape_enabled());
    EXPECT_FALSE(peg->hit_area_enabled());
    EXPECT_FLOAT_EQ(peg->get_tint().a, 0.0f);

    auto empty = std::make_shared<game::PegItem>();
    empty->board_slot_empty = true;
    peg->put_peg_item(empty);
    peg->reset_for_round();
    EXPECT_FALSE(peg->handle_ball_contact(*ball));
    EXPECT_FALSE(peg->body_shape_enabled());

    auto placed = std::make_shared<game::PegItem>();
    placed->catalog_id = "peg.bomb";
    placed->empty_peg = false;
    peg->put_peg_item(placed);
    peg->reset_for_round();
    // Disabling comes after reset_for_round, so it is the state in force when the ball arrives.
    // The item itself is a proper placed peg and gives no reason to refuse.
    peg->set_disabled(true);
    EXPECT_FALSE(peg->handle_ball_contact(*ball));
    EXPECT_FLOAT_EQ(peg->get_tint().a, 0.35f);
    EXPECT_EQ(impacts, 0);
}

TEST_F(PegContact, KnockSettlesAndHonoursTheSwitchAndTheNoneStyle) {
    // The switch affects the movement alone: the contact is accepted and its hit queued, yet no
    // knock begins.
    peg->set_impact_animation_enabled(false);
    ASSERT_TRUE(peg->handle_ball_contact(*ball));
    EXPECT_FALSE(peg->is_knock_active());
    EXPECT_EQ(links.runtime.hits.size(), 1u) << "still scored";

    peg->set_impact_animation_enabled(true);
    // Even at speed 0 a direct knock starts and deforms the peg, so stillness is not a way to
    // suppress it.
    peg->knock_peg({1.0, 0.0}, 0.0);
    EXPECT_EQ(peg->visual_container()->get_scale(), eng::Vector2(0.88, 1.12));
    // The limit of 60 steps, one second, keeps the test finite if the knock never settles;
    // normally the loop leaves earlier. The container must then be back at exactly zero, or
    // offsets would build up over many hits.
    for (int i = 0; i < 60 && peg->is_knock_active(); ++i)
        peg->update(1.0 / 60.0);
    EXPECT_FALSE(peg->is_knock_active());
    EXPECT_EQ(peg->visual_container()->get_position(), eng::Vector2());

    auto item = std::make_shared<game::PegItem>();
    eng::Dictionary none;
    // The style is written in capitals here and must still be recognised as no animation.
    none.set("style", eng::Variant("NONE"));
    item->impact_animation_config = std::make_shared<const eng::Dictionary>(none);
    peg->put_peg_item(item);
    peg->knock_peg({0.0, 1.0}, 500.0);
    EXPECT_FALSE(peg->is_knock_active());
}

TEST(PegRefresh, SpriteScaleFollowsTheTexturesLongerSide) {
    BoardActorsStage board;
    auto* peg = board.host->make_child<game::Peg>();
    struct Case {
        int w, h;
        double scale;
    };
    // Scale times the longer side is constant: 128 * 0.298828125 and 64 * 0.59765625 both give
    // 38.25 px. The 0 by 0 case sets no texture and expects the 64 px scale.
    for (const Case& c : {Case{128, 64, 0.298828125}, Case{64, 64, 0.59765625}, Case{0, 0, 0.59765625}}) {
        auto item = std::make_shared<game::PegItem>();
        if (c.w > 0)
            item->peg_texture = std::make_shared<eng::Texture>(c.w, c.h);
        peg->set_peg_item(item);
        EXPECT_DOUBLE_EQ(peg->base_sprite_scale(), c.scale) << c.w;
    }
}

TEST(PegAmbientEffect, MadeBehindTheSpriteOrWarnedAboutWhenNothingCanBeMade) {
    BoardActorsStage board;
    board.stage.scenes().register_scene("test/ambient_glow", [] { return std::make_unique<eng::Node>(); });
    auto* peg = board.host->make_child<game::Peg>();

    eng::Dictionary glow;
    glow.set("vfx_scene", eng::Variant("test/ambient_glow"));
    // Hiding the sprite is the item's choice, so it has to be undone when the slot later receives
    // another item.
    glow.set("hide_sprite", eng::Variant(true));
    auto item = std::make_shared<game::PegItem>();
    item->ambient_vfx_config = std::make_shared<const eng::Dictionary>(glow);
    peg->set_peg_item(item);
    ASSERT_NE(peg->ambient_node(), nullptr);
    EXPECT_EQ(peg->ambient_node()->get_name(), "AmbientPegVfx");
    EXPECT_EQ(peg->visual_container()->get_child(0), peg->ambient_node()) << "added behind the sprite";
    EXPECT_FALSE(peg->sprite()->is_visible());
    EXPECT_TRUE(peg->is_update_enabled());

    // Capturing starts after the working effect was made, so the warning found belongs to the
    // unregistered scene. The old ambient node must also be gone, not left behind by the failed
    // replacement.
    test::ScopedLogCapture log;
    eng::Dictionary broken;
    broken.set("vfx_scene", eng::Variant("test/missing_glow"));
    auto other = std::make_shared<game::PegItem>();
    other->ambient_vfx_config = std::make_shared<const eng::Dictionary>(broken);
    peg->set_peg_item(other);
    EXPECT_TRUE(log.contains("Peg: ambient effect config yields no 2D node: test/missing_glow"));
    EXPECT_EQ(peg->ambient_node(), nullptr);
    EXPECT_TRUE(peg->sprite()->is_visible()) << "the slot keeps showing its peg";
}

TEST(PegPhysics, ADroppedBallReportsItsPegContact) {
    BoardActorsStage board;
    test::BoardActorsRecordingBoard links;
    auto* peg = board.add_at<game::Peg>({360.0, 600.0});
    peg->set_board(&links);
    peg->refresh();
    auto* ball = board.host->make_child<game::Ball>();
    // Starting 2 px to the side of the peg's centre, the ball strikes it slightly off centre from
    // 150 px above. The number of bounces is not fixed, so the test compares the ball's bump count
    // with the hits queued.
    BoardActorsStage::drop(*ball, {362.0, 450.0}, BoardActorsStage::ball_item(), &links);
    board.physics_frames(60);
    // It may bounce off and come down on the peg again: every entry into the hit area is a hit.
    ASSERT_GE(links.runtime.hits.size(), 1u);
    EXPECT_EQ(ball->bumps_this_fire(), static_cast<int64_t>(links.runtime.hits.size()));
}

}  // namespace

#include "game/board/actors/item_picture.h"

namespace {

TEST(PegPicture, AnItemWithoutArtShowsAGeneratedPegOfTheReferenceSize) {
    BoardActorsStage board;
    auto* peg = board.host->make_child<game::Peg>();
    auto plain = std::make_shared<game::PegItem>();
    peg->set_peg_item(plain);
    ASSERT_NE(peg->sprite()->texture, nullptr);
    EXPECT_TRUE(peg->sprite()->is_visible());
    EXPECT_EQ(peg->sprite()->texture->width(), 64);
    EXPECT_DOUBLE_EQ(peg->base_sprite_scale(), game::Peg::REFERENCE_SPRITE_SCALE);

    // A different catalogue id selects a different generated picture. Comparing the textures
    // themselves, rather than their sizes, shows that asking again for the same kind returns the
    // one already made.
    auto bell = std::make_shared<game::PegItem>();
    bell->catalog_id = "peg.bell";
    peg->set_peg_item(bell);
    EXPECT_NE(peg->sprite()->texture, game::ItemPicture::peg(*plain)) << "each kind reads apart";
    EXPECT_EQ(peg->sprite()->texture, game::ItemPicture::peg(*bell)) << "made once per kind";
    EXPECT_EQ(peg->sprite()->texture->width(), 64);
}

}  // namespace
