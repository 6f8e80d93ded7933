/*
 * Tests the shield flash and the redirect pulse, two effects that merge many plays into one node.
 * Shield plays are also judged by what they send over the event bus: a tally counts the shakes and
 * sounds, and a plain knock must cause neither. The pulse tests check each play's stored side and
 * strength against the chord it was given. Both effects complete a handle per play, while the node
 * signals its own finish once, after the last play.
 */
#include <gtest/gtest.h>

#include "game/fx/world/effects/items/imperishable_shield_vfx.h"
#include "game/fx/world/effects/items/substitute_redirect_pulse_vfx.h"
#include "game/run/game_event_bus.h"
#include "tests/support/world_vfx_fixture.h"

namespace {

using game::WorldVfxLayer;

// Records what the effects ask of the bus; amplitude and duration keep the latest shake only. The
// slots capture this, so a tally must stay at its address and be alive whenever the bus emits.
struct BusTally {
    int shakes = 0;
    double amplitude = 0.0;
    double duration = 0.0;
    int sounds = 0;
    explicit BusTally(game::GameEventBus& bus) {
        bus.screen_shake_requested.connect([this](double a, double d) {
            ++shakes;
            amplitude = a;
            duration = d;
        });
        bus.imperishable_shield_audio_requested.connect([this] { ++sounds; });
    }
};

// The prevent_destroy flag is what makes a flash a spent charge, with shake, sound and the larger
// size.
eng::Dictionary spent() {
    eng::Dictionary params;
    params["prevent_destroy"] = true;
    return params;
}

TEST(ShieldVfx, AKnockFlashesSmallAndSilentASpentChargeShakesAndSounds) {
    test::WorldVfxFixture fx;
    BusTally tally(fx.bus());
    eng::Dictionary knock;
    knock["scale"] = 0.7;
    knock["color"] = eng::Color(0.2f, 0.75f, 1.0f, 0.55f);
    game::VfxHandleRef small = fx.request(WorldVfxLayer::VFX_IMPERISHABLE_SHIELD, {200, 300}, knock);
    auto* shield = fx.node_of<game::ImperishableShieldVfx>(WorldVfxLayer::VFX_IMPERISHABLE_SHIELD);
    ASSERT_NE(shield, nullptr);
    // The knock's scale shrinks its base size: 33 * 0.7 = 23.1. The spent charge below has no
    // scale and measures 40.
    EXPECT_NEAR(shield->batch().get_instance_transform(0).x.length(), 33.0 * 0.7, 1e-6);
    EXPECT_EQ(shield->batch().get_instance_transform(0).origin, eng::Vector2(0.0, 0.0))
        << "the node stands at the flash, which plays at its own origin";
    EXPECT_EQ(tally.shakes, 0);
    EXPECT_EQ(tally.sounds, 0);

    game::VfxHandleRef big = fx.request(WorldVfxLayer::VFX_IMPERISHABLE_SHIELD, {260, 300}, spent());
    EXPECT_NEAR(shield->batch().get_instance_transform(1).x.length(), 40.0, 1e-6);
    // The second flash joins the node already standing at (200, 300), so its instance is placed
    // relative to that: 260 - 200 = 60.
    EXPECT_EQ(shield->batch().get_instance_transform(1).origin, eng::Vector2(60.0, 0.0));
    EXPECT_EQ(tally.shakes, 1);
    EXPECT_DOUBLE_EQ(tally.amplitude, 8.5);
    EXPECT_DOUBLE_EQ(tally.duration, 0.22);
    EXPECT_EQ(tally.sounds, 1);
    EXPECT_NEAR(fx.seconds_to_complete(small), 1.45, 1.0 / 60.0 + 1e-9);
    EXPECT_TRUE(small->result.empty()) << "played, not refused";
    // Both flashes began in the same frame, so the wait for the small one has ended the big one as
    // well.
    EXPECT_TRUE(big->completed);
}

TEST(ShieldVfx, ThreeSpentChargesInOneFrameMergeIntoOneNodeThatFinishesOnce) {
    test::WorldVfxFixture fx;
    BusTally tally(fx.bus());
    // Asking for the layer creates it with its prewarmed nodes, so the shield can be found and its
    // signal connected before any request is made.
    fx.layer();
    int finished = 0;
    auto* shield = fx.node_of<game::ImperishableShieldVfx>(WorldVfxLayer::VFX_IMPERISHABLE_SHIELD);
    ASSERT_NE(shield, nullptr) << "prewarmed";
    shield->finished.connect([&finished] { ++finished; });
    std::vector<game::VfxHandleRef> handles;
    for (int i = 0; i < 3; ++i) {
        handles.push_back(fx.request(WorldVfxLayer::VFX_IMPERISHABLE_SHIELD, {100.0 + 50 * i, 200}, spent()));
    }
    EXPECT_EQ(shield->live_play_count(), 3);
    EXPECT_EQ(tally.shakes, 3);
    EXPECT_EQ(tally.sounds, 3);
    EXPECT_NEAR(fx.seconds_to_complete(handles.back()), 1.45, 1.0 / 60.0 + 1e-9);
    // Leaves room for the finish signal after the last handle completes and would expose a second
    // one.
    fx.frames(2);
    EXPECT_EQ(finished, 1);
}

TEST(ShieldVfx, AFlashWithoutARunContextIsDrawnWithoutFeedback) {
    test::FeedbackFixture bare;
    game::register_world_vfx_scenes(bare.stage.scenes());
    BusTally tally(bare.bus());
    // The node hangs directly under the root without a world layer to give it a run context. The
    // bus is there and the tally listens, yet the flash must not reach it.
    auto* shield = bare.stage.get_root()->make_child<game::ImperishableShieldVfx>();
    bare.frames(1);
    shield->play(spent());
    EXPECT_EQ(shield->live_play_count(), 1);
    EXPECT_EQ(tally.shakes, 0);
}

TEST(PulseVfx, PulsesAlternateSidesBendMoreForLongerChordsAndCoincidingEndsCompleteAtOnce) {
    test::WorldVfxFixture fx;
    const char* id = WorldVfxLayer::VFX_SUBSTITUTE_REDIRECT_PULSE;
    auto chord = [](double length) {
        eng::Dictionary params;
        params["origin"] = eng::Vector2(100, 500);
        params["target"] = eng::Vector2(100 + length, 500);
        return params;
    };
    game::VfxHandleRef first = fx.request(id, {100, 500}, chord(100));
    fx.request(id, {100, 500}, chord(420));
    fx.request(id, {100, 500}, chord(900));
    auto* pulse = fx.node_of<game::SubstituteRedirectPulseVfx>(id);
    ASSERT_NE(pulse, nullptr);
    ASSERT_EQ(pulse->plays().size(), 3u);
    EXPECT_DOUBLE_EQ(pulse->plays()[0].side, -1.0);
    EXPECT_DOUBLE_EQ(pulse->plays()[1].side, 1.0);
    EXPECT_DOUBLE_EQ(pulse->plays()[2].side, -1.0);
    // Strength is 0.22 plus 0.18 times the chord length over 420: 100 px gives about 0.263, and
    // 420 px reaches the cap of 0.4, where 900 px stays too.
    EXPECT_NEAR(pulse->plays()[0].strength, 0.22 + 0.18 * 100.0 / 420.0, 1e-12);
    EXPECT_DOUBLE_EQ(pulse->plays()[1].strength, 0.4);
    EXPECT_DOUBLE_EQ(pulse->plays()[2].strength, 0.4);
    EXPECT_NEAR(pulse->batch().get_instance_transform(0).x.length(), 100.0, 1e-6)
        << "the quad spans the chord";
    EXPECT_NEAR(fx.seconds_to_complete(first), 0.52, 1.0 / 60.0 + 1e-9);
    fx.frames(2);

    int finished = 0;
    pulse->finished.connect([&finished] { ++finished; });
    // Without parameters both ends fall on the same point, so the play completes within the
    // request itself.
    game::VfxHandleRef empty = fx.request(id, {0, 0}, {});
    EXPECT_TRUE(empty->completed) << "nothing to draw between two coinciding points";
    EXPECT_TRUE(empty->result.empty());
    fx.frames(1);
    EXPECT_EQ(finished, 1) << "and the idle node ends on its next frame";
}

TEST(PulseVfx, ANewPlayOnALiveNodeCompletesEveryRunningPulseFirst) {
    test::WorldVfxFixture fx;
    auto* pulse = fx.stage.get_root()->make_child<game::SubstituteRedirectPulseVfx>();
    fx.frames(1);
    int completed = 0;
    eng::Dictionary params;
    params["origin"] = eng::Vector2(0, 0);
    params["target"] = eng::Vector2(80, 0);
    pulse->play_with_completion({}, params, [&completed] { ++completed; });
    pulse->append_play_with_completion({}, params, [&completed] { ++completed; });
    // The append left the first pulse running, so this new play finds two and completes both
    // before starting its own. Their callbacks run during this call, with no frame in between.
    pulse->play_with_completion({}, params, {});
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(pulse->live_play_count(), 1);
}

}  // namespace
