/*
 * Checks how a WorldVfxLayer turns requests from the event bus into pool plays or refusals, and
 * how it fills its pool. On entering the stage the layer registers the effect table, choosing
 * scenes by the backend setting and queueing the automatic prewarm; binding a context adds the bus
 * route and the prewarm that the owned items ask for. Fake scenes stand behind the table's paths
 * where nodes get made, so these tests look at routing and counts and not at drawing. Settings
 * that influence registration must be in place before the layer is made.
 */
#include "game/fx/world/framework/world_vfx_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/project_settings.h"
#include "engine/scene/stage.h"
#include "game/core/vfx_request.h"
#include "game/fx/world/framework/peg_vfx_factory.h"
#include "game/fx/world/framework/vfx_pool.h"
#include "game/fx/world/framework/world_vfx_id_table.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "tests/support/front_door_fake_vfx.h"

namespace {

using game::VfxRequest;
using game::WorldVfxLayer;

class WorldVfxLayerTest : public ::testing::Test {
protected:
    void SetUp() override { eng::ProjectSettings::clear_overrides(); }
    void TearDown() override { eng::ProjectSettings::clear_overrides(); }

    // Gives both scene columns of the table a fake. Empty paths are skipped, and so are paths
    // already registered, since several ids can share one scene.
    void register_all_fakes() {
        for (const auto& row : game::WorldVfxIdTable::rows()) {
            for (const std::string& path : {row.legacy_scene, row.shader_scene}) {
                if (!path.empty() && !stage.scenes().has_scene(path)) {
                    stage.scenes().register_scene(path,
                                                  [] { return std::make_unique<test::FrontDoorFakeVfx>(); });
                }
            }
        }
    }
    WorldVfxLayer* make_layer() { return stage.get_root()->make_child<WorldVfxLayer>(); }
    // A null handle reads as "<pending>" too, the same as one that is still open.
    static std::string reason(const game::VfxHandleRef& handle) {
        return handle && handle->completed ? handle->result.get("reason", "").as_string() : "<pending>";
    }

