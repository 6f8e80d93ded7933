// Offscreen frames of the board effects mid-flight, checked by eye: PNGs in
// <temp>/brimwold_render_tests/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/json.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "game/fx/world/effects/ambient_pegs/ambient_black_hole_vfx.h"
#include "game/fx/world/effects/ambient_pegs/ambient_neutron_star_vfx.h"
#include "game/fx/world/effects/ambient_pegs/ambient_ocean_star_vfx.h"
#include "game/fx/world/effects/ambient_pegs/ambient_portal_vfx.h"
#include "game/fx/world/effects/items/coil_counter_lightning_vfx.h"
#include "game/fx/world/effects/items/crystal_conversion_vfx.h"
#include "game/fx/world/effects/items/echo_refire_shader_vfx.h"
#include "game/fx/world/effects/items/echo_refire_vfx.h"
#include "game/fx/world/effects/items/imperishable_shield_vfx.h"
#include "game/fx/world/effects/items/relay_lightning_batch_vfx.h"
#include "game/fx/world/effects/items/relay_lightning_shader_vfx.h"
#include "game/fx/world/effects/items/solar_flare_beam_vfx.h"
#include "game/fx/world/effects/items/substitute_redirect_pulse_vfx.h"
#include "game/fx/world/effects/peg_hits/black_hole_vfx.h"
#include "game/fx/world/effects/peg_hits/ocean_star_hit_vfx.h"
#include "game/fx/world/effects/peg_hits/peg_mineral_chip_burst.h"
#include "game/fx/world/effects/peg_hits/peg_shard_destroy_vfx.h"
#include "game/fx/world/effects/peg_hits/peg_space_ripple_vfx.h"
#include "game/fx/world/effects/peg_hits/peg_star_particle_vfx.h"
#include "game/fx/world/effects/peg_hits/peg_texture_pop_vfx.h"
#include "game/fx/world/effects/peg_hits/peg_vortex_vfx.h"
#include "game/items/peg_item.h"
#include "tests/support/front_door_screen_shot.h"
#include "tests/support/log_capture.h"

namespace {

// Plays board effects on an offscreen stage, stops them mid-flight and probes the frame for light
// where they should be. The tests share one path: open a log capture, place the effects, run a
// frame, start them with a dictionary of parameters, run a fixed number of frames, save a PNG,
// then check. The ambient effects differ in that they are fed by hand on every frame. The checks
// show that shader programs raised no message and that something bright is there; how it looks is
// left to the PNG. Probe points follow from the placements and frame counts, so a change to either
// means working them out again.
class WorldEffectsRenderTest : public test::FrontDoorScreenShotTest {
protected:
    void TearDown() override {
        // Overrides are dropped before the base class tears down, and also after a failed
        // assertion, so that a setting changed for one test cannot reach the next one in the same
        // process.
        eng::ProjectSettings::clear_overrides();
        test::FrontDoorScreenShotTest::TearDown();
    }

    /// Whether any pixel within `radius` of (x, y) is brighter than `floor` in some channel.
    bool lit_near(int x, int y, int radius, int floor = 40) const {
        // The area is a square, sampled at every second pixel: radius 12 gives 13 by 13 samples,
        // so a lone lit pixel can be missed. Clamping repeats edge pixels when the square passes
        // the frame's border, which keeps every read inside it.
        for (int dy = -radius; dy <= radius; dy += 2) {
            for (int dx = -radius; dx <= radius; dx += 2) {
                const uint32_t p = pixel(std::clamp(x + dx, 0, WIDTH - 1), std::clamp(y + dy, 0, HEIGHT - 1));
                // The pixel is packed with red in the top byte and alpha in the lowest. Alpha is
                // left out, since an opaque black pixel would otherwise count as lit. The
                // comparison is strict: a channel at exactly `floor` is still dark.
                if (int((p >> 24) & 0xff) > floor || int((p >> 16) & 0xff) > floor ||
                    int((p >> 8) & 0xff) > floor) {
                    return true;
                }
            }
        }
        return false;
    }

    static eng::Dictionary shipped(const std::string& name) {
        // Reading the shipped tuning, not values made up here, means that an edit to those JSON
        // files can move or dim an effect enough to change these tests' results.
        return eng::Json::read_file(eng::Paths::content_path("fx/peg_hit/" + name + ".json"));
    }

