/*
 * Tests the peg hit effects one by one on a bare stage, then the texture pop through its factory.
 * A small config dictionary goes into play_hit, the stage is stepped at 60 frames per second, and
 * the finished signal or the effect's counters are read. The fixture points the content path at
 * the source tree and undoes global settings after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/scene/stage.h"
#include "game/fx/world/effects/peg_hits/black_hole_vfx.h"
#include "game/fx/world/effects/peg_hits/ocean_star_hit_vfx.h"
#include "game/fx/world/effects/peg_hits/peg_mineral_chip_burst.h"
#include "game/fx/world/effects/peg_hits/peg_space_ripple_vfx.h"
#include "game/fx/world/effects/peg_hits/peg_star_particle_vfx.h"
#include "game/fx/world/effects/peg_hits/peg_texture_pop_vfx.h"
#include "game/fx/world/effects/peg_hits/peg_vortex_vfx.h"
#include "game/fx/world/effects/register_world_vfx_scenes.h"
#include "game/fx/world/framework/peg_vfx_factory.h"
#include "tests/support/front_door_fake_vfx.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Builds a config from a short list of pairs. Naming a key twice keeps the later value, and fields
// left out fall to the defaults of the effect.
eng::Dictionary config(std::initializer_list<std::pair<const char*, eng::Variant>> fields) {
    eng::Dictionary made;
    for (const auto& [key, value] : fields) {
        made[key] = value;
    }
    return made;
}

/// Frames until the effect emits `finished`, each FRAME long; -1 when it has not after 300.
int frames_to_finish(eng::Stage& stage, game::PegVfxEffect& effect) {
    // The listener is connected before the first step, so an effect that ends on that very frame
    // gives 1. The effect has to be playing already, and the limit of 300 frames equals 5 s.
    bool done = false;
    effect.finished.connect([&done] { done = true; });
    for (int frame = 1; frame <= 300; ++frame) {
        stage.process_frame(FRAME);
        if (done) {
            return frame;
        }
    }
    return -1;
}

// The members are public because the play functions in the timing table reach them through a
// reference to this base class, which protected access would not allow from a derived test.
class PegHitVfxTest : public ::testing::Test {
public:
    void SetUp() override { eng::Paths::set_content_dir(BRIMWOLD_SOURCE_DIR "/content"); }
    void TearDown() override {
        // Overrides and the content path are global. Without this step the capacity of one set by
        // the merging test would leak into later tests in the same process.
        eng::ProjectSettings::clear_overrides();
        eng::Paths::reset();
    }
    template <class Effect>
    Effect* make() {
        auto* effect = stage.get_root()->make_child<Effect>();
        // Set before any play, since tests go on reading the effect after it has finished.
        effect->recycle_on_finish = true;
        return effect;
    }
    eng::Stage stage;
};

TEST_F(PegHitVfxTest, EachMemberEndsAtTheTimeItsLookGives) {
    // Each case makes and starts its own effect, because the classes share only their base type
    // while the table needs one common signature. The seconds are the expected end.
    struct Case {
        const char* name;
        std::function<game::PegVfxEffect*(PegHitVfxTest&)> play;
        double seconds;
    };
    const Case cases[] = {
        {"chips end at their lifetime",
         [](PegHitVfxTest& t) {
             auto* e = t.make<game::PegMineralChipBurst>();
             e->play_hit({0, 1}, 300, config({{"lifetime", 0.3}}));
             return e;
         },
         0.3},
        {"built-in ripple: 0.58 + 0.1 x 3",
         [](PegHitVfxTest& t) {
             auto* e = t.make<game::PegSpaceRippleVfx>();
             e->play_hit({0, 1}, 300,
                         config({{"lifetime", 0.58}, {"piece_count", int64_t{4}}, {"ring_stagger", 0.1}}));
             return e;
         },
         0.88},
        {"one ring lasts exactly its lifetime",
         [](PegHitVfxTest& t) {
             auto* e = t.make<game::PegSpaceRippleVfx>();
             e->play_hit({0, 1}, 300, config({{"lifetime", 0.5}, {"piece_count", int64_t{1}}}));
             return e;
         },
         0.5},
        {"stars end 0.1 s after their lifetime",
         [](PegHitVfxTest& t) {
             auto* e = t.make<game::PegStarParticleVfx>();
             e->play_hit({}, 300, config({{"lifetime", 0.4}}));
             return e;
         },
         0.5},
        {"vortex",
         [](PegHitVfxTest& t) {
             auto* e = t.make<game::PegVortexVfx>();
             e->play_hit({}, 0, config({{"lifetime", 0.6}}));
             return e;
         },
         0.6},
        {"black hole with its default config",
         [](PegHitVfxTest& t) {
             auto* e = t.make<game::BlackHoleVfx>();
             e->play_hit({}, 0, {});
             return e;
         },
         0.62},
        {"ocean star always 0.65 s",
         [](PegHitVfxTest& t) {
             auto* e = t.make<game::OceanStarHitVfx>();
             // A lifetime of 3.0 is passed on purpose: the ocean star ignores it and ends at its
             // fixed time.
             e->play_hit({0, 1}, 900, config({{"lifetime", 3.0}}));
             return e;
         },
         0.65},
        {"texture pop lives its hit's lifetime",
         [](PegHitVfxTest& t) {
             auto* e = t.make<game::PegTexturePopVfx>();
             e->play_hit({0, 1}, 300, config({{"lifetime", 0.25}}));
             return e;
         },
         0.25},
    };
    for (const Case& c : cases) {
        game::PegVfxEffect* effect = c.play(*this);
        const int frames = frames_to_finish(stage, *effect);
        // The time may be off by one frame because ends fall on frame boundaries. An effect that
        // never finishes gives -1 frame, about -0.017 s, which is far from every expected value
        // and fails here.
        EXPECT_NEAR(frames * FRAME, c.seconds, FRAME + 1e-9) << c.name;
        EXPECT_FALSE(effect->is_update_enabled()) << c.name << ": processing is off once finished";
    }
}

TEST_F(PegHitVfxTest, ChipsWithZeroLifetimeDrawNothingAndEndOnTheFirstFrame) {
    auto* chips = make<game::PegMineralChipBurst>();
    // Eight pieces are requested, so an empty draw list comes from the zero lifetime and not from
    // a lack of chips. The draw happens before any frame is stepped, when the effect has not yet
    // ended.
    chips->play_hit({0, 1}, 300, config({{"lifetime", 0.0}, {"piece_count", int64_t{8}}}));
    eng::DrawList list;
    chips->draw(list);
    EXPECT_EQ(list.command_count(), 0u);
    EXPECT_EQ(frames_to_finish(stage, *chips), 1);
}

TEST_F(PegHitVfxTest, DirectionAndBallSpeedShapeTheBurst) {
    auto* chips = make<game::PegMineralChipBurst>();
    // A zero direction cannot be normalised into a heading, so the burst falls back to straight
    // up: 10 x (0, -1) gives the start (0, -10). Since y grows downwards, the velocity bound lets
    // a chip drift down by 12 at the very most.
    chips->play_hit({}, 0, config({{"spawn_radius", 10.0}, {"piece_count", int64_t{6}}}));
    for (const auto& chip : chips->chips()) {
        EXPECT_NEAR(chip.position.x, 0.0, 1e-9) << "no direction: chips start along (0, -1)";
        EXPECT_NEAR(chip.position.y, -10.0, 1e-9);
        EXPECT_LT(chip.velocity.y, 12.0 + 1e-9) << "and fly up, away from the ball";
    }
    // A ball at rest still gives a weight of 0.75, so a slow hit never makes an empty burst.
    EXPECT_DOUBLE_EQ(game::PegMineralChipBurst::impact_weight(0.0), 0.75);
    EXPECT_DOUBLE_EQ(game::PegMineralChipBurst::impact_weight(1000.0), 1.25);
    EXPECT_DOUBLE_EQ(game::OceanStarHitVfx::speed_factor(0.0), 0.75);
    EXPECT_DOUBLE_EQ(game::OceanStarHitVfx::speed_factor(1000.0), 1.4);

    auto* ocean = make<game::OceanStarHitVfx>();
    ocean->play_hit({}, 500, {});
    EXPECT_EQ(ocean->stars().size(), 15u);
}

TEST_F(PegHitVfxTest, TexturePopMergesHitsAndDropsThoseBeyondItsCapacity) {
    // The override is set before the node is made, so it is in force whenever the effect reads it.
    // With one slot, the second hit below is counted as simplified and gets no sprite of its own.
    eng::ProjectSettings::set_override(game::PegTexturePopVfx::CAPACITY_SETTING, int64_t{1});
    auto* pop = make<game::PegTexturePopVfx>();
    const eng::Dictionary look = config({{"lifetime", 0.2}});
    pop->play_hit({0, 1}, 300, look);
    pop->append_play_hit({40, 40}, {1, 0}, 300, look);
    EXPECT_EQ(pop->live_hit_count(), 1);
    EXPECT_EQ(pop->debug_metrics().get("simplified_visual_count").as_int(), 1);
    EXPECT_EQ(pop->glow_batch().visible_count(), 1);
    // Thirteen frames are 0.217 s, just past the 0.2 s lifetime, so the slot is free again.
    for (int i = 0; i < 13; ++i) {
        stage.process_frame(FRAME);
    }
    EXPECT_EQ(pop->live_hit_count(), 0);
    EXPECT_EQ(pop->glow_batch().visible_count(), 0);
    pop->append_play_hit({40, 40}, {1, 0}, 300, look);
    EXPECT_EQ(pop->live_hit_count(), 1) << "the freed slot draws the next hit";
    // The counter adds up over time: the first hit and the one after the slot was freed make 2,
    // while the hit beyond the capacity is not included.
    EXPECT_EQ(pop->debug_metrics().get("full_visual_count").as_int(), 2);
}

TEST_F(PegHitVfxTest, APegOfAnotherLookRestylesTheRunningPop) {
    auto* pop = make<game::PegTexturePopVfx>();
    const eng::Dictionary gold =
        config({{"effect_texture", "fx/peg_hit/star_pop"}, {"primary_color", eng::Color(1, 0.8f, 0, 1)}});
    const eng::Dictionary blue = config({{"effect_texture", "addons/ombrel_particle_pack/star_09"},
                                         {"primary_color", eng::Color(0, 0.4f, 1, 1)}});
    pop->play_hit({0, 1}, 300, gold);
    // Kept as a separate handle, so the comparison after the append is between the old texture and
    // the new one.
    const eng::TextureRef first = pop->texture();
    pop->append_play_hit({10, 10}, {0, 1}, 300, blue);
    EXPECT_NE(pop->texture(), first);
    EXPECT_EQ(pop->live_hit_count(), 2) << "both pops keep flying, now in the second look";
}

TEST_F(PegHitVfxTest, FactoryPrewarmsOneTexturePopNodeAndSendsItEveryHit) {
    // The factory creates effects by scene path, so the scenes must be registered on the stage
    // before anything is prewarmed or played.
    game::register_world_vfx_scenes(stage.scenes());
    auto* factory = stage.get_root()->make_child<game::PegVfxFactory>();
    auto look =
        std::make_shared<eng::Dictionary>(config({{"vfx_scene", game::PegTexturePopVfx::SCENE_PATH}}));
    // Four nodes are asked for, but one is made, because a texture pop merges further hits into
    // its running node. The six frames give the prewarm time to work.
    factory->prewarm_config(look, 4);
    test::front_door_frame(stage, 6);
    EXPECT_EQ(factory->find_pool(game::PegTexturePopVfx::SCENE_PATH)->pooled_nodes.size(), 1u);
    for (int i = 0; i < 5; ++i) {
        // All five hits arrive within one frame, land on the one active node and are counted
        // there, both by the effect and in the nested metrics under its scene path.
        factory->play_hit_vfx(look, eng::Vector2(50.0 * i, 100.0), eng::Vector2(0.0, 1.0), 400.0);
    }
    const auto* pool = factory->find_pool(game::PegTexturePopVfx::SCENE_PATH);
    ASSERT_EQ(pool->active_nodes.size(), 1u);
    EXPECT_EQ(eng::object_cast<game::PegTexturePopVfx>(pool->active_nodes.front())->live_hit_count(), 5);
    const eng::Dictionary metrics = factory->debug_metrics();
    EXPECT_EQ(metrics.get("entries")
                  .as_dictionary()
                  .get(game::PegTexturePopVfx::SCENE_PATH)
                  .as_dictionary()
                  .get("effect_metrics")
                  .as_dictionary()
                  .get("active_play_count")
                  .as_int(),
              5);
}

}  // namespace