    eng::Stage stage;
};

TEST_F(WorldVfxLayerTest, RoutesUnregisteredAndDisabledIdsToTheirRefusals) {
    register_all_fakes();
    WorldVfxLayer* layer = make_layer();
    auto context = std::make_shared<game::GameContext>(nullptr, std::make_shared<game::GameEventBus>());
    // The context is left without a state, so binding and routing have to work with nothing but
    // the bus.
    context->state = nullptr;
    layer->bind(context);
    game::GameEventBus& bus = *context->bus;

    EXPECT_EQ(reason(bus.emit_vfx("coin.flip", {}, {}, true)), "unregistered_vfx") << "the FX hub's id";
    EXPECT_EQ(reason(bus.emit_vfx("teleport_rift", {}, {}, true)), "<pending>");

    layer->set_vfx_disabled("teleport_rift", true);
    EXPECT_EQ(reason(bus.emit_vfx("teleport_rift", {}, {}, true)), "benchmark_disabled");
    // Disabled is asked before registered.
    layer->set_vfx_disabled("not.registered", true, -3.0);
    EXPECT_EQ(reason(bus.emit_vfx("not.registered", {}, {}, true)), "benchmark_disabled");

    layer->set_vfx_disabled("teleport_rift", true, 0.5);
    game::VfxHandleRef delayed = bus.emit_vfx("teleport_rift", {}, {}, true);
    EXPECT_FALSE(delayed->completed);
    // Half a second is about 30 frames of 1/60 s. The handle is still open after 29 and closed by
    // 31, which leaves one frame of slack on either side.
    test::front_door_frame(stage, 29);
    EXPECT_FALSE(delayed->completed);
    test::front_door_frame(stage, 2);
    EXPECT_EQ(reason(delayed), "benchmark_disabled");

    // Enabling the id again also drops its delay: the request plays at once.
    layer->set_vfx_disabled("teleport_rift", false);
    EXPECT_EQ(reason(bus.emit_vfx("teleport_rift", {}, {}, true)), "<pending>");
}

TEST_F(WorldVfxLayerTest, RegistersTheTableOnReadyAndQueuesSixteenAutoPrewarmNodes) {
    register_all_fakes();
    WorldVfxLayer* layer = make_layer();
    game::VfxPool* pool = layer->ensure_pool();
    EXPECT_EQ(pool->get_name(), "VfxPool");
    for (const std::string& vfx_id : WorldVfxLayer::render_prewarm_vfx_ids()) {
        EXPECT_TRUE(pool->has_vfx(vfx_id)) << vfx_id;
    }
    // The two numbers count different things: 19 is the number of ids in the render list, 16 the
    // number of nodes queued by registration. An id may queue several nodes or none. No context is
    // bound here, so owned items add nothing.
    EXPECT_EQ(WorldVfxLayer::render_prewarm_vfx_ids().size(), 19u);
    EXPECT_EQ(pool->prewarm_queue_size(), 16u);
}

// The comparison is case-sensitive, so "Shader" gets the same scene as "legacy". The fakes are not
// registered because the test reads scene paths and steps no frame, so no node is made.
TEST_F(WorldVfxLayerTest, BackendSettingPicksShaderScenesOnlyWhenExactlyShader) {
    const struct {
        const char* backend;
        const char* relay_scene;
    } cases[] = {{"shader", "items/pegs/relay_peg/relay_lightning_shader_vfx"},
                 {"legacy", "items/pegs/relay_peg/relay_lightning_batch_vfx"},
                 {"Shader", "items/pegs/relay_peg/relay_lightning_batch_vfx"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backend);
        eng::ProjectSettings::set_override(WorldVfxLayer::VFX_BACKEND_SETTING, c.backend);
        // A fresh layer per case is needed because the setting is read when the table is
        // registered.
        WorldVfxLayer* layer = make_layer();
        EXPECT_EQ(layer->ensure_pool()->find_entry("peg.relay_lightning")->scene_path, c.relay_scene);
        // This id has one scene whatever the backend, so it must come out the same in all three
        // cases.
        EXPECT_EQ(layer->ensure_pool()->find_entry("peg.asteroid_shatter")->scene_path,
                  "items/pegs/asteroid_belt_peg/asteroid_shatter_vfx");
    }
}

TEST_F(WorldVfxLayerTest, PrewarmAllCallsProgressSevenTimesAndLeavesOneSampleOfEach) {
    register_all_fakes();
    WorldVfxLayer* layer = make_layer();
    int calls = 0;
    bool done = false;
    // The lambda captures nothing and takes pointers, because a coroutine's parameters are kept in
    // its frame while captures stay in the closure object. The progress callback is a local for
    // the same reason: it lives until the awaited prewarm has returned.
    auto run = [](WorldVfxLayer* target, int* count, bool* finished) -> eng::Task {
        std::function<void()> progress = [count] { ++*count; };
        eng::Task warm = target->prewarm_all_vfx({}, progress);
        co_await warm;
        *finished = true;
    };
    layer->start_task(run(layer, &calls, &done));
    // The frame limit turns a prewarm that never finishes into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 200 && !done; ++i) {
        test::front_door_frame(stage);
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(calls, WorldVfxLayer::PREWARM_ALL_PROGRESS_UNITS);
    const eng::Dictionary entries = layer->ensure_pool()->debug_metrics().get("entries").as_dictionary();
    // Every id prewarmed to its count, the ones without automatic prewarm included.
    EXPECT_EQ(entries.get("peg.neutron_star_laser_sweep").as_dictionary().get("pooled_count").as_int() +
                  entries.get("peg.neutron_star_laser_sweep").as_dictionary().get("active_count").as_int(),
              4);
    // The single play is the sample that the prewarm itself started; the test asks for none.
    EXPECT_EQ(entries.get("ball.laser_beam").as_dictionary().get("plays").as_int(), 1);
}

TEST_F(WorldVfxLayerTest, SceneCacheParksPlayingNodesAndHides) {
    register_all_fakes();
    WorldVfxLayer* layer = make_layer();
    layer->handle_vfx_request(VfxRequest::make("peg.black_hole_burst", {}, {}, true));
    EXPECT_EQ(layer->ensure_pool()->find_entry("peg.black_hole_burst")->active_nodes.size(), 1u);
    // Moving the layer first gives the position check something to prove, since preparing for the
    // cache must bring it back to zero.
    layer->set_position(eng::Vector2(40.0, 10.0));
    layer->prepare_for_scene_cache();
    EXPECT_EQ(layer->ensure_pool()->find_entry("peg.black_hole_burst")->active_nodes.size(), 0u);
    EXPECT_FALSE(layer->is_visible());
    EXPECT_EQ(layer->get_position(), eng::Vector2());
    layer->prepare_for_scene_use();
    EXPECT_TRUE(layer->is_visible());
    EXPECT_EQ(layer->get_pause_behavior(), eng::PauseBehavior::INHERIT);
    const eng::Dictionary before = layer->get_vfx_pool_debug_metrics();
    EXPECT_TRUE(before.has("entries")) << "the pool answers before any factory exists";
    // Reading the missing section yields an empty dictionary, so callers can ask for metrics
    // before the factory exists.
    EXPECT_TRUE(before.get("peg_hit_vfx").as_dictionary().empty()) << "no factory made yet";
    layer->ensure_factory();
    EXPECT_TRUE(layer->get_vfx_pool_debug_metrics().has("peg_hit_vfx"));
}

TEST_F(WorldVfxLayerTest, ContentPrewarmCoversOwnedSpaceAndLaserItemsOnce) {
    register_all_fakes();
    auto context = std::make_shared<game::GameContext>();
    // The shipped definitions say which effects they want warm.
    const game::ItemsDatabase& database = *context->state->database;
    context->state->run_state->item_pool.push_back(
        database.get_template_by_catalog_id("peg.black_hole")->clone_item());
    context->state->run_state->item_pool.push_back(
        database.get_template_by_catalog_id("ball.laser")->clone_item());
    // An empty slot in the item pool must be passed over while the wanted effects are collected.
    context->state->run_state->item_pool.push_back(nullptr);

    WorldVfxLayer* layer = make_layer();
    // Binding is what queues the content prewarm, so the items have to be in the pool before it.
    // The sweep has no automatic prewarm, which means its four queued nodes come from here.
    layer->bind(context);
    const game::VfxEntry* sweep = layer->ensure_pool()->find_entry("peg.neutron_star_laser_sweep");
    const game::VfxEntry* beam = layer->ensure_pool()->find_entry("ball.laser_beam");
    EXPECT_EQ(sweep->queued_prewarm_count, 4);
    EXPECT_EQ(layer->ensure_pool()->find_entry("peg.supernova_decay")->queued_prewarm_count, 1);
    EXPECT_EQ(layer->ensure_pool()->find_entry("peg.supernova_full_board_impact")->queued_prewarm_count, 1);
    EXPECT_EQ(beam->queued_prewarm_count, 1) << "one laser beam node, not its table count of two";

    const size_t queued = layer->ensure_pool()->prewarm_queue_size();
    // Counts already queued are taken into account, so a second pass over the same items finds
    // nothing missing.
    context->bus->loadout_changed.emit();
    EXPECT_EQ(layer->ensure_pool()->prewarm_queue_size(), queued) << "an unchanged loadout queues nothing";
    test::front_door_frame(stage, 40);
    EXPECT_EQ(sweep->pooled_nodes.size(), 4u);
    // The sweep and the beam share a scene but never a node.
    ASSERT_FALSE(beam->pooled_nodes.empty());
    for (eng::ObjectId node : beam->pooled_nodes) {
        EXPECT_EQ(std::count(sweep->pooled_nodes.begin(), sweep->pooled_nodes.end(), node), 0);
    }
}

}  // namespace
