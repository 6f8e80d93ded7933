/*
 * Runs the two slime impact backends through the same rules: a per-frame budget of impacts, a
 * fixed particle capacity, and a node that stops updating when its last droplet dies. An impact
 * normally spawns 8 droplets; one that gets fewer, for lack of budget or room, is counted as
 * simplified. Capacity and budget come from project settings, which are written before a node is
 * made. Separate tests cover how each backend shows its droplets and whether the world layer can
 * play the effect by its id.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/project_settings.h"
#include "engine/scene/stage.h"
#include "game/core/vfx_handle.h"
#include "game/fx/world/effects/items/slime_impact_batch.h"
#include "game/fx/world/effects/items/slime_impact_shader.h"
#include "game/fx/world/effects/register_world_vfx_scenes.h"
#include "game/fx/world/framework/world_vfx_layer.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "tests/support/feedback_fixture.h"

namespace {

using game::SlimeImpactBatch;
using game::SlimeImpactShader;

int64_t metric(const game::VfxEffect& effect, const char* key) {
    return effect.debug_metrics().get(key).as_int();
}

// Both backends share the budget and room rules; the fixture runs each through the same table.
template <class Effect>
class SlimeImpactTest : public ::testing::Test {
protected:
    // The capacity is written first so that the node made next picks it up. Each call adds another
    // node and leaves earlier ones in place.
    Effect* make(int capacity = 768) {
        eng::ProjectSettings::set_override(SlimeImpactBatch::CAPACITY_SETTING,
                                           static_cast<int64_t>(capacity));
        return fixture.stage.get_root()->template make_child<Effect>();
    }
    test::FeedbackFixture fixture;
};

using Backends = ::testing::Types<SlimeImpactBatch, SlimeImpactShader>;
TYPED_TEST_SUITE(SlimeImpactTest, Backends);

TYPED_TEST(SlimeImpactTest, TheSeventeenthImpactOfAFrameIsSimplifiedAndTheNextFrameSplashesAgain) {
    TypeParam* slime = this->make();
    for (int i = 0; i < 16; ++i) {
        slime->emit_impact(eng::Vector2(100.0 + i, 200.0));
    }
    EXPECT_EQ(slime->active_particle_count(), 16 * 8);
    slime->emit_impact(eng::Vector2(300, 300));
    // The default budget is 16 impacts a frame, so the count stays at 16 * 8 = 128 although the
    // capacity of 768 has plenty of room.
    EXPECT_EQ(slime->active_particle_count(), 16 * 8) << "beyond the budget nothing spawns";
    EXPECT_EQ(metric(*slime, "full_visual_count"), 16);
    EXPECT_EQ(metric(*slime, "simplified_visual_count"), 1);
    // A single frame step renews the budget. The count is read again afterwards, so the check
    // depends only on what the new impact adds.
    this->fixture.frames(1);
    const int before = slime->active_particle_count();
    slime->emit_impact(eng::Vector2(300, 300));
    EXPECT_EQ(slime->active_particle_count(), before + 8);
}

TYPED_TEST(SlimeImpactTest, LittleRoomSpawnsWhatFitsAndCountsSimplified) {
    // 13 is one full impact plus 5: the first takes 8, the second gets the remaining 5 and the
    // third none. Only the first counts as full; the other two are simplified.
    TypeParam* slime = this->make(13);
    EXPECT_EQ(slime->max_particles(), 13);
    slime->emit_impact(eng::Vector2(10, 10));
    slime->emit_impact(eng::Vector2(10, 10));
    EXPECT_EQ(slime->active_particle_count(), 13) << "5 of room: 5 droplets";
    slime->emit_impact(eng::Vector2(10, 10));
    EXPECT_EQ(slime->active_particle_count(), 13) << "no room: none";
    EXPECT_EQ(metric(*slime, "full_visual_count"), 1);
    EXPECT_EQ(metric(*slime, "simplified_visual_count"), 2);
    EXPECT_EQ(metric(*slime, "peak_particle_count"), 13);

    // A setting of 2 is raised to 8, so that one whole impact fits.
    EXPECT_EQ(this->make(2)->max_particles(), 8) << "never below one impact's worth";
}

TYPED_TEST(SlimeImpactTest, TheBudgetSettingHoldsAndAPointOffTheMapSpendsItWithoutDroplets) {
    eng::ProjectSettings::set_override(SlimeImpactBatch::BUDGET_SETTING, int64_t{2});
    TypeParam* slime = this->make();
    EXPECT_EQ(slime->impact_budget(), 2);
    EXPECT_EQ(metric(*slime, "visuals_per_frame_capacity"), 2);
    // The NaN point yields no droplets and does not wake the node, but it uses one of the two
    // impacts of this frame. The next takes the other, and the third is over budget.
    slime->emit_impact(eng::Vector2(std::nan(""), 10.0));
    EXPECT_EQ(slime->active_particle_count(), 0);
    EXPECT_FALSE(slime->is_update_enabled());
    slime->emit_impact(eng::Vector2(10, 10));
    slime->emit_impact(eng::Vector2(10, 10));
    EXPECT_EQ(slime->active_particle_count(), 8) << "the bad point took one of the two";
    EXPECT_EQ(metric(*slime, "simplified_visual_count"), 1);

    // The counters return to 0, but the peak cannot fall below the 8 droplets still alive.
    slime->reset_debug_metrics();
    EXPECT_EQ(metric(*slime, "full_visual_count"), 0);
    EXPECT_EQ(metric(*slime, "simplified_visual_count"), 0);
    EXPECT_EQ(metric(*slime, "peak_particle_count"), 8) << "the peak starts again from what lives";

    // A budget of 0 would draw nothing at all, so it is raised to 1.
    eng::ProjectSettings::set_override(SlimeImpactBatch::BUDGET_SETTING, int64_t{0});
    EXPECT_EQ(this->make()->impact_budget(), 1) << "never below one impact a frame";
}

TYPED_TEST(SlimeImpactTest, APlayOnALiveNodeStartsOverAndTheLastDropletEndsIt) {
    TypeParam* slime = this->make();
    int finished = 0;
    slime->finished.connect([&] { ++finished; });
    slime->emit_impact(eng::Vector2(50, 50));
    slime->emit_impact(eng::Vector2(60, 60));
    this->fixture.frames(1);
    eng::Dictionary params;
    params.set("world_position", eng::Vector2(200, 400));
    // Play clears the 16 running droplets and emits one impact of 8. The restart is not an end, so
    // finished must not fire here.
    slime->play(params);
    EXPECT_EQ(slime->active_particle_count(), 8) << "only the new impact's droplets";
    EXPECT_EQ(finished, 0);
    // An idle stretch does not age the droplets: the effect clock only runs while processing.
    this->fixture.run_for(0.7);
    // 0.7 s outlasts the droplets. The last one to die fires finished once and switches updating
    // off.
    EXPECT_EQ(slime->active_particle_count(), 0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(slime->is_update_enabled());
    // The node has to survive its own end, so that it can be played again.
    EXPECT_TRUE(eng::is_alive(slime->id())) << "a pooled slime never frees itself";
}

TEST(SlimeImpactBackends, LegacyShowsNothingUntilAnImpactThenShrinksAndFallsShaderStartsAllHidden) {
    test::FeedbackFixture fixture;
    auto* legacy = fixture.stage.get_root()->make_child<SlimeImpactBatch>();
    EXPECT_EQ(legacy->batch().visible_count(), 0);
    EXPECT_TRUE(legacy->bulk_buffer_supported());
    EXPECT_EQ(legacy->debug_metrics().get("backend").as_string(), "legacy");
    legacy->emit_impact(eng::Vector2(100, 100));
    EXPECT_EQ(legacy->batch().visible_count(), 8);
    // Kept from the moment of impact, to compare the same droplet 12 frames (0.2 s) later.
    const eng::Transform first = legacy->batch().get_instance_transform(0);
    fixture.frames(12);
    const eng::Transform later = legacy->batch().get_instance_transform(0);
    EXPECT_LT(later.x.x, first.x.x) << "the droplet shrinks";
    EXPECT_LT(legacy->batch().get_instance_color(0).a, 0.95f) << "and fades";

    auto* shader = fixture.stage.get_root()->make_child<SlimeImpactShader>();
    EXPECT_EQ(shader->batch().visible_count(), shader->max_particles()) << "drawn in full from the start";
    // The shader backend draws its full instance count from the start, so an unused slot is hidden
    // by alpha 0 and not by a smaller visible count.
    EXPECT_EQ(shader->batch().get_instance_color(0).a, 0.0f);
    EXPECT_EQ(shader->debug_metrics().get("backend").as_string(), "shader");
    const double clock_before = shader->clock();
    fixture.frames(5);
    EXPECT_DOUBLE_EQ(shader->clock(), clock_before) << "an idle batch's clock stands still";
    shader->emit_impact(eng::Vector2(100, 100));
    // One impact takes 8 slots from the free list; they return once the droplets have expired.
    EXPECT_EQ(shader->free_slot_count(), shader->max_particles() - 8);
    // Slots are handed out from the top, so the first droplet written is at index max_particles -
    // 1.
    const eng::Color written = shader->batch().get_instance_color(shader->max_particles() - 1);
    EXPECT_GE(written.a, 10.0f) << "the highest slot first, its alpha carrying the size";
    EXPECT_LE(written.a, 18.0f);
    fixture.run_for(0.65);
    EXPECT_EQ(shader->free_slot_count(), shader->max_particles()) << "expired slots come back";
}

TEST(SlimeImpactBackends, TheWorldLayerPlaysTheSlimeIdOnceItsScenesAreRegistered) {
    test::FeedbackFixture fixture;
    // The scenes are registered before the layer is made, bound and given frames, so the id is
    // known by the time the bus emits it.
    game::register_world_vfx_scenes(fixture.stage.scenes());
    auto* layer = fixture.stage.get_root()->make_child<game::WorldVfxLayer>();
    layer->bind(fixture.context);
    fixture.frames(2);
    eng::Dictionary params;
    params.set("world_position", eng::Vector2(300, 500));
    game::VfxHandleRef handle =
        fixture.bus().emit_vfx("ball.slime_impact_batch", eng::Vector2(300, 500), params, true);
    ASSERT_NE(handle, nullptr);
    // The lookup falls back to an empty string, so a played effect without a reason passes and
    // only the unregistered refusal fails.
    EXPECT_NE(handle->result.get("reason", "").as_string(), "unregistered_vfx");
    fixture.run_for(1.0);
    EXPECT_TRUE(handle->completed);
}

}  // namespace
