/*
 * Plays and prewarms fake effects through a VfxPool and checks how each request ends and where the
 * nodes go. A request carries a handle that stays open while its effect runs; the pool completes
 * it with an empty result on success or with a reason on refusal. Nodes move from the prewarm
 * queue to the parked list, from there to the active list on a play, and back to parked at the end
 * of the frame in which they finish. Many checks therefore depend on whether a frame has been
 * stepped between two plays.
 */
#include "game/fx/world/framework/vfx_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/project_settings.h"
#include "engine/scene/stage.h"
#include "game/core/vfx_request.h"
#include "game/fx/world/framework/vfx_context_handle.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "tests/support/front_door_fake_vfx.h"

namespace {

using game::VfxPool;
using game::VfxRequest;
using game::VfxRequestRef;
using test::FrontDoorFakeVfx;
using Merge = FrontDoorFakeVfx::Merge;

constexpr const char* FAKE_SCENE = "tests/fake_vfx";
constexpr const char* APPEND_SCENE = "tests/fake_vfx_append";
constexpr const char* APPEND_DONE_SCENE = "tests/fake_vfx_append_done";
constexpr const char* OWN_DONE_SCENE = "tests/fake_vfx_own_done";
constexpr const char* PLAIN_SCENE = "tests/plain_node";

class VfxPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Overrides are static state shared by the whole process. They are cleared before the pool
        // is built and again in TearDown, so a budget set by one test cannot reach another.
        eng::ProjectSettings::clear_overrides();
        auto& scenes = stage.scenes();
        scenes.register_scene(FAKE_SCENE, [] { return std::make_unique<FrontDoorFakeVfx>(); });
        scenes.register_scene(APPEND_SCENE, [] { return std::make_unique<FrontDoorFakeVfx>(Merge::APPEND); });
        scenes.register_scene(APPEND_DONE_SCENE, [] {
            return std::make_unique<FrontDoorFakeVfx>(Merge::APPEND_WITH_COMPLETION);
        });
        scenes.register_scene(OWN_DONE_SCENE,
                              [] { return std::make_unique<FrontDoorFakeVfx>(Merge::PLAY_WITH_COMPLETION); });
        // A bare node that lacks the effect interface of the fakes, used to get a play refused for
        // its type.
        scenes.register_scene(PLAIN_SCENE, [] { return std::make_unique<eng::Node>("Plain"); });
        layer = stage.get_root()->make_child<eng::Node>("Layer");
        pool = layer->make_child<VfxPool>();
    }
    void TearDown() override { eng::ProjectSettings::clear_overrides(); }

    VfxRequestRef request(const std::string& vfx_id, bool awaited = true) {
        return VfxRequest::make(vfx_id, eng::Vector2(100.0, 200.0), {}, awaited);
    }
    VfxRequestRef play(const std::string& vfx_id) {
        VfxRequestRef made = request(vfx_id);
        pool->play(made, layer);
        return made;
    }
    // Maps a handle to one of three outcomes: "<pending>" while open, an empty string when
    // completed without a reason, or the refusal reason itself.
    static std::string reason(const VfxRequestRef& made) {
        return made->handle->completed ? made->handle->result.get("reason", "").as_string() : "<pending>";
    }
    // Active lists hold object ids, so the node is looked up through the cast. Null comes back for
    // an unknown id, an index past the list, or a node of another type.
    FrontDoorFakeVfx* playing(const std::string& vfx_id, size_t index = 0) {
        const game::VfxEntry* entry = pool->find_entry(vfx_id);
        return entry != nullptr && index < entry->active_nodes.size()
                   ? eng::object_cast<FrontDoorFakeVfx>(entry->active_nodes[index])
                   : nullptr;
    }

    eng::Stage stage;
    // Both pointers only observe; the stage's tree owns the nodes. A test that detaches the pool
    // must keep the returned unique_ptr alive while it still uses this pointer.
    eng::Node* layer = nullptr;
    VfxPool* pool = nullptr;
};

