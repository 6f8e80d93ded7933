/*
 * Drives PegFieldController over a 27-slot auto layout and checks what each slot holds after
 * setup_pegs. The layout records in the run state are the lasting source: every setup_pegs call
 * rebuilds slots from them, while round-destroyed marks and temporary transforms sit on top and
 * end at different moments. The fixture passes no effect layer; the final test builds its own
 * stage with a real one and follows two effects from request to pooled node. The collection
 * progress cache outlives a single test, so the fixture resets it on both sides.
 */
#include "game/board/actors/peg_field_controller.h"

#include <gtest/gtest.h>

#include "game/board/actors/peg.h"
#include "game/board/layout/peg_auto_layout.h"
#include "game/fx/world/effects/peg_hits/peg_mineral_chip_burst.h"
#include "game/fx/world/effects/peg_hits/peg_shard_destroy_vfx.h"
#include "game/fx/world/effects/register_world_vfx_scenes.h"
#include "game/fx/world/framework/peg_vfx_factory.h"
#include "game/fx/world/framework/world_vfx_layer.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/run/collection_progress_service.h"
#include "game/run/items_database.h"
#include "tests/support/board_actors_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_user_dir.h"

namespace {

// The controller is given raw pointers to links, run, database and container, so those owners are
// declared before field and outlive it when members are destroyed in reverse order. user_dir comes
// first for the same reason: it is still in place when TearDown resets the cache.
struct PegField : ::testing::Test {
    test::ScopedUserDir user_dir;  // placing pegs records discoveries in the collection file
    test::BoardActorsStage board;
    test::BoardActorsRecordingBoard links;
    test::ScopedLogCapture quiet;  // the catalogue may complain about the test content folder
    std::unique_ptr<game::RunState> run = std::make_unique<game::RunState>();
    std::unique_ptr<game::ItemsDatabase> database = std::make_unique<game::ItemsDatabase>(run.get());
    game::PegAutoLayout* container = nullptr;
    game::PegFieldController field;
    std::shared_ptr<game::PegItem> owned;

