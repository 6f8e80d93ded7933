/*
 * Checks the echo-refire effect on two backends through one typed fixture, plus the legacy
 * backend's flight path as a plain function. Requests go through the world layer, which picks the
 * scene from the backend setting, so that setting has to be in place before the first request.
 * Another test drives a node directly to show how a new play, an appended play and their
 * completion callbacks interact.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "engine/core/project_settings.h"
#include "game/fx/world/effects/items/echo_refire_shader_vfx.h"
#include "game/fx/world/effects/items/echo_refire_vfx.h"
#include "tests/support/world_vfx_fixture.h"

namespace {

template <class Backend>
class EchoRefireTest : public ::testing::Test {
protected:
    static constexpr bool SHADER = std::is_same_v<Backend, game::EchoRefireShaderVfx>;
    void SetUp() override {
        // Set here and not earlier: the fixture member is constructed before SetUp runs and clears
        // the project overrides, so a value set before it would be lost.
        if (SHADER) {
            eng::ProjectSettings::set_override(game::WorldVfxLayer::VFX_BACKEND_SETTING, "shader");
        }
    }
    eng::Dictionary to(eng::Vector2 target) {
        eng::Dictionary params;
        params["target_position"] = target;
        params["ball_texture"] = "items/balls/standard_ball/standard_ball";
        return params;
    }
    Backend* node() { return fx.template node_of<Backend>(game::WorldVfxLayer::VFX_ECHO_REFIRE); }
    test::WorldVfxFixture fx;
};

using EchoBackends = ::testing::Types<game::EchoRefireVfx, game::EchoRefireShaderVfx>;
TYPED_TEST_SUITE(EchoRefireTest, EchoBackends);

TYPED_TEST(EchoRefireTest, APlayLastsItsBackendsDefaultAndCompletesAsPlayed) {
    game::VfxHandleRef handle =
        this->fx.request(game::WorldVfxLayer::VFX_ECHO_REFIRE, {360, 960}, this->to({300, 120}));
    TypeParam* echo = this->node();
    ASSERT_NE(echo, nullptr) << "the backend setting picks this scene";
    const double expected = this->SHADER ? 0.55 : 0.4;
    EXPECT_DOUBLE_EQ(echo->animation_seconds(), expected);
    EXPECT_EQ(echo->visual_capacity(), 16);
    EXPECT_NEAR(this->fx.seconds_to_complete(handle), expected, 1.0 / 60.0 + 1e-9);
    EXPECT_TRUE(handle->result.empty()) << "played, so the board drops the ball when the stars land";
}

TYPED_TEST(EchoRefireTest, TheSeventeenthPlayIsTimedButNotDrawnAndStarsGatherAboveWithoutATarget) {
    std::vector<game::VfxHandleRef> handles;
    // Each origin has its own x, so the target checked below can only belong to the first play, at
    // x = 100.
    for (int i = 0; i < 17; ++i) {
        handles.push_back(this->fx.request(game::WorldVfxLayer::VFX_ECHO_REFIRE, {100.0 + i, 900}, {}));
    }
    TypeParam* echo = this->node();
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->live_play_count(), 17);
    EXPECT_FALSE(echo->plays().back().drawn);
    EXPECT_EQ(echo->debug_metrics().get("simplified_visual_count").as_int(), 1);
    // The y axis points down the screen, so above means smaller: 900 - 300 = 600.
    EXPECT_EQ(echo->plays().front().target, eng::Vector2(100.0, 600.0)) << "300 px above the origin";
    const double expected = this->SHADER ? 0.55 : 0.4;
    EXPECT_NEAR(this->fx.seconds_to_complete(handles.back()), expected, 1.0 / 60.0 + 1e-9);
    // The plays began in the same frame and last equally long, so waiting for the newest has ended
    // the others too.
    for (const game::VfxHandleRef& handle : handles) {
        EXPECT_TRUE(handle->completed);
    }
}

TYPED_TEST(EchoRefireTest, ANewPlayDropsRunningOnesWithoutCompletingAndSameFrameEndsCompleteNewestFirst) {
    auto* echo = this->fx.stage.get_root()->template make_child<TypeParam>();
    this->fx.frames(1);
    std::vector<int> order;
    // Callback 1 is dropped by the next play, which starts over, while the append keeps play 2
    // running. Plays 2 and 3 then end in the same frame and report 3 before 2.
    echo->play_with_completion({0, 0}, {}, [&order] { order.push_back(1); });
    echo->play_with_completion({0, 0}, {}, [&order] { order.push_back(2); });
    echo->append_play_with_completion({0, 0}, {}, [&order] { order.push_back(3); });
    EXPECT_TRUE(order.empty()) << "the dropped play never completes";
    this->fx.run_for(echo->animation_seconds() + 0.02);
    EXPECT_EQ(order, (std::vector<int>{3, 2}));
}

TEST(EchoRefireVfx, LegacyStarsBurstOutThenLandOnTheTarget) {
    game::EchoRefireVfx::Particle particle;
    // With no vertical velocity, the y offset of the burst is gravity alone: 180 * 0.18 * 0.18 / 2
    // = 2.916 px down, while x moves 72 px.
    particle.velocity = eng::Vector2(400.0, 0.0);
    const eng::Vector2 origin(100.0, 800.0);
    const eng::Vector2 target(360.0, 200.0);
    const eng::Vector2 burst = game::EchoRefireVfx::flight_position(particle, origin, target, 0.2);
    EXPECT_NEAR(burst.x, 100.0 + 400.0 * 0.18, 1e-9);
    EXPECT_NEAR(burst.y, 800.0 + 180.0 * 0.18 * 0.18 / 2.0, 1e-9) << "gravity pulls down the screen";
    const eng::Vector2 landed = game::EchoRefireVfx::flight_position(particle, origin, target, 1.0);
    EXPECT_NEAR(landed.x, target.x, 1e-9);
    EXPECT_NEAR(landed.y, target.y, 1e-9);
}

}  // namespace