TEST_F(VfxPoolTest, BudgetRefusesThe49thPlayOfAFrameMergesIncluded) {
    eng::Dictionary merge;
    merge["singleton_merge"] = true;
    pool->register_vfx("fx.merge", APPEND_SCENE, merge);
    pool->register_vfx("fx.plain", FAKE_SCENE);

    // 24 rounds of two plays use up 48 plays with no frame in between, so the next registered play
    // is number 49.
    for (int i = 0; i < 24; ++i) {
        EXPECT_NE(reason(play("fx.merge")), "vfx_play_budget_exhausted");
        play("fx.plain");
    }
    // Unregistered ids are refused before the budget is touched.
    EXPECT_EQ(reason(play("fx.unknown")), "unregistered_vfx");
    VfxRequestRef over = play("fx.plain");
    EXPECT_EQ(reason(over), "vfx_play_budget_exhausted");
    // The fallback is true, so a result without the "played" key would fail here too.
    EXPECT_FALSE(over->handle->result.get("played", true).as_bool());
    // Two plays were refused, but the unregistered one does not count as dropped.
    EXPECT_EQ(pool->debug_counter_snapshot().get("dropped_play_count").as_int(), 1);
    // The first of the 24 merge plays starts the node and the other 23 join it. Those 23 still
    // used up budget, or the 49th play would have gone through.
    EXPECT_EQ(pool->debug_metrics()
                  .get("entries")
                  .as_dictionary()
                  .get("fx.merge")
                  .as_dictionary()
                  .get("merged_plays")
                  .as_int(),
              23);

    test::front_door_frame(stage);
    EXPECT_EQ(reason(play("fx.plain")), "<pending>") << "a new frame has a new budget";
}

TEST_F(VfxPoolTest, BudgetFollowsTheSettingAndNeverDropsBelowOne) {
    // The override has to be in place before the pool is created, hence a second pool: the
    // fixture's own was built in SetUp. A setting of 0 is raised to 1, so the first play runs and
    // the second is refused.
    eng::ProjectSettings::set_override(VfxPool::PLAYS_PER_FRAME_SETTING, int64_t{0});
    auto* tight = layer->make_child<VfxPool>();
    EXPECT_EQ(tight->get_max_plays_per_frame(), 1);
    tight->register_vfx("fx.plain", FAKE_SCENE);
    auto first = request("fx.plain");
    auto second = request("fx.plain");
    tight->play(first, layer);
    tight->play(second, layer);
    EXPECT_FALSE(first->handle->completed);
    EXPECT_EQ(reason(second), "vfx_play_budget_exhausted");
}

TEST_F(VfxPoolTest, PrewarmMakesOneNodePerFrameAndCountsQueuedAndPlayingNodes) {
    eng::Dictionary options;
    options["prewarm_count"] = int64_t{3};
    pool->register_vfx("fx.plain", FAKE_SCENE, options);
    const game::VfxEntry* entry = pool->find_entry("fx.plain");
    EXPECT_EQ(entry->queued_prewarm_count, 3);
    EXPECT_EQ(pool->prewarm_queue_size(), 3u);

    test::front_door_frame(stage);  // the drain starts at the end of this frame and makes one
    EXPECT_EQ(entry->pooled_nodes.size(), 1u);
    test::front_door_frame(stage);
    EXPECT_EQ(entry->pooled_nodes.size(), 2u);

    // Two parked, one queued: asking for 2 or 3 adds nothing.
    pool->prewarm("fx.plain", 2);
    pool->prewarm("fx.plain", 3);
    EXPECT_EQ(pool->prewarm_queue_size(), 1u);
    // A playing node counts too.
    play("fx.plain");
    pool->prewarm("fx.plain", 3);
    EXPECT_EQ(pool->prewarm_queue_size(), 1u);

    test::front_door_frame(stage, 3);
    EXPECT_TRUE(pool->is_prewarm_idle());
    // The sum is checked rather than the parked count, because the played node was never ended and
    // is still active.
    EXPECT_EQ(entry->pooled_nodes.size() + entry->active_nodes.size(), 3u);
    // A parked node stays in the tree, hidden, under a holder node named "CachedVfx".
    const eng::Node* parked = eng::object_cast<eng::Node>(entry->pooled_nodes.front());
    EXPECT_FALSE(parked->is_visible());
    EXPECT_EQ(parked->get_parent()->get_name(), "CachedVfx");
}

