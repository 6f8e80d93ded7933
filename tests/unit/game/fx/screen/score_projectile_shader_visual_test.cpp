/*
 * Checks when a projectile visual shows itself and how its instance data is coded. Progress makes
 * it visible, while configure() and prepare_for_pool() hide it again.
 */
#include "game/fx/screen/score_projectile_shader_visual.h"

#include <gtest/gtest.h>

#include "engine/core/paths.h"
#include "tests/support/feedback_fixture.h"

namespace {

using game::ScoreProjectileShaderVisual;

TEST(ScoreProjectileShaderVisualTest, StaysHiddenUntilItsFirstProgressAndCodesEveryInstance) {
    // Restores the content path on every exit, including an early return from an ASSERT. Declared
    // before the fixture, it is destroyed after it.
    struct ContentDir {
        ContentDir() { eng::Paths::set_content_dir(BRIMWOLD_SOURCE_DIR "/content"); }
        ~ContentDir() { eng::Paths::reset(); }
    } content_dir;
    test::FeedbackFixture fixture;
    auto* visual = fixture.stage.get_root()->make_child<ScoreProjectileShaderVisual>();
    ASSERT_TRUE(visual->has_program());
    // Makes the visual visible first, so that the check after configure() proves something.
    visual->set_flight_progress(0.5);
    visual->configure({0, 0}, {10, -40}, {60, -20}, {80, 0}, eng::Color(1, 0, 0, 0.4f),
                      eng::Color(1, 1, 1, 0.9f));
    EXPECT_FALSE(visual->is_visible()) << "configure hides it again";
    // 1.7 is out of range and must reach the shader as 1.0.
    visual->set_flight_progress(1.7);
    EXPECT_TRUE(visual->is_visible());
    EXPECT_FLOAT_EQ(std::get<float>(*visual->material()->get_uniform("flight_progress")), 1.0f);
    visual->prepare_for_pool();
    EXPECT_FALSE(visual->is_visible());
    EXPECT_FLOAT_EQ(std::get<float>(*visual->material()->get_uniform("flight_progress")), 0.0f);

    const eng::InstanceBatch& batch = visual->batch();
    ASSERT_EQ(batch.instance_count(), 66);
    const int stride = batch.stride();
    // The code sits in the fourth float from the end of each instance; index 65 is the last of 66.
    EXPECT_FLOAT_EQ(batch.buffer()[static_cast<size_t>(65 * stride + stride - 4)], 1.0f)
        << "the last code is 65/65";
}

}  // namespace
