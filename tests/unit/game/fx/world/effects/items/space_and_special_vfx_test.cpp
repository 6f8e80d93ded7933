/*
 * Plays item effects through the world effect layer on a test stage and checks their timing,
 * geometry, pooling and bus signals. Each test builds its own fixture, requests an effect by id
 * with a dictionary of parameters, then reads both the returned handle and the node that plays it.
 * Time moves only when a test steps frames or calls seconds_to_complete, which runs the clock
 * until the handle completes and returns the seconds that took. Elapsed frames are therefore added
 * back before a total is compared, and the order of these calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/physics/static_body_def.h"
#include "game/board/actors/physics_host.h"
#include "game/fx/world/effects/items/asteroid_shatter_vfx.h"
#include "game/fx/world/effects/items/axe_absorb_vfx.h"
#include "game/fx/world/effects/items/black_hole_absorb_vfx.h"
#include "game/fx/world/effects/items/black_hole_burst_vfx.h"
#include "game/fx/world/effects/items/bomb_explosion_vfx.h"
#include "game/fx/world/effects/items/ocean_star_aura_vfx.h"
#include "game/fx/world/effects/items/supernova_decay_vfx.h"
#include "game/fx/world/effects/items/supernova_full_board_impact_vfx.h"
#include "game/itemtext/item_text.h"
#include "game/run/game_event_bus.h"
#include "tests/support/world_vfx_fixture.h"

namespace {

using game::WorldVfxLayer;
constexpr double FRAME = 1.0 / 60.0;
constexpr double PI = std::numbers::pi;

// Records what effects send over the bus. Shakes are counted, but only the last amplitude and
// duration are kept, so a check on them speaks for the most recent shake. The texts and
// text_positions lists grow together, so one index reads a matching pair. The connected lambdas
// write through this, so a tally has to stay where it was built while effects are playing.
struct BusTally {
    int shakes = 0;
    double amplitude = 0.0;
    double duration = 0.0;
    std::vector<std::string> texts;
    std::vector<eng::Vector2> text_positions;
    explicit BusTally(game::GameEventBus& bus) {
        bus.screen_shake_requested.connect([this](double a, double d) {
            ++shakes;
            amplitude = a;
            duration = d;
        });
        bus.feedback_text_requested.connect([this](const std::string& text, eng::Vector2 at, eng::Color) {
            texts.push_back(text);
            text_positions.push_back(at);
        });
    }
};

TEST(BombExplosionVfx, NineFramesAtTheBlastDiameterOverPoint42SecondsWithOneShake) {
    test::WorldVfxFixture fx;
    BusTally tally(fx.bus());
    const char* id = WorldVfxLayer::VFX_BOMB_EXPLOSION;
    game::VfxHandleRef blast = fx.request(id, {300, 500}, {});
    auto* bomb = fx.node_of<game::BombExplosionVfx>(id);
    ASSERT_NE(bomb, nullptr);
    // The scale makes the 96-pixel frame as wide as the blast: 2 x 120 / 96 = 2.5 here, and 2 x 48
    // / 96 = 1.0 for the explicit radius further down.
    EXPECT_DOUBLE_EQ(bomb->sprite_scale(), 2.5) << "the default radius 120";
    EXPECT_EQ(bomb->get_global_position(), eng::Vector2(300, 500));
    EXPECT_EQ(tally.shakes, 1);
    EXPECT_DOUBLE_EQ(tally.amplitude, 8.0);
    EXPECT_DOUBLE_EQ(tally.duration, 0.3);
    fx.frames(10);  // 0.167 s: frame floor(0.397 * 9) = 3
    EXPECT_EQ(bomb->frame(), 3);
    EXPECT_DOUBLE_EQ(bomb->sprite_alpha(), 1.0);
    // After 23 frames the play is at 0.383 / 0.42 = 0.913 of its life, and floor(0.913 * 9) = 8 is
    // the highest valid index of nine frames.
    fx.frames(13);  // 0.383 s: the last frame, fading
    EXPECT_EQ(bomb->frame(), 8);
    EXPECT_LT(bomb->sprite_alpha(), 0.5);
    // The 23 frames already stepped are added to the remaining time. The tolerance is one frame
    // because completion can only be seen at a frame boundary.
    EXPECT_NEAR(fx.seconds_to_complete(blast) + 23 * FRAME, 0.42, FRAME + 1e-9);

    fx.request(id, {100, 100}, {{"radius", 48.0}});
    EXPECT_DOUBLE_EQ(fx.node_of<game::BombExplosionVfx>(id)->sprite_scale(), 1.0);
    EXPECT_EQ(game::BombExplosionVfx::frames().size(), 9u);
    EXPECT_EQ(game::BombExplosionVfx::frames()[0]->width(), 96);
}

TEST(OceanStarAuraVfx, FliesToTheFirstEightGemsMergesLaterHitsUpToTheCapsAndOutlivesItsLastPlay) {
    test::WorldVfxFixture fx;
    const char* id = WorldVfxLayer::VFX_OCEAN_STAR_AURA;
    eng::Array gems;
    // Twelve gems are more than the eight that one play serves, so the count below shows the limit
    // at work and not just the length of the list.
    for (int i = 0; i < 12; ++i) {
        gems.push_back(eng::Dictionary{{"position", eng::Vector2(100.0 + 40 * i, 300.0)},
                                       {"color", eng::Color(0.2f, 0.9f, 0.4f, 1.0f)}});
    }
    game::VfxHandleRef first = fx.request(id, {360, 800}, {{"targets", gems}});
    auto* aura = fx.node_of<game::OceanStarAuraVfx>(id);
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->flying().size(), 24u) << "3 stars to each of the first 8 gems";
    EXPECT_EQ(aura->rising().size(), 10u) << "the burst at the source";
    // Star targets are stored as offsets from the node at (360, 800), so the first gem at (100,
    // 300) becomes (-260, -500).
    EXPECT_EQ(aura->flying().front().target, eng::Vector2(100 - 360, 300 - 800)) << "relative to the node";
    fx.frames(6);
    // This request comes 0.1 s into the first play. Another 8 x 3 stars would make 48 in flight,
    // but the cap stops at 36, so only 12 are added. The second handle completes at once, while
    // the first one goes on tracking the aura.
    game::VfxHandleRef second = fx.request(id, {200, 800}, {{"targets", gems}});
    EXPECT_TRUE(second->completed) << "merged into the running aura";
    EXPECT_EQ(aura->flying().size(), 36u) << "capped";
    EXPECT_EQ(fx.node_of<game::OceanStarAuraVfx>(id), aura);
    // The 0.1 in the two bounds below is the six frames stepped before the merge, so they limit
    // the first play's whole life to between 0.5 and 0.95 s.
    const double left = fx.seconds_to_complete(first);
    EXPECT_GT(left + 0.1, 0.5);
    EXPECT_LT(left + 0.1, 0.95);
    EXPECT_TRUE(first->result.empty());

    // With no targets there are no flights to wait for, so the aura ends at its lower limit of 0.5
    // s instead of failing or completing at once.
    game::VfxHandleRef empty = fx.request(id, {360, 800}, {{"targets", eng::Array()}});
    EXPECT_NEAR(fx.seconds_to_complete(empty), 0.5, FRAME + 1e-9) << "just over the minimum life";
}

TEST(BlackHoleVfx, AbsorbSpiralsInOverItsLifeAndTheBurstSwellsThenCollapses) {
    test::WorldVfxFixture fx;
    const eng::Vector2 hole(300, 400);
    // The ball starts 80 to the right of the hole. That distance is what the streak checks scale:
    // 80 x 0.5 = 40 at half the life and 0 at the end.
    game::VfxHandleRef absorb = fx.request(WorldVfxLayer::VFX_BLACK_HOLE_ABSORB, hole,
                                           {{"origin", hole}, {"ball_position", eng::Vector2(380, 400)}});
    game::VfxHandleRef burst = fx.request(WorldVfxLayer::VFX_BLACK_HOLE_BURST, hole,
                                          {{"origin", hole}, {"event_horizon_visual_radius_hint", 60.0}});
    auto* spiral = fx.node_of<game::BlackHoleAbsorbVfx>(WorldVfxLayer::VFX_BLACK_HOLE_ABSORB);
    auto* horizon = fx.node_of<game::BlackHoleBurstVfx>(WorldVfxLayer::VFX_BLACK_HOLE_BURST);
    ASSERT_NE(spiral, nullptr);
    ASSERT_NE(horizon, nullptr);
    // Streaks start one after another. At 0.1 the streak with index 3 has not begun, and the
    // answer is an empty list, so callers must check before they read the head point.
    EXPECT_TRUE(spiral->streak_points(3, 0.1).empty()) << "the fourth streak starts 0.15 late";
    const std::vector<eng::Vector2> head = spiral->streak_points(0, 0.5);
    ASSERT_EQ(head.size(), 8u);
    EXPECT_NEAR(head[0].distance_to(hole), 40.0, 1e-9) << "half way in at half the life";
    EXPECT_NEAR(spiral->streak_points(0, 1.0)[0].distance_to(hole), 0.0, 1e-9);
    // The horizon reaches the full hinted radius of 60 at 0.4, is still smaller at 0.2 and is back
    // to zero at 1.0.
    EXPECT_DOUBLE_EQ(horizon->horizon_at(0.4), 60.0);
    EXPECT_DOUBLE_EQ(horizon->horizon_at(1.0), 0.0);
    EXPECT_LT(horizon->horizon_at(0.2), 60.0);
    // Both effects were requested together and share one clock. Waiting for the absorb uses up
    // about 0.28 s of the burst too, which is why the next line adds it back to reach 0.45.
    // Swapping these two lines would break both sums.
    EXPECT_NEAR(fx.seconds_to_complete(absorb), 0.28, FRAME + 1e-9);
    EXPECT_NEAR(fx.seconds_to_complete(burst) + 0.28, 0.45, FRAME + 1e-9);

    // Ball and hole coincide here, so there is no direction to spiral along. The play must still
    // complete, and the spiral pointer taken earlier shows the new play because the same node
    // serves it.
    game::VfxHandleRef centred =
        fx.request(WorldVfxLayer::VFX_BLACK_HOLE_ABSORB, hole, {{"origin", hole}, {"ball_position", hole}});
    EXPECT_TRUE(spiral->streak_points(0, 0.5).empty()) << "a ball at the centre gives no streaks";
    fx.seconds_to_complete(centred);
}

TEST(SupernovaVfx, ImpactPlaysOnOneNodeAndASecondRequestIsRefusedWithoutAShake) {
    test::WorldVfxFixture fx;
    // The node is made ahead of the request, with eight frames for the prewarm to run. The tally
    // is connected only afterwards, so it counts nothing but what the requests cause.
    fx.layer().prewarm_terminal_space_vfx();
    fx.frames(8);
    BusTally tally(fx.bus());
    const char* id = WorldVfxLayer::VFX_SUPERNOVA_FULL_BOARD_IMPACT;
    const eng::Vector2 origin(360, 600);
    game::VfxHandleRef impact = fx.request(id, origin, {{"origin", origin}});
    auto* nova = fx.node_of<game::SupernovaFullBoardImpactVfx>(id);
    ASSERT_NE(nova, nullptr);
    EXPECT_EQ(nova->sparks().size(), 40u);
    EXPECT_EQ(nova->embers().size(), 30u);
    EXPECT_EQ(nova->puffs().size(), 10u);
    EXPECT_DOUBLE_EQ(game::SupernovaFullBoardImpactVfx::MAX_RADIUS, 1150.0);
    EXPECT_EQ(tally.shakes, 1);
    EXPECT_DOUBLE_EQ(tally.amplitude, 12.0);
    EXPECT_DOUBLE_EQ(tally.duration, 0.45);
    fx.frames(6);
    // The only node is still busy 0.1 s into its play. The request is refused with a reason
    // instead of restarting or merging, so the shake count stays at one and the first handle
    // remains open.
    game::VfxHandleRef second = fx.request(id, origin, {{"origin", origin}});
    EXPECT_EQ(test::WorldVfxFixture::reason(second), "no_available_node");
    EXPECT_EQ(tally.shakes, 1) << "a refused impact shakes nothing";
    EXPECT_FALSE(impact->completed) << "the first plays on";
    EXPECT_DOUBLE_EQ(game::SupernovaFullBoardImpactVfx::flash_at(0.67), 0.0);
    // Six frames were stepped before this wait, so 0.1 s is added back to compare with the full
    // 0.58 s.
    EXPECT_NEAR(fx.seconds_to_complete(impact) + 6 * FRAME, 0.58, FRAME + 1e-9);
    EXPECT_TRUE(impact->result.empty());
}

TEST(SupernovaVfx, DecaySparksStayAtTheOriginUntilTheFlare) {
    test::WorldVfxFixture fx;
    fx.layer().prewarm_terminal_space_vfx();
    fx.frames(8);
    BusTally tally(fx.bus());
    const char* id = WorldVfxLayer::VFX_SUPERNOVA_DECAY;
    const eng::Vector2 origin(200, 300);
    game::VfxHandleRef decay = fx.request(id, origin, {{"origin", origin}, {"hits_to_burst", 120}});
    auto* nova = fx.node_of<game::SupernovaDecayVfx>(id);
    ASSERT_NE(nova, nullptr);
    EXPECT_EQ(nova->sparks().size(), 12u);
    // The flare falls between the two samples: after 14 frames (0.233 s) each spark still sits
    // exactly on the origin, and after 17 frames (0.283 s) the first one has moved. Changing
    // either frame count can move a sample to the wrong side.
    fx.frames(14);  // 0.233 s
    for (const auto& spark : nova->sparks()) {
        EXPECT_EQ(spark.position, origin);
    }
    fx.frames(3);
    EXPECT_NE(nova->sparks().front().position, origin);
    EXPECT_EQ(tally.shakes, 0);
    EXPECT_NEAR(fx.seconds_to_complete(decay) + 17 * FRAME, 0.45, FRAME + 1e-9);
}

TEST(AxeAbsorbVfx, ShardsByRarityFlyIntoTheBallAndTheTextComesOnce) {
    test::WorldVfxFixture fx;
    BusTally tally(fx.bus());
    // The ball is handed over by object id, so the effect looks up a live node to aim at. It
    // stands 60 to the right of the request position, which lets the text check tell the ball's
    // place from the effect's.
    auto* ball = fx.stage.get_root()->make_child<eng::Node>("Ball");
    ball->set_position({260, 500});
    struct Case {
        int64_t rarity;
        int shards;
        double amplitude;
    };
    // A rarity outside the table plays as common instead of reading past it.
    for (const Case c : {Case{0, 8, 8.5}, Case{3, 20, 14.5}, Case{7, 8, 8.5}, Case{-2, 8, 8.5}}) {
        // The tally lives across all four cases, so the texts are emptied before each play. The
        // amplitude needs no reset because each play's shake overwrites it.
        tally.texts.clear();
        game::VfxHandleRef handle =
            fx.request(WorldVfxLayer::VFX_AXE_ABSORB, {200, 500},
                       {{"ball", ball->id()}, {"multiplier", 2.5}, {"rarity", c.rarity}});
        auto* axe = fx.node_of<game::AxeAbsorbVfx>(WorldVfxLayer::VFX_AXE_ABSORB);
        ASSERT_NE(axe, nullptr);
        EXPECT_EQ(static_cast<int>(axe->shards().size()), c.shards) << c.rarity;
        EXPECT_DOUBLE_EQ(tally.amplitude, c.amplitude);
        // Running the play to its end frees the effect for the next case and gives the text time
        // to appear. Its length varies with the flight, so only a range is checked: over 0.22 s
        // and at most 1.4 s plus a frame.
        const double seconds = fx.seconds_to_complete(handle);
        EXPECT_GT(seconds, 0.22);
        EXPECT_LE(seconds, 1.4 + FRAME);
        ASSERT_EQ(tally.texts.size(), 1u) << "once per play";
        EXPECT_EQ(tally.texts[0], game::ItemText::feedback_multiplier_text(2.5));
        EXPECT_LT(tally.text_positions[0].distance_to(eng::Vector2(260, 500)), 1e-9);
    }
}

TEST(AxeAbsorbVfx, ALongFrameDoesNotOvershootAndAGoneBallLeavesItsLastPosition) {
    test::WorldVfxFixture fx;
    BusTally tally(fx.bus());
    auto* ball = fx.stage.get_root()->make_child<eng::Node>("Ball");
    ball->set_position({500, 500});
    game::VfxHandleRef handle =
        fx.request(WorldVfxLayer::VFX_AXE_ABSORB, {200, 500}, {{"ball", ball->id()}, {"rarity", int64_t{1}}});
    auto* axe = fx.node_of<game::AxeAbsorbVfx>(WorldVfxLayer::VFX_AXE_ABSORB);
    ASSERT_NE(axe, nullptr);
    // Fourteen frames (0.233 s) bring the play to where shards can be homing. The ball is then
    // released, and the next frame is a long one, so both conditions meet in a single step.
    fx.frames(14);
    ball->free_later();
    // A 0.1 s frame gives 15 x dt = 1.5: the velocity lands on the target direction, not past it.
    fx.frames(1, 0.1);
    for (const auto& shard : axe->shards()) {
        // Only homing shards steer, so others are skipped. Shard positions are relative to the
        // node at (200, 500), which puts the ball's last place at (300, 0). A dot product above
        // 0.9 means the heading is within about 26 degrees of it.
        if (shard.state == game::AxeAbsorbVfx::ShardState::HOMING) {
            const eng::Vector2 to_target = eng::Vector2(300, 0) - shard.position;
            EXPECT_GT(shard.velocity.normalized().dot(to_target.normalized()), 0.9);
        }
    }
    EXPECT_LE(fx.seconds_to_complete(handle), 1.4);
    ASSERT_EQ(tally.texts.size(), 1u);
    // The text still appears once, at the place the ball had before it was freed, so the effect
    // has to remember that position while the ball exists.
    EXPECT_LT(tally.text_positions[0].distance_to(eng::Vector2(500, 500)), 1e-9);
}

TEST(AsteroidShatterVfx, FansOutFromTheBallFallsAndBouncesOffTheBoard) {
    test::WorldVfxFixture fx;
    const char* id = WorldVfxLayer::VFX_ASTEROID_SHATTER;
    // Both values equal the speed divided by 720: 972 / 720 = 1.35 and 612 / 720 = 0.85.
    EXPECT_DOUBLE_EQ(game::AsteroidShatterVfx::impact_weight(972.0), 1.35);
    EXPECT_DOUBLE_EQ(game::AsteroidShatterVfx::impact_weight(612.0), 0.85);
    game::VfxHandleRef shatter =
        fx.request(id, {300, 580}, {{"direction", eng::Vector2(0, 1)}, {"velocity", 800.0}});
    auto* rocks = fx.node_of<game::AsteroidShatterVfx>(id);
    ASSERT_NE(rocks, nullptr);
    ASSERT_EQ(rocks->shards().size(), 18u);
    for (const auto& shard : rocks->shards()) {
        // The hit points down, so (0, -1) leads back to the ball. The angle 0.18 x pi - 0.34 is
        // about 0.226 rad, so no shard may leave within roughly 13 degrees of straight up.
        EXPECT_LT(shard.velocity.normalized().dot(eng::Vector2(0, -1)), std::cos(0.18 * PI - 0.34) + 1e-9)
            << "the gap towards the ball";
        EXPECT_GE(shard.polygon.size(), 3u);
        EXPECT_LE(shard.polygon.size(), 5u);
    }
    EXPECT_NEAR(fx.seconds_to_complete(shatter), 0.9, FRAME + 1e-9);
    EXPECT_EQ(rocks->bounce_count(), 0) << "no board above the layer: nothing to bounce off";

    // Under a board with a floor just below the peg, the downward shards bounce off its body.
    auto* board = fx.stage.get_root()->make_child<game::PhysicsHost>("Board");
    eng::StaticBodyDef floor;
    // The box is 100 high and centred at y = 650, so its top lies 20 below the peg at y = 580.
    // Shards reach it well within the 20 frames stepped below.
    floor.position = {360.0, 650.0};
    floor.shapes = {eng::PhysicsShape::box({2000.0, 100.0})};  // its top at y = 600
    board->world().create_static_body(floor);
    eng::Node* layer = &fx.layer();
    // Moving the layer under the board is what gives the shards a physics world to hit. The rocks
    // node moves along with its layer, so the pointer taken above stays usable.
    layer->reparent(board);
    const eng::Color red(1, 0, 0, 1);
    game::VfxHandleRef again =
        fx.request(id, {300, 580}, {{"direction", eng::Vector2(0, 1)}, {"primary_color", red}});
    fx.frames(20);
    EXPECT_GT(rocks->bounce_count(), 0);
    for (const auto& shard : rocks->shards()) {
        // Shard positions are relative to the node, so the 580 of the request is added to compare
        // with the floor in board coordinates.
        EXPECT_LE(shard.position.y + 580.0, 600.0 + 1e-6) << "kept above the floor";
    }
    // The red play has to finish first, so that the same node is free to take the request without
    // colours.
    fx.seconds_to_complete(again);
    fx.request(id, {300, 300}, {});
    EXPECT_EQ(rocks->primary_color(), red) << "a play without colours keeps the last ones";
}

}  // namespace