    template <class Effect>
    Effect* place(eng::Vector2 at) {
        auto* effect = stage().get_root()->make_child<Effect>();
        // Decided at compile time for each effect type: where the type has no such member the
        // branch is discarded, so one helper serves both kinds of effect.
        if constexpr (requires { effect->recycle_on_finish; }) {
            effect->recycle_on_finish = true;
        }
        effect->set_position(at);
        return effect;
    }
};

TEST_F(WorldEffectsRenderTest, PegHitEffectsMidFlight) {
    // Opened before any effect is placed, so that a shader message logged during creation or the
    // first frame is caught too.
    test::ScopedLogCapture log;
    // Three columns 220 pixels apart and rows 320 apart. The widest probe below has radius 70, so
    // no probe square reaches into a neighbour's.
    auto* chips = place<game::PegMineralChipBurst>({140, 240});
    auto* ripple = place<game::PegSpaceRippleVfx>({360, 240});
    auto* stars = place<game::PegStarParticleVfx>({580, 240});
    auto* pop = place<game::PegTexturePopVfx>({140, 560});
    auto* vortex = place<game::PegVortexVfx>({360, 560});
    auto* hole = place<game::BlackHoleVfx>({580, 560});
    auto* ocean = place<game::OceanStarHitVfx>({140, 880});
    auto* shards = place<game::PegShardDestroyVfx>({360, 880});
    run_frames(1);
    chips->play_hit({0, 1}, 600, shipped("mineral_chip_burst"));
    ripple->play_hit({0, 1}, 600, shipped("space_ripple"));
    stars->play_hit({0, 1}, 600, shipped("star_particles"));
    pop->play_hit({0, 1}, 600, shipped("star_pop"));
    pop->append_play_hit({200, 620}, {1, 0}, 600, shipped("star_pop"));
    vortex->play_hit({}, 0, shipped("black_hole_vortex"));
    // The black hole and the shards get empty dictionaries, so they are drawn without any tuning
    // from the shipped files.
    hole->play_hit({}, 0, {});
    ocean->play_hit({0, 1}, 600, shipped("ocean_star"));
    eng::Dictionary shard_look;
    shards->play_destroy({360, 880}, {460, 760}, shard_look);
    run_frames(7);
    capture("world_peg_hit_effects");
    EXPECT_FALSE(log.contains("GlBackend: shader")) << "the pop and vortex programs build";
    // The hit direction is (0, 1), which points down the screen. The probe is therefore centred 22
    // pixels below the peg and covers y 238 to 286.
    EXPECT_TRUE(lit_near(140, 262, 24)) << "chips fly out on the far side of the first peg";
    EXPECT_TRUE(lit_near(360, 240, 60)) << "the ripple's rings";
    EXPECT_TRUE(lit_near(580, 240, 60)) << "the stars";
    EXPECT_TRUE(lit_near(140, 560, 30)) << "the pop";
    EXPECT_TRUE(lit_near(360, 560, 50)) << "the vortex";
    EXPECT_TRUE(lit_near(580, 560, 50)) << "the black hole";
    EXPECT_TRUE(lit_near(140, 860, 70)) << "the ocean stars";
    EXPECT_TRUE(lit_near(360, 880, 60)) << "the shards";
}

TEST_F(WorldEffectsRenderTest, LightningBoltsOfBothKindsAndBothRelayBackends) {
    test::ScopedLogCapture log;
    auto* coil = place<game::CoilCounterLightningVfx>({0, 0});
    auto* legacy = place<game::RelayLightningBatchVfx>({0, 0});
    auto* shader = place<game::RelayLightningShaderVfx>({0, 0});
    run_frames(1);
    // Builds a fresh dictionary on each call, so no bolt shares its end points with another.
    auto bolt = [](eng::Vector2 from, eng::Vector2 to) {
        eng::Dictionary params;
        params["origin"] = from;
        params["target"] = to;
        return params;
    };
    coil->play(bolt({120, 200}, {600, 260}));
    legacy->play(bolt({360, 420}, {140, 620}));
    legacy->append_play({}, bolt({360, 420}, {580, 640}));
    shader->play(bolt({360, 820}, {140, 1020}));
    shader->append_play({360, 820}, bolt({360, 820}, {580, 1040}));
    run_frames(5);
    capture("world_lightning_bolts");
    EXPECT_FALSE(log.contains("GlBackend: shader")) << "the relay program builds";
    // The probes sit at the bolts' midpoints: (120, 200) to (600, 260) gives (360, 230), and (360,
    // 420) to (140, 620) gives (250, 520). Radius 20 leaves room for a bolt that strays from the
    // straight line.
    EXPECT_TRUE(lit_near(360, 230, 20)) << "the coil bolt's middle";
    EXPECT_TRUE(lit_near(250, 520, 20)) << "a legacy relay bolt";
    EXPECT_TRUE(lit_near(250, 920, 20)) << "a shader relay bolt";
    EXPECT_TRUE(lit_near(470, 930, 20)) << "the other shader relay bolt";
}

TEST_F(WorldEffectsRenderTest, ShieldFlashesAndRedirectPulses) {
    test::ScopedLogCapture log;
    auto* shield = place<game::ImperishableShieldVfx>({200, 300});
    auto* pulse = place<game::SubstituteRedirectPulseVfx>({0, 0});
    run_frames(1);
    eng::Dictionary knock;
    knock["scale"] = 0.7;
    eng::Dictionary spent;
    spent["prevent_destroy"] = true;
    shield->play(knock);
    shield->append_play({480, 300}, spent);
    eng::Dictionary chord;
    chord["origin"] = eng::Vector2(140, 800);
    chord["target"] = eng::Vector2(580, 800);
    pulse->play(chord);
    chord["origin"] = eng::Vector2(140, 1000);
    chord["target"] = eng::Vector2(400, 1000);
    pulse->append_play({}, chord);
    run_frames(14);
    capture("world_shield_and_pulse");
    EXPECT_FALSE(log.contains("GlBackend: shader")) << "the shield and pulse programs build";
    // Both flashes are probed to the right of their centres, closer in for the one played at scale
    // 0.7.
    EXPECT_TRUE(lit_near(200 + 11, 300, 12)) << "the knock's small flash";
    EXPECT_TRUE(lit_near(480 + 20, 300, 12)) << "the spent charge's flash";
    // The pulse runs from x 140 to 580. The probe covers x 190 to 270, about 11 to 30 percent of
    // the way, so a different frame count may find the pulse elsewhere.
    EXPECT_TRUE(lit_near(230, 800, 40)) << "the long pulse on its way";
}

TEST_F(WorldEffectsRenderTest, EchoRefireStarsOfBothBackendsMidFlight) {
    test::ScopedLogCapture log;
    auto* legacy = place<game::EchoRefireVfx>({0, 0});
    auto* shader = place<game::EchoRefireShaderVfx>({0, 0});
    run_frames(1);
    eng::Dictionary params;
    params["target_position"] = eng::Vector2(200, 200);
    legacy->play_with_completion({200, 560}, params, {});
    params["target_position"] = eng::Vector2(520, 200);
    shader->play_with_completion({520, 560}, params, {});
    run_frames(12);  // the stars weave on their way up
    capture("world_echo_refire_mid_flight");
    EXPECT_FALSE(log.contains("GlBackend: shader")) << "the echo program builds";
    // The square covers y 230 to 570: it takes in the start at 560 but not the target at 200, so
    // light at the target alone would not pass.
    EXPECT_TRUE(lit_near(200, 400, 170)) << "legacy stars in the air";
    EXPECT_TRUE(lit_near(520, 400, 170)) << "shader stars in the air";
    run_frames(10);
    capture("world_echo_refire_landing");
}

TEST_F(WorldEffectsRenderTest, AmbientPegsGlowAndTurnOnTheBoard) {
    test::ScopedLogCapture log;
    auto item = std::make_shared<game::PegItem>();
    item->times_used = 3;
    // Held as plain nodes because the four types differ. The loop casts each one to the ambient
    // interface and uses the result at once, so anything added here must implement it.
    eng::Node* ambient[4] = {
        place<game::AmbientBlackHoleVfx>({180, 320}), place<game::AmbientNeutronStarVfx>({540, 320}),
        place<game::AmbientOceanStarVfx>({180, 800}), place<game::AmbientPortalVfx>({540, 800})};
    run_frames(1);
    for (int frame = 0; frame < 20; ++frame) {
        for (eng::Node* node : ambient) {
            // The time passed in moves on by a sixtieth of a second per frame, from 0 to 19/60, in
            // step with the single frame run after each round of updates.
            dynamic_cast<game::PegAmbientVfx*>(node)->update_vfx(frame / 60.0, 0.3, item);
        }
        run_frames(1);
    }
    capture("world_ambient_pegs");
    EXPECT_FALSE(log.contains("GlBackend: shader")) << "the black hole and portal programs build";
    EXPECT_TRUE(lit_near(180, 320, 60)) << "the black hole's disk";
    EXPECT_TRUE(lit_near(540, 320, 20)) << "the neutron star's core";
    EXPECT_TRUE(lit_near(180, 800, 20)) << "the ocean star's rays";
    EXPECT_TRUE(lit_near(540, 800, 90)) << "the portal";
}

TEST_F(WorldEffectsRenderTest, SolarFlareBeamAndCrystalConversionMidFlight) {
    test::ScopedLogCapture log;
    auto* sun = place<game::SolarFlareBeamVfx>({0, 0});
    auto* crystal = place<game::CrystalConversionVfx>({360, 950});
    run_frames(1);
    eng::Dictionary beam;
    beam["origin"] = eng::Vector2(420, 520);
    beam["wall_hit"] = eng::Vector2(40, 360);
    // The direction is handed in, not worked out from the wall: it has length 1 and points right
    // and up, so the reflected leg leads away from the crystal's area lower down.
    beam["reflected_direction"] = eng::Vector2(0.8, -0.6);
    sun->play_with_completion({}, beam, {});
    eng::Dictionary ruby;
    ruby["color"] = eng::Color(1.0f, 0.35f, 0.45f, 1.0f);
    crystal->play(ruby);
    run_frames(18);  // the beam has struck the wall and its sparks fly; the stars are on their way in
    capture("world_solar_beam_and_crystal");
    EXPECT_FALSE(log.contains("GlBackend: shader")) << "the beam program builds";
    // Halfway between the origin (420, 520) and the wall hit (40, 360), which is (230, 440).
    EXPECT_TRUE(lit_near(230, 440, 12)) << "the incoming leg";
    EXPECT_TRUE(lit_near(40, 360, 20)) << "the impact flare";
    EXPECT_TRUE(lit_near(360, 950, 160)) << "the converging stars";
}

}  // namespace
