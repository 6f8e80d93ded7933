/*
 * Checks how the factory pools peg effects, limits plays per frame and turns content into a
 * config. Two fake effects stand in for real scenes: one takes a node per hit, the other merges
 * hits into one node. A play goes from config to scene path to pool entry, and the tests read that
 * entry's pooled and active lists. Stepping a frame renews the play budget, and pool entries are
 * looked up by scene path.
 */
#include "game/fx/world/framework/peg_vfx_factory.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/stage.h"
#include "game/fx/world/effects/peg_hits/peg_hit_vfx_config.h"
#include "tests/support/front_door_fake_vfx.h"

namespace {

using game::PegVfxFactory;
using test::FrontDoorFakePegVfx;

constexpr const char* SPARK = "tests/peg_spark";
constexpr const char* VORTEX = "tests/peg_vortex";

// Returns a new dictionary on each call, so two calls with the same scene give distinct configs.
// The merging test needs this to show that the scene path, not the config object, picks the pool.
std::shared_ptr<const eng::Dictionary> config_for(const char* scene, double lifetime = 0.42) {
    auto config = std::make_shared<eng::Dictionary>();
    (*config)["vfx_scene"] = scene;
    (*config)["lifetime"] = lifetime;
    return config;
}

class PegVfxFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag tells the fake whether it merges: false takes a new node for each overlapping
        // hit, true takes further hits on the node already playing. Both scenes are registered
        // before the factory exists, so they are known whenever it needs them.
        stage.scenes().register_scene(SPARK, [] { return std::make_unique<FrontDoorFakePegVfx>(false); });
        stage.scenes().register_scene(VORTEX, [] { return std::make_unique<FrontDoorFakePegVfx>(true); });
        factory = stage.get_root()->make_child<PegVfxFactory>();
    }
    // Gives the front active node of a scene, or null when the scene has no pool yet or nothing is
    // playing, so callers check the result before they read it.
    FrontDoorFakePegVfx* first_playing(const char* scene) {
        const game::PegVfxPoolEntry* pool = factory->find_pool(scene);
        return pool != nullptr && !pool->active_nodes.empty()
                   ? eng::object_cast<FrontDoorFakePegVfx>(pool->active_nodes.front())
                   : nullptr;
    }

    eng::Stage stage;
    PegVfxFactory* factory = nullptr;
};

TEST_F(PegVfxFactoryTest, The49thPlayOfAFrameIsDropped) {
    const auto spark = config_for(SPARK);
    // Forty-eight hits use up the frame's budget exactly, with no drop so far. The destroy play
    // that follows is the 49th, which shows that hits and destroys draw on the same budget.
    for (int i = 0; i < 48; ++i) {
        factory->play_hit_vfx(spark, eng::Vector2(10.0, 10.0), eng::Vector2(0.0, 1.0), 300.0);
    }
    EXPECT_EQ(factory->get_dropped_play_count(), 0);
    factory->play_destroy_vfx(spark, eng::Vector2());
    EXPECT_EQ(factory->get_dropped_play_count(), 1);
    EXPECT_EQ(factory->find_pool(SPARK)->active_nodes.size(), 48u);
    // A new frame renews the budget, so the next hit is accepted. The drop count is a running
    // total and stays at 1 instead of starting again.
    test::front_door_frame(stage);
    factory->play_hit_vfx(spark, eng::Vector2(), eng::Vector2(0.0, 1.0), 300.0);
    EXPECT_EQ(factory->get_dropped_play_count(), 1);
    EXPECT_EQ(factory->debug_metrics().get("dropped_play_count").as_int(), 1);
}