    void SetUp() override {
        game::CollectionProgressService::reset_cache();
        auto layout = std::make_unique<game::PegAutoLayout>();
        // The pegs are created before the layout is handed to the host, so the controller finds
        // its slots already there in setup.
        layout->rebuild_pegs();
        container = board.host->add(std::move(layout));
        owned = std::make_shared<game::PegItem>();
        owned->display_name = "Bomb Peg";
        owned->catalog_id = "peg.bomb";
        run->item_pool.push_back(owned);
        // Starting from zero proves that the 27 expected later is written by setup_pegs and not
        // left over from the run state's default.
        run->total_peg_slots = 0;
        field.setup(&links, run.get(), database.get(), nullptr, container, nullptr);
    }
    void TearDown() override { game::CollectionProgressService::reset_cache(); }
    game::Peg* slot(int i) { return field.peg_slot_at(i); }
};

TEST_F(PegField, SetupPlacesOwnedPegsClearsUnknownIdsAndIgnoresOutOfRangeRecords) {
    // Three kinds of record: a known id at slot 3, an id that is in no pool at slot 5, and a known
    // id at 99, beyond the last slot, 26. The last one must neither crash nor displace the good
    // record, so the index lookup still answers 3.
    run->peg_layout = {{owned->id(), 3}, {"no_such_peg_1", 5}, {owned->id(), 99}};
    field.setup_pegs();
    EXPECT_EQ(run->total_peg_slots, 27);
    EXPECT_EQ(slot(3)->peg_item(), owned);
    EXPECT_TRUE(slot(3)->is_blocking());

    EXPECT_EQ(slot(5)->peg_item(), nullptr) << "an unknown id leaves the slot cleared, not a plain peg";
    EXPECT_TRUE(slot(5)->disabled());
    EXPECT_FALSE(slot(5)->body_shape_enabled());
    EXPECT_FALSE(slot(5)->hit_area_enabled());

    // Slot 0 has no record at all, which is not the same as an unknown id: it receives the stock
    // empty peg and stays solid, whereas slot 5 loses both its body and its hit area.
    ASSERT_NE(slot(0)->peg_item(), nullptr);
    EXPECT_EQ(slot(0)->peg_item()->catalog_id, "peg.empty");
    EXPECT_TRUE(slot(0)->is_blocking());
    EXPECT_EQ(slot(26)->slot_index(), 26);
    EXPECT_EQ(field.get_peg_index_by_item_id(owned->id()), 3);
}

TEST_F(PegField, RoundDestroyedSlotsStayClearedUntilTheRoundIsReset) {
    run->peg_layout = {{owned->id(), 7}};
    // Marked before the first setup_pegs, so the mark has to be stored by index and applied when
    // the slots are filled.
    field.mark_round_destroyed_peg_slot(7);
    field.mark_round_destroyed_peg_slot(40);  // out of range: remembered, never applied
    // The second pass shows that applying the mark does not use it up; a peg destroyed in one shot
    // must not return with the next.
    for (int shot = 0; shot < 2; ++shot) {
        field.setup_pegs();
        EXPECT_TRUE(slot(7)->disabled()) << shot;
        EXPECT_FALSE(slot(7)->hit_area_enabled()) << shot;
        EXPECT_EQ(field.get_peg_node_by_item_id(owned->id()), slot(7)) << "the layout still finds it";
    }
    // Dropping the marks is checked together with another setup_pegs, which then puts the item
    // from the untouched layout record back into slot 7.
    field.reset_round_runtime();
    field.setup_pegs();
    EXPECT_FALSE(slot(7)->disabled());
    EXPECT_EQ(slot(7)->peg_item(), owned);
}

TEST_F(PegField, TemporaryTransformLastsOneShot) {
    run->peg_layout = {{owned->id(), 2}};
    field.setup_pegs();
    auto stand_in = std::make_shared<game::PegItem>();
    stand_in->display_name = "Gold Peg";
    field.temp_transform_peg(2, stand_in, false);
    EXPECT_EQ(slot(2)->peg_item(), stand_in);
    EXPECT_TRUE(stand_in->temp);
    EXPECT_EQ(field.get_peg_index_by_item_id(stand_in->id()), -1);
    field.setup_pegs();
    EXPECT_EQ(slot(2)->peg_item(), owned);
}

TEST_F(PegField, ImpactsReachTheHandlerOnceAndChargesSpentInSlotOrder) {
    int impacts = 0;
    field.set_impact_handler([&]() { ++impacts; });
    // Binding twice must not connect the handler twice; with a doubled connection the single emit
    // below would count 2.
    field.bind_peg_nodes();
    field.bind_peg_nodes();
    slot(4)->impacted.emit();
    EXPECT_EQ(impacts, 1);

    run->peg_layout = {{owned->id(), 9}};
    field.setup_pegs();
    auto empty_slot_item = std::make_shared<game::PegItem>();
    // Slot 1 comes before slot 9 and holds 5 charges, so a walk that forgot to skip board-empty
    // items would spend there first. Instead the owned peg goes from 2 to 1, one charge per call.
    empty_slot_item->board_slot_empty = true;
    empty_slot_item->imperishable_charges = 5;
    slot(1)->put_peg_item(empty_slot_item);
    owned->imperishable_charges = 2;
    EXPECT_TRUE(field.consume_any_peg_imperishable_charge());
    EXPECT_EQ(owned->imperishable_charges, 1);
    EXPECT_EQ(empty_slot_item->imperishable_charges, 5) << "a board-empty slot is never charged";
}

TEST(PegFieldEffects, HitsAndDestroysReachTheRealWorldEffectLayer) {
    test::ScopedUserDir user_dir;
    test::ScopedLogCapture quiet;
    test::BoardActorsStage board;
    // The layer creates its effects from registered scene paths, so registration precedes the
    // requests.
    game::register_world_vfx_scenes(board.stage.scenes());
    auto* layer = board.stage.get_root()->make_child<game::WorldVfxLayer>();
    auto layout = std::make_unique<game::PegAutoLayout>();
    layout->rebuild_pegs();
    game::PegAutoLayout* container = board.host->add(std::move(layout));
    test::BoardActorsRecordingBoard links;
    game::RunState run;
    game::ItemsDatabase database(&run);
    game::PegFieldController field;
    field.setup(&links, &run, &database, nullptr, container, layer);

    auto hit = std::make_shared<eng::Dictionary>();
    (*hit)["vfx_scene"] = game::PegMineralChipBurst::SCENE_PATH;
    (*hit)["piece_count"] = int64_t{6};
    auto destroy = std::make_shared<eng::Dictionary>();
    (*destroy)["vfx_scene"] = game::PegShardDestroyVfx::SCENE_PATH;
    auto peg = std::make_shared<game::PegItem>();
    peg->hit_vfx_config = hit;
    peg->destroy_vfx_config = destroy;

    // The hit position becomes the burst's global position, which is checked below. Both play
    // calls go through the controller, so this also covers the layer passed to setup.
    field.play_peg_hit_vfx(peg->hit_vfx_config, eng::Vector2(120.0, 300.0), eng::Vector2(0.0, 1.0), 500.0);
    field.play_destroy_vfx_for_item(peg, eng::Vector2(200.0, 310.0), eng::Vector2(220.0, 200.0));
    // Pools are looked up after playing, and the same entries are read again once the effects end:
    // a node moves from active_nodes to pooled_nodes.
    game::PegVfxFactory* factory = layer->ensure_factory();
    const game::PegVfxPoolEntry* chips = factory->find_pool(game::PegMineralChipBurst::SCENE_PATH);
    const game::PegVfxPoolEntry* shards = factory->find_pool(game::PegShardDestroyVfx::SCENE_PATH);
    ASSERT_NE(chips, nullptr);
    ASSERT_NE(shards, nullptr);
    ASSERT_EQ(chips->active_nodes.size(), 1u);
    ASSERT_EQ(shards->active_nodes.size(), 1u);
    auto* burst = eng::object_cast<game::PegMineralChipBurst>(chips->active_nodes.front());
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->chips().size(), 6u);
    EXPECT_EQ(burst->get_global_position(), eng::Vector2(120.0, 300.0));
    // The chip burst lasts its config's default life (0.42 s) and is parked again for the next hit.
    for (int i = 0; i < 30; ++i) {
        // Thirty steps of 1/60 s make 0.5 s, just past both lifetimes, 0.42 s and 0.45 s.
        board.stage.process_frame(1.0 / 60.0);
    }
    EXPECT_EQ(chips->active_nodes.size(), 0u);
    EXPECT_EQ(chips->pooled_nodes.size(), 1u);
    EXPECT_EQ(shards->active_nodes.size(), 0u) << "the shards end after 0.45 s";
}

}  // namespace
