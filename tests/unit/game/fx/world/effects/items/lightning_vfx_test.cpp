/*
 * Covers the lightning effects: the coil's single bolt, and the relay chain, whose bolts share one
 * node on two backends. The first relay request owns the node's completion, and later ones merge
 * into it and complete at once, so the first handle stays open until the last bolt is gone. The
 * final test reads the shader backend's instance buffer directly and checks that its clock stops
 * when no bolt is alive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/core/project_settings.h"
#include "game/fx/world/effects/items/coil_counter_lightning_vfx.h"
#include "game/fx/world/effects/items/lightning_bolt.h"
#include "game/fx/world/effects/items/relay_lightning_batch_vfx.h"
#include "game/fx/world/effects/items/relay_lightning_shader_vfx.h"
#include "tests/support/world_vfx_fixture.h"

namespace {

eng::Dictionary bolt(eng::Vector2 origin, eng::Vector2 target) {
    eng::Dictionary params;
    params["origin"] = origin;
    params["target"] = target;
    return params;
}

TEST(LightningVfx, CoilBoltLastsAQuarterSecondWhateverItsLengthAndIsPlayed) {
    test::WorldVfxFixture fx;
    for (const double length : {35.0, 250.0}) {
        const eng::Vector2 origin(100.0, 300.0);
        game::VfxHandleRef handle = fx.request(game::WorldVfxLayer::VFX_COIL_COUNTER_LIGHTNING, origin,
                                               bolt(origin, origin + eng::Vector2(length, 0.0)));
        auto* coil =
            fx.node_of<game::CoilCounterLightningVfx>(game::WorldVfxLayer::VFX_COIL_COUNTER_LIGHTNING);
        ASSERT_NE(coil, nullptr);
        // A path has one point more than it has segments: a 35 px bolt has 4 segments and 5
        // points, a 250 px bolt 25 and 26.
        EXPECT_EQ(coil->bolt().path.size(),
                  static_cast<size_t>(game::LightningBolt::segment_count(length) + 1));
        EXPECT_EQ(coil->bolt().sparks.size(), 20u);
        EXPECT_NEAR(fx.seconds_to_complete(handle), 0.25, 1.0 / 60.0 + 1e-9);
        EXPECT_TRUE(handle->result.empty()) << "a played effect completes with {}, never \"played\"";
    }
    EXPECT_EQ(game::LightningBolt::segment_count(35.0), 4);
    EXPECT_EQ(game::LightningBolt::segment_count(250.0), 25);
}

template <class Backend>
class RelayLightningTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture member clears the overrides when constructed, so the shader choice is made
        // here, after it and before the first request creates the layer's node.
        if (std::is_same_v<Backend, game::RelayLightningShaderVfx>) {
            eng::ProjectSettings::set_override(game::WorldVfxLayer::VFX_BACKEND_SETTING, "shader");
        }
    }
    test::WorldVfxFixture fixture;
};

using RelayBackends = ::testing::Types<game::RelayLightningBatchVfx, game::RelayLightningShaderVfx>;
TYPED_TEST_SUITE(RelayLightningTest, RelayBackends);

TYPED_TEST(RelayLightningTest, OneNodeDrawsTwelveBoltsAndTheFirstRequestWaitsForTheLast) {
    test::WorldVfxFixture& fx = this->fixture;
    const char* id = game::WorldVfxLayer::VFX_RELAY_LIGHTNING;
    game::VfxHandleRef first = fx.request(id, {200, 200}, bolt({200, 200}, {260, 240}));
    auto* relay = fx.template node_of<TypeParam>(id);
    ASSERT_NE(relay, nullptr) << "the backend setting picks this scene";
    EXPECT_EQ(relay->max_active_bolts(), 12);
    EXPECT_DOUBLE_EQ(relay->bolt_lifetime(), 0.4) << "as long as the relay chain waits";
    fx.frames(6);  // 0.1 s later the rest of the chain arrives
    // Eleven merged bolts and the first one fill the limit of 12 exactly.
    for (int i = 0; i < 11; ++i) {
        game::VfxHandleRef merged = fx.request(id, {200, 200}, bolt({200, 200}, {220.0 + 10 * i, 300}));
        EXPECT_TRUE(merged->completed) << "merged bolts complete at once";
    }
    EXPECT_EQ(relay->active_bolt_count(), 12);
    // Beyond the limit a request still completes at once, so its caller is not kept waiting; the
    // bolt is only counted as simplified.
    game::VfxHandleRef thirteenth = fx.request(id, {200, 200}, bolt({200, 200}, {400, 400}));
    EXPECT_TRUE(thirteenth->completed);
    EXPECT_EQ(relay->active_bolt_count(), 12) << "the 13th bolt is not shown";
    EXPECT_EQ(relay->debug_metrics().get("simplified_visual_count").as_int(), 1);
    // The first bolt ends at 0.4 s, the merged ones 0.1 s later: the first request waits for them.
    fx.frames(19);
    // 6 + 19 frames are about 0.417 s: the first bolt has passed its 0.4 s, but the merged ones,
    // started at 0.1 s, live until 0.5 s.
    EXPECT_LT(relay->active_bolt_count(), 12);
    EXPECT_FALSE(first->completed);
    // About 0.083 s is left until 0.5 s, which lies within one frame of the expected 0.1 s.
    EXPECT_NEAR(fx.seconds_to_complete(first), 0.1, 1.0 / 60.0 + 1e-9);
    EXPECT_TRUE(first->result.empty());
}

TEST(LightningVfx, ShaderRelayClockStandsStillWhileIdleAndWritesEachBoltOnce) {
    test::WorldVfxFixture fx;  // clears the project overrides, so the backend is chosen after it
    eng::ProjectSettings::set_override(game::WorldVfxLayer::VFX_BACKEND_SETTING, "shader");
    const char* id = game::WorldVfxLayer::VFX_RELAY_LIGHTNING;
    game::VfxHandleRef first = fx.request(id, {100, 100}, bolt({100, 100}, {300, 100}));
    auto* relay = fx.node_of<game::RelayLightningShaderVfx>(id);
    ASSERT_NE(relay, nullptr);
    const int per_bolt = game::RelayLightningShaderVfx::INSTANCES_PER_BOLT;
    // Within a bolt's block the branches start at instance 48 and the sparks at 72, which leaves
    // 20 instances from the first spark to the end. The offsets used below depend on this layout.
    EXPECT_EQ(per_bolt, 92);
    EXPECT_EQ(relay->batch().instance_count(), 12 * per_bolt);
    // Slots are pushed from 0 up, so the first bolt takes the highest one.
    const int base = 11 * per_bolt;
    // The buffer is flat: a value sits at instance * stride + field. The first bolt's block starts
    // at instance 11 * 92 = 1012.
    const std::vector<float>& buffer = relay->batch().buffer();
    const int stride = relay->batch().stride();
    EXPECT_FLOAT_EQ(buffer[static_cast<size_t>(base * stride + 12)], 200.0f) << "target minus origin";
    // The whole part of float 15 tells the kind of instance, so floor strips the fraction before
    // the code is compared.
    EXPECT_FLOAT_EQ(std::floor(buffer[static_cast<size_t>((base + 48) * stride + 15)]), 100.0f)
        << "first branch code";
    EXPECT_FLOAT_EQ(std::floor(buffer[static_cast<size_t>((base + 72) * stride + 15)]), 200.0f)
        << "first spark code";
    fx.seconds_to_complete(first);
    // Sampled after the last bolt has ended; the 30 frames that follow would add 0.5 s if the
    // clock still ran.
    const double idle_clock = relay->clock();
    fx.frames(30);
    EXPECT_DOUBLE_EQ(relay->clock(), idle_clock) << "an idle node's clock stands still";
}

}  // namespace