TEST_F(PegVfxFactoryTest, MergingEffectGetsOneNodeAndTakesHitsOfEveryConfigOfItsScene) {
    // Four nodes are requested but only one is pooled, as a merging effect never needs a second
    // one.
    factory->prewarm_config(config_for(VORTEX), 4);
    test::front_door_frame(stage, 6);
    EXPECT_EQ(factory->find_pool(VORTEX)->pooled_nodes.size(), 1u);

    factory->play_hit_vfx(config_for(VORTEX, 0.3), eng::Vector2(), eng::Vector2(0.0, 1.0), 100.0);
    // This config has another lifetime but the same scene, so it goes to the node already playing.
    // That node sees one real play and one appended hit, not two plays.
    factory->play_hit_vfx(config_for(VORTEX, 0.9), eng::Vector2(5.0, 5.0), eng::Vector2(0.0, 1.0), 100.0);
    FrontDoorFakePegVfx* node = first_playing(VORTEX);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->hits, 1);
    EXPECT_EQ(node->appended, 1);
    EXPECT_EQ(factory->find_pool(VORTEX)->active_nodes.size(), 1u);
}

TEST_F(PegVfxFactoryTest, EndedNodeIsParkedAtOnceAndServesTheNextHit) {
    const auto spark = config_for(SPARK);
    factory->play_hit_vfx(spark, eng::Vector2(30.0, 40.0), eng::Vector2(0.0, 1.0), 200.0);
    FrontDoorFakePegVfx* node = first_playing(SPARK);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->get_global_position(), eng::Vector2(30.0, 40.0));
    const eng::ObjectId first_id = node->id();
    // No frame is stepped between the end and the checks, so the node must be back in the pool and
    // hidden before this call returns. A later cleanup would fail the next line.
    node->end();
    EXPECT_EQ(factory->find_pool(SPARK)->pooled_nodes.size(), 1u);
    EXPECT_FALSE(node->is_visible());
    factory->play_hit_vfx(spark, eng::Vector2(), eng::Vector2(0.0, 1.0), 200.0);
    // The same id and a hit count of 2 together prove that the node was reused and not replaced by
    // a fresh one.
    EXPECT_EQ(first_playing(SPARK)->id(), first_id);
    EXPECT_EQ(first_playing(SPARK)->hits, 2);
}

TEST_F(PegVfxFactoryTest, PlaysWithoutASceneAreDroppedAfterSpendingBudget) {
    // Three ways to have no scene: a null config, a config without the field and a path nobody
    // registered. None may crash, and none counts as dropped, since that number covers only plays
    // refused by the frame budget.
    factory->play_hit_vfx(nullptr, eng::Vector2(), eng::Vector2(), 0.0);
    factory->play_destroy_vfx(std::make_shared<eng::Dictionary>(), eng::Vector2());
    factory->play_hit_vfx(config_for("tests/no_such_scene"), eng::Vector2(), eng::Vector2(), 0.0);
    EXPECT_EQ(factory->get_dropped_play_count(), 0);
    // The unknown path still gets a pool entry, which this line reads, but no node ever becomes
    // active in it.
    EXPECT_EQ(factory->find_pool("tests/no_such_scene")->active_nodes.size(), 0u);
}

TEST(PegHitVfxConfig, ReadsContentAndKeepsValuesInRange) {
    eng::Dictionary data;
    data["vfx_scene"] = "scenes/x";
    // Each of these values is out of range on purpose: 99 pieces are cut to 32, a maximum speed of
    // 50 is raised to the minimum of 200, and a lifetime of -1 becomes 0.
    data["piece_count"] = int64_t{99};
    data["speed_min"] = 200.0;
    data["speed_max"] = 50.0;
    data["lifetime"] = -1.0;
    data["primary_color"] = eng::Color(0.5f, 0.25f, 1.0f, 1.0f);
    const game::PegHitVfxConfig config = game::PegHitVfxConfig::from_dictionary(data);
    EXPECT_EQ(config.vfx_scene, "scenes/x");
    EXPECT_EQ(config.piece_count, 32);
    EXPECT_DOUBLE_EQ(config.speed_max, 200.0) << "never slower than the minimum";
    EXPECT_DOUBLE_EQ(config.lifetime, 0.0);
    EXPECT_EQ(config.primary_color, eng::Color(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_DOUBLE_EQ(config.gravity, 360.0) << "missing fields keep their defaults";
}

}  // namespace
