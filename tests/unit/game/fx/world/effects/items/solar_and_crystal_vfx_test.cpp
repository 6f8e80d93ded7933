/*
 * Tests two effects with staged endings. A solar beam reports its launch at 0.52 s but is drawn
 * until 0.8 s, so a handle completes well before the node finishes. The crystal effect sends
 * twelve stars inward on a node of its own per request and ends between a fixed minimum and
 * maximum time. Some tests use a single oversized frame to check that stages passed in one step
 * still happen in the right order.
 */
#include <gtest/gtest.h>

#include "engine/core/project_settings.h"
#include "game/fx/world/effects/items/crystal_conversion_vfx.h"
#include "game/fx/world/effects/items/solar_flare_beam_vfx.h"
#include "tests/support/world_vfx_fixture.h"

namespace {

using game::WorldVfxLayer;

eng::Dictionary beam() {
    eng::Dictionary params;
    params["origin"] = eng::Vector2(360, 600);
    params["wall_hit"] = eng::Vector2(40, 420);
    params["reflected_direction"] = eng::Vector2(0.8, -0.6);
    params["ball_catalog_id"] = "ball.solar_flare";
    return params;
}

TEST(SolarFlareBeamVfx, EachBeamLaunchesAtItsOwnTimeAndTheNodeFinishesOnceAfterTheLast) {
    test::WorldVfxFixture fx;
    game::VfxHandleRef first = fx.request(WorldVfxLayer::VFX_SOLAR_FLARE_BEAM, {360, 600}, beam());
    auto* sun = fx.node_of<game::SolarFlareBeamVfx>(WorldVfxLayer::VFX_SOLAR_FLARE_BEAM);
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->visual_capacity(), 128);
    // Each beam owns a block of 54 instances, so the capacity of 128 beams needs 6912. The visible
    // count grows by a block per beam: 54, then 108.
    EXPECT_EQ(sun->batch().instance_count(), 128 * 54);
    EXPECT_EQ(sun->batch().visible_count(), 54) << "slot 0 is taken first";
    int finished = 0;
    sun->finished.connect([&finished] { ++finished; });
    fx.frames(6);
    game::VfxHandleRef second = fx.request(WorldVfxLayer::VFX_SOLAR_FLARE_BEAM, {360, 600}, beam());
    EXPECT_EQ(sun->batch().visible_count(), 2 * 54);
    // The six frames already run are 0.1 s of the first beam's 0.52 s, so they are added back. The
    // second beam, started that much later, then needs 0.1 s more.
    EXPECT_NEAR(fx.seconds_to_complete(first) + 0.1, 0.52, 1.0 / 60.0 + 1e-9);
    EXPECT_TRUE(first->result.empty()) << "played: the ball enters at the wall now";
    EXPECT_NEAR(fx.seconds_to_complete(second), 0.1, 1.0 / 60.0 + 1e-9);
    // Both beams have launched, but they are still being drawn, so the node is not done.
    EXPECT_EQ(finished, 0);
    // The second beam is now 0.52 s old and lives 0.8 s; the extra 0.02 s is slightly more than
    // one frame.
    fx.run_for(0.8 - 0.52 + 0.02);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(sun->batch().visible_count(), 0);
}

TEST(SolarFlareBeamVfx, ABeamBeyondCapacityStillLaunchesAndALongFrameLaunchesBeforeItEnds) {
    test::FeedbackFixture fx;
    // Written before the node is made, so it starts with room for a single drawn beam.
    eng::ProjectSettings::set_override(game::SolarFlareBeamVfx::CAPACITY_SETTING, int64_t{1});
    auto* sun = fx.stage.get_root()->make_child<game::SolarFlareBeamVfx>();
    // The node is played again after its first beams have ended, so finishing must not dispose of
    // it.
    sun->recycle_on_finish = true;
    fx.frames(1);
    int launched = 0;
    sun->play_with_completion({}, beam(), [&launched] { ++launched; });
    // Over capacity, this beam is kept in the list with slot -1 and counted as simplified. Its
    // launch still matters, because a caller waits for the callback.
    sun->append_play_with_completion({}, beam(), [&launched] { ++launched; });
    EXPECT_EQ(sun->live_beam_count(), 2);
    EXPECT_EQ(sun->debug_metrics().get("simplified_visual_count").as_int(), 1);
    EXPECT_EQ(sun->beams().back().slot, -1) << "not drawn";
    fx.run_for(0.53);
    EXPECT_EQ(launched, 2) << "the undrawn beam launches on time too";
    fx.run_for(0.3);
    EXPECT_EQ(sun->live_beam_count(), 0);

    int late = 0;
    sun->play_with_completion({}, {}, [&late] { ++late; });
    // One step of 1.0 s passes both the launch at 0.52 s and the end at 0.8 s. If the beam were
    // removed before its launch was handled, the callback would be lost.
    fx.frames(1, 1.0);
    EXPECT_EQ(late, 1) << "launched in the frame that also ends it";
    EXPECT_EQ(sun->live_beam_count(), 0);
}