TEST_F(VfxPoolTest, DrainCutShortByLeavingTheTreeResumesOnReentry) {
    eng::Dictionary options;
    options["prewarm_count"] = int64_t{3};
    pool->register_vfx("fx.plain", FAKE_SCENE, options);
    test::front_door_frame(stage);
    ASSERT_EQ(pool->prewarm_queue_size(), 2u);

    // Holding the detached node keeps the pool and its two queued units alive while it is outside
    // the tree.
    std::unique_ptr<eng::Node> detached = layer->remove_child(pool);
    test::front_door_frame(stage, 3);
    EXPECT_EQ(pool->prewarm_queue_size(), 2u) << "nothing is made outside the tree";

    // The pool returns under the root instead of its former layer, so resuming depends on entering
    // the tree and not on the parent.
    stage.get_root()->add_child(std::move(detached));
    test::front_door_frame(stage, 3);
    EXPECT_EQ(pool->prewarm_queue_size(), 0u);
    EXPECT_TRUE(pool->is_prewarm_idle());
    EXPECT_EQ(pool->find_entry("fx.plain")->pooled_nodes.size(), 3u);
}

TEST_F(VfxPoolTest, MergeResultsFollowTheOperationsTheRunningEffectOffers) {
    struct Case {
        const char* scene;
        bool second_completes_at_once;
    };
    // append_play and a plain restart complete the merged request at once; the per-play
    // completion flavours complete it when that play's part ends.
    const Case cases[] = {
        {APPEND_SCENE, true},
        {APPEND_DONE_SCENE, false},
        {OWN_DONE_SCENE, true},
        {FAKE_SCENE, true},
    };
    // No frame is stepped in this loop, so the four cases share one frame's budget: 8 plays, well
    // under 48.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        eng::Dictionary merge;
        merge["singleton_merge"] = true;
        // Deriving the id from the scene gives each case its own entry, so no merge can join a
        // node from an earlier case.
        const std::string vfx_id = std::string("fx.") + c.scene;
        pool->register_vfx(vfx_id, c.scene, merge);
        VfxRequestRef first = play(vfx_id);
        VfxRequestRef second = play(vfx_id);
        EXPECT_EQ(second->handle->completed, c.second_completes_at_once);
        EXPECT_FALSE(first->handle->completed);
        EXPECT_EQ(pool->find_entry(vfx_id)->active_nodes.size(), 1u) << "one node draws both";
        FrontDoorFakeVfx* node = playing(vfx_id);
        ASSERT_NE(node, nullptr);
        // Ending the shared node closes whatever is still open: the first handle in each case, and
        // the second one as well where its completion was deferred.
        node->end();
        EXPECT_TRUE(first->handle->completed);
        EXPECT_TRUE(second->handle->completed);
        EXPECT_TRUE(first->handle->result.empty()) << "success carries no key";
        EXPECT_TRUE(second->handle->result.empty());
    }
}

