// Offscreen frames of the special and space items' board effects mid-flight, checked by eye:
// PNGs in <temp>/brimwold_render_tests/.
#include <gtest/gtest.h>

#include <numbers>

#include "game/fx/world/effects/items/asteroid_shatter_vfx.h"
#include "game/fx/world/effects/items/axe_absorb_vfx.h"
#include "game/fx/world/effects/items/black_hole_absorb_vfx.h"
#include "game/fx/world/effects/items/black_hole_burst_vfx.h"
#include "game/fx/world/effects/items/bomb_explosion_vfx.h"
#include "game/fx/world/effects/items/neutron_star_laser_sweep_vfx.h"
#include "game/fx/world/effects/items/ocean_star_aura_vfx.h"
#include "game/fx/world/effects/items/supernova_decay_vfx.h"
#include "game/fx/world/effects/items/supernova_full_board_impact_vfx.h"
#include "game/fx/world/effects/items/teleport_rift_vfx.h"
#include "tests/support/front_door_screen_shot.h"

namespace {

constexpr double PI = std::numbers::pi;

// Every test here follows the same order: place the effects, run one frame, call play with a
// dictionary of settings, run a few frames, capture, then count lit pixels. The counts work only
// because whatever the effects leave uncovered is black.
class BoardEffectsRenderTest : public test::FrontDoorScreenShotTest {
protected:
    // Adds the effect to the stage root, so the returned pointer is borrowed from the tree. An
    // effect placed at {0, 0} in these tests gets its spot from an "origin" setting passed to
    // play; the others are placed where they should appear.
    template <class Effect>
    Effect* place(eng::Vector2 at) {
        auto* effect = stage().get_root()->make_child<Effect>();
        effect->recycle_on_finish = true;
        effect->set_position(at);
        return effect;
    }
    /// How many pixels of the box around (x, y) are not black.
    int lit(double x, double y, double half) const {
        // The half size extends both ways from the centre: lit(360, 640, 30) looks at x 330 to 390
        // and y 610 to 670, 3600 pixels at most. The tolerance of 40 keeps almost-black pixels out
        // of the count.
        return frame().count_unlike(eng::Rect(x - half, y - half, 2 * half, 2 * half), eng::Color(0, 0, 0, 1),
                                    40);
    }
};

TEST_F(BoardEffectsRenderTest, LaserSweepAndTeleportRiftMidFlight) {
    auto* sweep = place<game::NeutronStarLaserSweepVfx>({0, 0});
    auto* beam = place<game::NeutronStarLaserSweepVfx>({0, 0});
    auto* suck = place<game::TeleportRiftVfx>({200, 1100});
    auto* spit = place<game::TeleportRiftVfx>({560, 160});
    run_frames(1);
    // With y growing downward, -0.5 PI points straight up, so the sweep turns from upper left to
    // upper right through the top. Its depth of 520 from y 640 reaches y 120, inside the box
    // checked around (360, 130).
    sweep->play({{"origin", eng::Vector2(360, 640)},
                 {"depth", 520.0},
                 {"start_angle", -0.75 * PI},
                 {"end_angle", -0.25 * PI}});
    // Equal start and end angles keep this beam still, pointing right from x 120 to x 600, so
    // (400, 900) lies on it. Delay and duration add up to 0.30 s, just short of the 0.33 s at
    // which the picture is taken.
    beam->play({{"origin", eng::Vector2(120, 900)},
                {"depth", 480.0},
                {"laser_width", 72.0},
                {"start_angle", 0.0},
                {"end_angle", 0.0},
                {"sweep_start_delay", 0.14},
                {"sweep_duration", 0.16}});
    suck->play({{"mode", "suck_in"}, {"target_pos", eng::Vector2(200, 700)}});
    spit->play({{"mode", "spit_out"}});
    run_frames(20);  // 0.33 s: the sweep turns, the beam holds, the rift's laser runs
    capture("board_laser_sweep_and_teleport_rift");
    EXPECT_GT(lit(360, 640, 30), 100) << "the sweep's muzzle";
    EXPECT_GT(lit(360, 130, 80), 20) << "the swept wedge over the top";
    EXPECT_GT(lit(400, 900, 20), 100) << "the laser ball's beam";
    EXPECT_GT(lit(200, 900, 40), 30) << "the rift's laser between ball and arrival";
}

TEST_F(BoardEffectsRenderTest, BombAuraAxeAndAsteroidMidFlight) {
    auto* bomb = place<game::BombExplosionVfx>({180, 240});
    auto* aura = place<game::OceanStarAuraVfx>({540, 700});
    auto* axe = place<game::AxeAbsorbVfx>({180, 760});
    auto* rocks = place<game::AsteroidShatterVfx>({540, 1100});
    // A bare node plays the ball's part. The axe effect is handed its id instead of a pointer, so
    // the node has to be in the tree before play is called.
    auto* ball = stage().get_root()->make_child<eng::Node>("Ball");
    ball->set_position({260, 980});
    run_frames(1);
    bomb->play({});
    eng::Array gems;
    // The gems stand at x 420, 500, 580 and 660, centred on the aura's x of 540. Their row at y
    // 420 and the aura at y 700 have their midpoint at y 560, which is where the star check is
    // centred.
    for (int i = 0; i < 4; ++i) {
        gems.push_back(eng::Dictionary{{"position", eng::Vector2(420.0 + 80 * i, 420.0)},
                                       {"color", eng::Color(0.2f, 1.0f, 0.5f, 1.0f)}});
    }
    aura->play({{"targets", gems}});
    axe->play({{"ball", ball->id()}, {"multiplier", 2.5}, {"rarity", int64_t{3}}});
    rocks->play({{"direction", eng::Vector2(0.3, 1.0)}, {"velocity", 700.0}});
    run_frames(10);
    capture("board_bomb_aura_axe_asteroid");
    EXPECT_GT(lit(180, 240, 80), 1000) << "the blast";
    EXPECT_GT(lit(540, 560, 160), 20) << "stars on their way to the gems";
    EXPECT_GT(lit(180, 760, 110), 30) << "the axe's shards";
    EXPECT_GT(lit(540, 1100, 150), 30) << "the asteroid's shards";
}

TEST_F(BoardEffectsRenderTest, BlackHoleAndSupernovaMidFlight) {
    auto* absorb = place<game::BlackHoleAbsorbVfx>({0, 0});
    auto* burst = place<game::BlackHoleBurstVfx>({0, 0});
    auto* impact = place<game::SupernovaFullBoardImpactVfx>({0, 0});
    auto* decay = place<game::SupernovaDecayVfx>({0, 0});
    run_frames(1);
    // Absorb and burst share one origin, so they are layered in the picture, while the supernova
    // effects have places of their own.
    absorb->play({{"origin", eng::Vector2(200, 260)}, {"ball_position", eng::Vector2(300, 200)}});
    burst->play({{"origin", eng::Vector2(200, 260)}, {"event_horizon_visual_radius_hint", 60.0}});
    impact->play({{"origin", eng::Vector2(360, 900)}});
    run_frames(4);
    // Started four frames after the others, so at the capture the decay is four frames old and the
    // rest are eight, about 0.07 s against 0.13 s.
    decay->play({{"origin", eng::Vector2(560, 260)}});  // swelling while the rest is under way
    run_frames(4);
    capture("board_black_hole_and_supernova");
    EXPECT_GT(lit(200, 260, 120), 50) << "the burst's ripples";
    EXPECT_GT(lit(360, 900, 60), 1000) << "the supernova's blast";
    EXPECT_GT(lit(560, 260, 40), 50) << "the decay's glow";
}

}  // namespace
