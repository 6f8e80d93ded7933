/*
 * Tests the timing and geometry of the laser sweep, which also serves as the laser ball's beam,
 * and of the teleport rift in its two modes. Effects are requested from the world layer, the
 * playing node is fetched from it, and its state is compared with hand-computed values at chosen
 * times. Completion is measured in whole frames, so those checks allow one frame of slack. Pool
 * behaviour is covered too: the sweep is refused when its nodes are busy, while the rift gets an
 * extra one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/fx/world/effects/items/neutron_star_laser_sweep_vfx.h"
#include "game/fx/world/effects/items/teleport_rift_vfx.h"
#include "game/items/peg_actor.h"
#include "tests/support/world_vfx_fixture.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr double FRAME = 1.0 / 60.0;

/// A peg node of the board's peg container, as the sweep sees it.
class SweptPeg : public eng::Node, public game::PegActor {
public:
    bool disabled = false;
    std::shared_ptr<game::PegItem> peg_item() const override { return nullptr; }
    int64_t slot_index() const override { return 0; }
    eng::Vector2 get_global_position() const override { return eng::Node::get_global_position(); }
    bool is_board_empty_slot() const override { return false; }
    bool is_disabled() const override { return disabled; }
};

// Angles are in radians and times in seconds. Leaving out the board means no pegs can be slashed;
// a test that needs them adds that key itself.
eng::Dictionary sweep(double start, double end, double delay, double duration) {
    return eng::Dictionary{{"origin", eng::Vector2(360, 640)},
                           {"depth", 300.0},
                           {"laser_width", 28.0},
                           {"start_angle", start},
                           {"end_angle", end},
                           {"sweep_start_delay", delay},
                           {"sweep_duration", duration}};
}

TEST(NeutronStarLaserSweepVfx, EndsAtDelayPlusDurationPlusFadeAndIsRefusedOnlyWhenEveryNodeIsBusy) {
    test::WorldVfxFixture fx;
    // The sweep makes no node at run time, so its nodes must exist before the first request.
    fx.layer().prewarm_terminal_space_vfx();
    fx.frames(8);
    const char* id = game::WorldVfxLayer::VFX_NEUTRON_STAR_LASER_SWEEP;
    struct Case {
        double delay, duration;
    };
    // The expected end is delay + duration + 0.15 s of fade: 0.15 + 0.5 + 0.15 = 0.8 s for the
    // first case and 0.45 s for the other two. Each case finishes before the next starts, so the
    // nodes are idle again for the busy check below.
    for (const Case c : {Case{0.15, 0.5}, Case{0.0, 0.3}, Case{0.14, 0.16}}) {
        game::VfxHandleRef handle =
            fx.request(id, {360, 640}, sweep(-0.75 * PI, -0.25 * PI, c.delay, c.duration));
        EXPECT_NEAR(fx.seconds_to_complete(handle), c.delay + c.duration + 0.15, FRAME + 1e-9);
        EXPECT_TRUE(handle->result.empty());
    }
    std::vector<game::VfxHandleRef> running;
    for (int i = 0; i < 4; ++i) {
        running.push_back(fx.request(id, {360, 640}, sweep(0.0, 1.0, 0.15, 0.5)));
    }
    game::VfxHandleRef fifth = fx.request(id, {360, 640}, sweep(0.0, 1.0, 0.15, 0.5));
    EXPECT_EQ(test::WorldVfxFixture::reason(fifth), "no_available_node")
        << "four nodes, none made at run time";
    // The refused request must not take a node from a running sweep.
    for (const auto& handle : running) {
        EXPECT_FALSE(handle->completed);
    }
}

TEST(NeutronStarLaserSweepVfx, GrowsThenTurnsTheShorterWayAndSlashesEachPegOnItsPathOnce) {
    test::WorldVfxFixture fx;
    fx.layer().prewarm_terminal_space_vfx();
    fx.frames(8);
    auto* pegs = fx.stage.get_root()->make_child<eng::Node>("Pegs");
    const eng::Vector2 origin(360, 640);
    // Places a peg by polar coordinates around the beam's origin. With y pointing down, -PI / 2 is
    // straight up, in the middle of the swept arc.
    const auto place = [&](double angle, double distance, bool disabled) {
        auto* peg = pegs->make_child<SweptPeg>();
        peg->disabled = disabled;
        peg->set_position(origin + eng::Vector2::from_angle(angle) * distance);
        return peg;
    };
    place(-PI / 2.0, 200.0, false);  // on the arc
    place(-PI / 2.0, 300.0, false);  // exactly at the depth
    place(-PI / 2.0, 301.0, false);  // beyond it
    place(-PI / 2.0, 150.0, true);   // disabled
    place(PI / 2.0, 200.0, false);   // behind the origin
    // From just below +pi to just above -pi: the short way crosses the seam, through straight left.
    eng::Dictionary params = sweep(-0.75 * PI, -0.25 * PI, 0.15, 0.5);
    // The board travels as a node id, and the pegs to be slashed are its children.
    params["board"] = pegs->id();
    game::VfxHandleRef handle = fx.request(game::WorldVfxLayer::VFX_NEUTRON_STAR_LASER_SWEEP, origin, params);
    auto* beam =
        fx.node_of<game::NeutronStarLaserSweepVfx>(game::WorldVfxLayer::VFX_NEUTRON_STAR_LASER_SWEEP);
    ASSERT_NE(beam, nullptr);
    EXPECT_DOUBLE_EQ(beam->lifetime(), 0.8);
    EXPECT_EQ(beam->spark_count(), 12u) << "the start sparks";
    // The beam grows over the 0.15 s delay to its depth of 300, so 0.075 s gives 150.
    EXPECT_NEAR(beam->length_at(0.075), 150.0, 1e-9) << "half grown at half the delay";
    // Turning starts at 0.15 s and takes 0.5 s, so 0.4 s is halfway: midway between -0.75 PI and
    // -0.25 PI is -0.5 PI.
    EXPECT_NEAR(beam->angle_at(0.4), -0.5 * PI, 1e-9);
    // At 0.7 s the turn, over at 0.65 s, has given way to the fade, and the angle stays at its end
    // value.
    EXPECT_NEAR(beam->angle_at(0.7), -0.25 * PI, 1e-9);
    fx.seconds_to_complete(handle);
    EXPECT_EQ(beam->slashed_count(), 2u) << "the arc's peg and the one at the depth, each once";

    // Going from 0.9 PI to -0.9 PI by plain interpolation would turn 1.8 PI and pass through 0,
    // straight right. The shorter way is 0.2 PI across the seam.
    eng::Dictionary seam = sweep(0.9 * PI, -0.9 * PI, 0.1, 0.2);
    EXPECT_TRUE(fx.request(game::WorldVfxLayer::VFX_NEUTRON_STAR_LASER_SWEEP, origin, seam));
    auto* seam_beam =
        fx.node_of<game::NeutronStarLaserSweepVfx>(game::WorldVfxLayer::VFX_NEUTRON_STAR_LASER_SWEEP);
    ASSERT_NE(seam_beam, nullptr);
    // The time 0.2 s is the 0.1 s delay plus half the duration. +PI and -PI are the same
    // direction, so the sign is ignored.
    EXPECT_NEAR(std::abs(seam_beam->angle_at(0.2)), PI, 1e-9) << "halfway is straight left";
}

TEST(NeutronStarLaserSweepVfx, LaserBallBeamHoldsItsLineWithoutABoard) {
    test::WorldVfxFixture fx;
    fx.layer().prewarm_vfx(game::WorldVfxLayer::VFX_LASER_BALL_BEAM);
    fx.frames(4);
    game::VfxHandleRef handle =
        fx.request(game::WorldVfxLayer::VFX_LASER_BALL_BEAM, {100, 800}, sweep(-1.0, -1.0, 0.14, 0.16));
    auto* beam = fx.node_of<game::NeutronStarLaserSweepVfx>(game::WorldVfxLayer::VFX_LASER_BALL_BEAM);
    ASSERT_NE(beam, nullptr);
    // 18 frames are 0.3 s, which is the delay plus the duration (0.14 + 0.16). The angle is thus
    // read at the end of the turning phase, and 0.15 s of fade remains.
    fx.frames(18);
    EXPECT_DOUBLE_EQ(beam->angle_at(beam->elapsed()), -1.0);
    EXPECT_EQ(beam->slashed_count(), 0u);
    EXPECT_NEAR(fx.seconds_to_complete(handle) + 18 * FRAME, 0.45, FRAME + 1e-9);
}

TEST(TeleportRiftVfx, SuckInEndsWithItsLaserAndSpitOutAfterItsFadeOnNodesOfTheirOwn) {
    test::WorldVfxFixture fx;
    const char* id = game::WorldVfxLayer::VFX_TELEPORT_RIFT;
    const eng::Vector2 ball(300, 900);
    game::VfxHandleRef suck =
        fx.request(id, ball, {{"mode", "suck_in"}, {"target_pos", eng::Vector2(300, 120)}});
    auto* rift = fx.node_of<game::TeleportRiftVfx>(id);
    ASSERT_NE(rift, nullptr);
    EXPECT_TRUE(rift->suck_in());
    EXPECT_TRUE(rift->has_target());
    // The node stands at the ball, so the target becomes an offset: (300, 120) - (300, 900) = (0,
    // -780).
    EXPECT_EQ(rift->target(), eng::Vector2(0, -780)) << "relative to the node at the ball";
    EXPECT_GE(rift->debris_count(), 16u);
    EXPECT_LE(rift->debris_count(), 24u);
    // The laser is still dark at 0.1 s, at full strength at 0.27 s and gone at 0.52 s, the moment
    // the suck-in completes.
    EXPECT_DOUBLE_EQ(rift->laser_alpha(0.1), 0.0);
    EXPECT_DOUBLE_EQ(rift->laser_alpha(0.27), 1.0);
    EXPECT_DOUBLE_EQ(rift->laser_alpha(0.52), 0.0);
    // Two balls teleporting at once: the second play takes another node.
    game::VfxHandleRef other = fx.request(id, {500, 900}, {});
    game::VfxHandleRef third = fx.request(id, {600, 900}, {{"mode", "spit_out"}});
    EXPECT_FALSE(other->completed);
    EXPECT_FALSE(third->completed) << "made at run time when both prewarmed nodes are busy";
    EXPECT_NEAR(fx.seconds_to_complete(suck), 0.52, FRAME + 1e-9);
    EXPECT_TRUE(suck->result.empty());
    // A request without a mode is a suck-in; begun in the same frame as the first, it ends
    // together with it.
    EXPECT_TRUE(other->completed);
    EXPECT_TRUE(third->completed) << "the spit-out ends at 0.35 s, before the suck-in's 0.52 s";

    game::VfxHandleRef spit = fx.request(id, {300, 120}, {{"mode", "spit_out"}});
    EXPECT_NEAR(fx.seconds_to_complete(spit), 0.35, FRAME + 1e-9)
        << "its timer, inside the ball's 1.1 s wait";
}

TEST(TeleportRiftVfx, SuckInWithoutTargetIsDebrisOnlyAndAReplayDropsTheOldPlay) {
    test::WorldVfxFixture fx;
    const char* id = game::WorldVfxLayer::VFX_TELEPORT_RIFT;
    // The target equals the node's own position, so the offset is zero and counts as having no
    // target.
    game::VfxHandleRef first = fx.request(id, {200, 200}, {{"target_pos", eng::Vector2(200, 200)}});
    auto* rift = fx.node_of<game::TeleportRiftVfx>(id);
    ASSERT_NE(rift, nullptr);
    EXPECT_FALSE(rift->has_target());
    fx.frames(24);
    EXPECT_EQ(rift->beam_particle_count(), 0u);
    EXPECT_DOUBLE_EQ(rift->halo_alpha(0.1), 0.0);
    const int token = rift->play_token();
    // Played on the node itself, because another request through the layer would take a different
    // node while this one is busy.
    rift->play({{"mode", "spit_out"}});
    EXPECT_EQ(rift->play_token(), token + 1);
    EXPECT_FALSE(rift->suck_in()) << "any mode other than suck_in is the spit-out";
    EXPECT_DOUBLE_EQ(rift->halo_alpha(0.05), 1.0);
    EXPECT_DOUBLE_EQ(rift->halo_scale(0.25), 1.0);
    // 24 + 20 frames are about 0.73 s after the first play, past its 0.52 s end, but only 0.33 s
    // into the spit-out, short of its 0.35 s. Nothing may have completed the first handle by then.
    fx.frames(20);
    EXPECT_FALSE(first->completed) << "the suck-in's end at 0.52 s no longer counts";
    rift->play({});
    EXPECT_TRUE(rift->suck_in()) << "a missing mode is the suck-in, whatever the last play was";
}

}  // namespace