TEST(SolarFlareBeamVfx, AResetDropsPendingLaunches) {
    test::FeedbackFixture fx;
    auto* sun = fx.stage.get_root()->make_child<game::SolarFlareBeamVfx>();
    fx.frames(1);
    int launched = 0;
    sun->play_with_completion({}, beam(), [&launched] { ++launched; });
    // Starting over discards the first beam together with its callback, which is not called.
    // Running 0.6 s goes past the 0.52 s at which it would have launched.
    sun->play_with_completion({}, beam(), {});
    fx.run_for(0.6);
    EXPECT_EQ(launched, 0) << "the board's own 1.1 s limit ends that wait";
}

TEST(CrystalConversionVfx, StarsConvergeInTheMineralsColourAndTheEffectEndsBetweenItsBounds) {
    test::WorldVfxFixture fx;
    eng::Dictionary ruby;
    ruby["color"] = eng::Color(1.0f, 0.2f, 0.3f, 1.0f);
    game::VfxHandleRef a = fx.request(WorldVfxLayer::VFX_CRYSTAL_STAR_CONVERGE, {200, 300}, ruby);
    game::VfxHandleRef b = fx.request(WorldVfxLayer::VFX_CRYSTAL_STAR_CONVERGE, {400, 300}, {});
    // Both nodes are wanted here, so they are read from the pool entry, where they stand in the
    // order of the requests.
    const game::VfxEntry* entry =
        fx.layer().ensure_pool()->find_entry(WorldVfxLayer::VFX_CRYSTAL_STAR_CONVERGE);
    ASSERT_EQ(entry->active_nodes.size(), 2u) << "a node each";
    auto* first = eng::object_cast<game::CrystalConversionVfx>(entry->active_nodes[0]);
    auto* second = eng::object_cast<game::CrystalConversionVfx>(entry->active_nodes[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(first->color().g, 0.2f);
    EXPECT_FLOAT_EQ(second->color().g, 0.95f) << "the crystal colour by default";
    EXPECT_EQ(first->get_global_position(), eng::Vector2(200, 300));
    for (int i = 0; i < 12; ++i) {
        // Neighbouring stars turn opposite ways: even indices have direction -1, odd ones 1.
        EXPECT_EQ(first->stars()[static_cast<size_t>(i)].direction, i % 2 == 0 ? -1.0 : 1.0);
    }
    const double seconds = fx.seconds_to_complete(a);
    EXPECT_GT(seconds, 0.8);
    // The upper bound is 0.22 + 0.75 + 0.65 = 1.62 s plus two frames. The exact end may vary, so
    // only the range is checked.
    EXPECT_LE(seconds, 0.22 + 0.75 + 0.65 + 2.0 / 60.0);
    EXPECT_TRUE(a->result.empty());
}

TEST(CrystalConversionVfx, ALongFrameLandsEveryStarAtOnceWithoutATrailDrop) {
    test::FeedbackFixture fx;
    auto* crystal = fx.stage.get_root()->make_child<game::CrystalConversionVfx>();
    fx.frames(1);
    crystal->recycle_on_finish = true;
    int finished = 0;
    crystal->finished.connect([&finished] { ++finished; });
    crystal->play({});
    // The first step ends at 0.6 s, before the 0.8 s minimum. The second reaches 1.6 s and covers
    // the rest of the flight and the sparks in one go.
    fx.frames(1, 0.6);
    EXPECT_EQ(finished, 0) << "never before 0.8 s";
    fx.frames(1, 1.0);
    for (const auto& star : crystal->stars()) {
        EXPECT_TRUE(star.done);
    }
    EXPECT_TRUE(crystal->trail().empty()) << "no last drop on the way in";
    EXPECT_EQ(finished, 1) << "its sparks lived out the same long frame";
}

}  // namespace