TEST_F(VfxPoolTest, PermanentIdWithoutRuntimeInstantiationRefusesUntilItsNodeIsParked) {
    eng::Dictionary options;
    options["prewarm_count"] = int64_t{1};
    options["permanent_pool"] = true;
    // With runtime creation off, the single prewarmed node is the whole supply, and a play that
    // finds it busy is refused instead of making another.
    options["allow_runtime_instantiate"] = false;
    pool->register_vfx("fx.single", FAKE_SCENE, options);
    // Two frames let the drain make and park the node before the first play asks for it.
    test::front_door_frame(stage, 2);

    VfxRequestRef first = play("fx.single");
    EXPECT_EQ(reason(play("fx.single")), "no_available_node") << "its only node is playing";
    playing("fx.single")->end();
    EXPECT_TRUE(first->handle->completed);
    EXPECT_TRUE(first->handle->result.empty());
    // Ended this frame: not parked before the end of the frame.
    EXPECT_EQ(reason(play("fx.single")), "no_available_node");
    test::front_door_frame(stage);
    EXPECT_EQ(reason(play("fx.single")), "<pending>");
    // The two refusals above are both counted; the check is a lower bound.
    EXPECT_GE(pool->debug_counter_snapshot().get("no_available_count").as_int(), 2);
}

TEST_F(VfxPoolTest, ParkedNodeIsReusedAndANodeWithoutTheContractIsRefused) {
    pool->register_vfx("fx.plain", FAKE_SCENE);
    play("fx.plain");
    FrontDoorFakeVfx* node = playing("fx.plain");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->get_parent(), layer);
    EXPECT_TRUE(node->recycle_on_finish);
    // The id is kept rather than the pointer, so the comparison after the frame identifies the
    // object itself.
    const eng::ObjectId first_id = node->id();
    node->end();
    // Parking happens at the end of the frame, so without this step the next play would find no
    // parked node to reuse.
    test::front_door_frame(stage);
    play("fx.plain");
    EXPECT_EQ(playing("fx.plain")->id(), first_id);
    EXPECT_EQ(pool->debug_counter_snapshot().get("pool_hit_count").as_int(), 1);

    pool->register_vfx("fx.bad", PLAIN_SCENE);
    EXPECT_EQ(reason(play("fx.bad")), "invalid_vfx_node");
    // Registering an id whose scene does not exist is accepted. The problem shows at play time, as
    // "no_available_node" and not as "unregistered_vfx".
    pool->register_vfx("fx.missing", "tests/nothing_here");
    EXPECT_EQ(reason(play("fx.missing")), "no_available_node");
}

TEST_F(VfxPoolTest, UnboundPoolInjectsAnEmptyContextWhereAsked) {
    eng::Dictionary options;
    options["inject_context"] = true;
    options["use_canvas_position"] = true;
    pool->register_vfx("fx.context", FAKE_SCENE, options);
    play("fx.context");
    FrontDoorFakeVfx* node = playing("fx.context");
    ASSERT_NE(node, nullptr);
    // The key is present even without a bound context, with a null value, so an effect can tell
    // "asked for but empty" from "not asked for".
    EXPECT_TRUE(node->last_params.has("context"));
    EXPECT_TRUE(node->last_params.get("context").is_null());
    EXPECT_EQ(node->context, nullptr);
    // With use_canvas_position the node lands on the position given in the request, which the
    // fixture sets to (100, 200).
    EXPECT_EQ(node->get_global_position(), eng::Vector2(100.0, 200.0));

    // Bound, the param itself leads to the run context.
    auto context = std::make_shared<game::GameContext>(nullptr, std::make_shared<game::GameEventBus>());
    pool->bind(context);
    // The first play was given its params before the bind. It is ended and parked so that a fresh
    // play carries the new context.
    node->end();
    test::front_door_frame(stage);
    play("fx.context");
    FrontDoorFakeVfx* again = playing("fx.context");
    ASSERT_NE(again, nullptr);
    // The param is a handle that has to be resolved; it leads to the same shared context object
    // that was bound.
    EXPECT_EQ(game::VfxContextHandle::resolve(again->last_params.get("context")), context);
    EXPECT_EQ(again->context, context);
}

}  // namespace
