/*
 * Tests the batch that draws score sparks from a fixed set of slots. A burst asks for a number of
 * particles by style and intensity, which the frame's budget and the free slots may cut; slots
 * return when a particle's life ends or on clear_all. The tests read the spawn and slot counters,
 * and for glints and hidden slots the batch's instance data itself.
 */
#include "game/fx/screen/score_burst_shader_vfx.h"

#include <gtest/gtest.h>

#include "tests/support/feedback_fixture.h"

namespace {

using game::ScoreBurstShaderVfx;

TEST(ScoreBurstCounts, FollowStyleAndIntensityButNeverGrowPastOne) {
    struct Case {
        const char* style;
        bool gold;
        double intensity;
        int count;
    };
    // The rows fit a full count times 0.6 + 0.4 × intensity, rounded, with the intensity held
    // between 0 and 1. For normal, 0.25 gives 38 × 0.7 = 26.6, so 27, and -1 gives 22.8, so 23.
    // The gold flag outranks the style: "crit" with it set gets gold's 85.
    const Case cases[] = {{"gold", true, 1.0, 85},  {"crit", false, 1.0, 57},   {"normal", false, 1.0, 38},
                          {"gold", true, 0.25, 60}, {"crit", false, 0.25, 40},  {"base", false, 0.25, 27},
                          {"crit", true, 2.0, 85},  {"normal", false, -1.0, 23}};
    for (const Case& c : cases) {
        EXPECT_EQ(ScoreBurstShaderVfx::requested_count(c.style, c.intensity, c.gold), c.count)
            << c.style << " " << c.intensity;
    }
    EXPECT_EQ(ScoreBurstShaderVfx::glint_count(85), 4);
    EXPECT_EQ(ScoreBurstShaderVfx::glint_count(12), 2);
}

class ScoreBurstShaderVfxTest : public ::testing::Test {
protected:
    ScoreBurstShaderVfx* make() { return fixture.stage.get_root()->make_child<ScoreBurstShaderVfx>(); }
    test::FeedbackFixture fixture;
};

TEST_F(ScoreBurstShaderVfxTest, BudgetSimplifiesLateBurstsOfAFrame) {
    ScoreBurstShaderVfx* vfx = make();
    EXPECT_EQ(vfx->particle_capacity(), 8192);
    // 32 bursts of 38 take 1216 of 8192 slots, so the drop to 12 comes from the frame's budget and
    // not from a lack of room.
    for (int i = 0; i < 32; ++i) {
        vfx->emit_burst({100, 100}, "normal", 1.0, false, {8, 5}, {0, 1});
        ASSERT_EQ(vfx->last_spawn_count(), 38);
    }
    vfx->emit_burst({100, 100}, "crit", 1.0, false, {8, 5}, {0, 1});
    EXPECT_EQ(vfx->last_spawn_count(), 12) << "the 33rd burst of a frame";
    fixture.frames(1);
    vfx->emit_burst({100, 100}, "crit", 1.0, false, {8, 5}, {0, 1});
    EXPECT_EQ(vfx->last_spawn_count(), 57) << "full again in the next frame";
}

TEST_F(ScoreBurstShaderVfxTest, SmallCapacityLimitsSpawnsToFreeSlots) {
    // Must be set before make, as the capacity is fixed on creation. A request for 10 is raised to
    // the minimum of 72.
    eng::ProjectSettings::set_override("brimwold/performance/score_burst_particle_capacity", int64_t{10});
    ScoreBurstShaderVfx* vfx = make();
    ASSERT_EQ(vfx->particle_capacity(), 72);
    // Gold wants 85 and gets the 72 that are free; the next burst finds none and spawns nothing,
    // without pushing out older particles.
    vfx->emit_burst({0, 0}, "gold", 1.0, true, {}, {0, 1});
    EXPECT_EQ(vfx->last_spawn_count(), 72);
    vfx->emit_burst({0, 0}, "normal", 1.0, false, {}, {0, 1});
    EXPECT_EQ(vfx->last_spawn_count(), 0);
    fixture.run_for(1.2);
    EXPECT_EQ(vfx->active_count(), 0) << "every life is at most 1.02 × 1.08 s";
    EXPECT_EQ(vfx->free_count(), 72);
}

// Counts glints straight from the instance buffer, whose records are stride floats long; the last
// float of each holds the kind. Scaled by 4 and cut to a whole number, a value from 0.5 up to but
// not including 0.75 gives 2, which marks a glint.
int glints_in(const ScoreBurstShaderVfx& vfx) {
    int glints = 0;
    const auto& buffer = vfx.batch().buffer();
    for (int i = 0; i < vfx.particle_capacity(); ++i) {
        const float w = buffer[static_cast<size_t>(i * vfx.batch().stride() + vfx.batch().stride() - 1)];
        if (static_cast<int>(w * 4.0f) == 2) {
            ++glints;
        }
    }
    return glints;
}

TEST_F(ScoreBurstShaderVfxTest, GoldBurstsEndWithGlints) {
    eng::ProjectSettings::set_override("brimwold/performance/score_burst_visuals_per_frame", int64_t{1});
    ScoreBurstShaderVfx* vfx = make();
    vfx->emit_burst({0, 0}, "gold", 1.0, true, {14, 7}, {0, 1});
    ASSERT_EQ(vfx->last_spawn_count(), 85);
    EXPECT_EQ(glints_in(*vfx), 4);
    // Frees the slots but does not reset the frame's budget, so the next burst still counts as the
    // second one.
    vfx->clear_all();
    // The second burst of this frame is over the budget of one.
    vfx->emit_burst({0, 0}, "gold", 1.0, true, {14, 7}, {0, 1});
    EXPECT_EQ(vfx->last_spawn_count(), 12);
    EXPECT_EQ(glints_in(*vfx), 2);
}

TEST_F(ScoreBurstShaderVfxTest, IdleClockStandsStillAndClearHidesEverything) {
    ScoreBurstShaderVfx* vfx = make();
    // With nothing alive the clock does not advance, so five empty frames leave it at exactly 0.
    fixture.frames(5);
    EXPECT_DOUBLE_EQ(vfx->clock(), 0.0);
    vfx->emit_burst({50, 50}, "base", 2.0, false, {8, 5}, {0, 1});
    EXPECT_EQ(vfx->last_spawn_count(), 38);
    vfx->clear_all();
    EXPECT_EQ(vfx->active_count(), 0);
    EXPECT_EQ(vfx->free_count(), vfx->particle_capacity());
    // The last slot was never used by this burst of 38, and it too must be fully transparent, or
    // an empty slot would show up on screen.
    const eng::Color hidden = vfx->batch().get_instance_color(vfx->particle_capacity() - 1);
    EXPECT_EQ(hidden.a, 0.0f);
}

}  // namespace
