#include "game/board/actors/peg_field_controller.h"

#include <gtest/gtest.h>

#include "game/board/actors/peg.h"
#include "game/board/layout/peg_auto_layout.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/run/collection_progress_service.h"
#include "game/run/items_database.h"
#include "tests/support/board_actors_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_user_dir.h"

namespace {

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
        game::CollectionProgressService::_reset_cache();
        auto layout = std::make_unique<game::PegAutoLayout>();
        layout->rebuild_pegs();
        container = board.host->add(std::move(layout));
        owned = std::make_shared<game::PegItem>();
        owned->display_name = "Bomb Peg";
        owned->catalog_id = "peg.bomb";
        run->item_pool.push_back(owned);
        run->total_peg_slots = 0;
        field.setup(&links, run.get(), database.get(), nullptr, container, nullptr);
    }
    void TearDown() override { game::CollectionProgressService::_reset_cache(); }
    game::Peg* slot(int i) { return field.peg_slot_at(i); }
};

TEST_F(PegField, SetupPlacesOwnedPegsClearsUnknownIdsAndIgnoresOutOfRangeRecords) {
    run->peg_layout = {{owned->id(), 3}, {"no_such_peg_1", 5}, {owned->id(), 99}};
    field.setup_pegs();
    EXPECT_EQ(run->total_peg_slots, 27);
    EXPECT_EQ(slot(3)->peg_item(), owned);
    EXPECT_TRUE(slot(3)->is_blocking());

    EXPECT_EQ(slot(5)->peg_item(), nullptr) << "an unknown id leaves the slot cleared, not a plain peg";
    EXPECT_TRUE(slot(5)->disabled());
    EXPECT_FALSE(slot(5)->body_shape_enabled());
    EXPECT_FALSE(slot(5)->hit_area_enabled());

    ASSERT_NE(slot(0)->peg_item(), nullptr);
    EXPECT_EQ(slot(0)->peg_item()->catalog_id, "peg.empty");
    EXPECT_TRUE(slot(0)->is_blocking());
    EXPECT_EQ(slot(26)->slot_index(), 26);
    EXPECT_EQ(field.get_peg_index_by_item_id(owned->id()), 3);
}

TEST_F(PegField, RoundDestroyedSlotsStayClearedUntilTheRoundIsReset) {
    run->peg_layout = {{owned->id(), 7}};
    field.mark_round_destroyed_peg_slot(7);
    field.mark_round_destroyed_peg_slot(40);  // out of range: remembered, never applied
    for (int shot = 0; shot < 2; ++shot) {
        field.setup_pegs();
        EXPECT_TRUE(slot(7)->disabled()) << shot;
        EXPECT_FALSE(slot(7)->hit_area_enabled()) << shot;
        EXPECT_EQ(field.get_peg_node_by_item_id(owned->id()), slot(7)) << "the layout still finds it";
    }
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

TEST_F(PegField, ImpactsAreRelayedOnceAndChargesSpentInSlotOrder) {
    int relayed = 0;
    field.peg_impacted.connect([&]() { ++relayed; });
    field.bind_peg_nodes();
    field.bind_peg_nodes();
    slot(4)->impacted.emit();
    EXPECT_EQ(relayed, 1);

    run->peg_layout = {{owned->id(), 9}};
    field.setup_pegs();
    auto empty_slot_item = std::make_shared<game::PegItem>();
    empty_slot_item->board_slot_empty = true;
    empty_slot_item->imperishable_charges = 5;
    slot(1)->put_peg_item(empty_slot_item);
    owned->imperishable_charges = 2;
    EXPECT_TRUE(field.consume_any_peg_imperishable_charge());
    EXPECT_EQ(owned->imperishable_charges, 1);
    EXPECT_EQ(empty_slot_item->imperishable_charges, 5) << "a board-empty slot is never charged";
}

}  // namespace
