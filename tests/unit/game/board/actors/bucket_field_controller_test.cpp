/*
 * Runs the bucket field controller on a row of buckets and checks how it grades cards, marks a
 * multiplier, uses up and replaces buckets, and deals from a deck. The deck's field pile and the
 * buckets in the row describe the same slots by index, so both have to change together. Most tests
 * use small made-up cards with fixed scores; the last one deals shipped cards through the items
 * database.
 */
#include "game/board/actors/bucket_field_controller.h"

#include <gtest/gtest.h>

#include <map>

#include "game/board/actors/bucket.h"
#include "game/board/layout/bucket_auto_layout.h"
#include "game/items/bucket_deck.h"
#include "game/items/bucket_item.h"
#include "game/items/relic_item.h"
#include "game/items/run_state.h"
#include "game/items/stat_block.h"
#include "game/run/items_database.h"
#include "tests/support/board_actors_fixture.h"
#include "tests/support/economy_catalogue.h"
#include "tests/support/item_builders.h"

namespace {

/// A bucket card whose one rule answers a fixed score.
std::shared_ptr<game::BucketItem> card(const std::string& id, double score) {
    auto item = std::make_shared<game::BucketItem>();
    item->catalog_id = id;
    // Emptiness is a flag of its own, set here from the id; a score of 0 alone does not set it.
    item->empty_bucket = id == "bucket.empty";
    auto rule = std::make_shared<test::BucketValueTestRule>();
    rule->score = score;
    item->rules.push_back(rule);
    return item;
}

// The controller is given plain pointers to the run and the events. Both are declared before it,
// so they are destroyed after it.
struct BucketField : ::testing::Test {
    test::BoardActorsStage board;
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    game::BucketAutoLayout* row = nullptr;
    game::BoardEvents events;
    game::BucketFieldController field;
    std::map<std::string, double> scores{
        {"bucket.empty", 0.0}, {"bucket.low", 1.0}, {"bucket.mid", 3.0}, {"bucket.high", 9.0}};

    void SetUp() override {
        row = board.host->make_child<game::BucketAutoLayout>();
        field.setup(run.get(), nullptr, row, {}, &events);
        // No database is passed to setup(), so cards are looked up here by id. An id that is not
        // in the table gives null.
        field.set_definition_lookup([this](const std::string& id) -> std::shared_ptr<game::BucketItem> {
            auto it = scores.find(id);
            return it == scores.end() ? nullptr : card(id, it->second);
        });
    }
    game::Bucket* bucket(int i) { return dynamic_cast<game::Bucket*>(row->get_child(i)); }
    // Writes the same ids to the field pile and to the buckets, slot by slot, and refreshes only
    // after the last card is in, because the top markers depend on comparing all the scores.
    void deal(const std::vector<std::string>& ids) {
        run->bucket_deck = std::make_shared<game::BucketDeck>();
        run->bucket_deck->initialized = true;
        run->bucket_deck->field_pile = ids;
        for (size_t i = 0; i < ids.size(); ++i)
            bucket(static_cast<int>(i))->assign_bucket_item(card(ids[i], scores[ids[i]]), false);
        field.refresh_labels_and_top_markers();
    }
};

TEST_F(BucketField, ScoresOfCardsDriveTheGradeAndTheTopMarkers) {
    deal({"bucket.low", "bucket.high", "bucket.high", "bucket.mid", "bucket.low", "bucket.low", "bucket.low",
          "bucket.low", "bucket.low", "bucket.empty"});
    EXPECT_TRUE(bucket(1)->is_triangle_visible());
    EXPECT_TRUE(bucket(2)->is_triangle_visible()) << "equal top scores both show the triangle";
    EXPECT_FALSE(bucket(3)->is_triangle_visible());
    EXPECT_FALSE(bucket(9)->has_reward_item());
    // Nine of the ten cards score above 0; the empty one at the end does not count.
    EXPECT_EQ(field.get_positive_buckets().size(), 9u);
}

TEST_F(BucketField, MarkedMultiplierIsPeekedTwiceButConsumedOnce) {
    deal({"bucket.low", "bucket.mid", "bucket.empty"});
    field.mark_bucket_multiplier(bucket(2), 3.0);
    EXPECT_EQ(field.marked_bucket(), nullptr) << "an empty bucket is not marked";
    const auto source = std::make_shared<game::RelicItem>();
    field.mark_bucket_multiplier(bucket(1), 3.0, source);
    EXPECT_TRUE(bucket(1)->is_triangle_visible());
    EXPECT_EQ(field.peek_marked_bucket_multiplier(bucket(1)).source_item, source);
    // Peeking leaves the mark in place, so two peeks agree. Consuming returns it once and clears
    // it, and the multiplier goes back to 1, which changes no score.
    EXPECT_EQ(field.peek_marked_bucket_multiplier(bucket(1)).multiplier, 3.0);
    EXPECT_FALSE(field.peek_marked_bucket_multiplier(bucket(1)).empty());
    EXPECT_TRUE(field.peek_marked_bucket_multiplier(bucket(0)).empty());
    EXPECT_EQ(field.consume_marked_bucket_multiplier(bucket(1)).source_item, source);
    EXPECT_TRUE(field.consume_marked_bucket_multiplier(bucket(1)).empty());
    EXPECT_DOUBLE_EQ(field.marked_bucket_multiplier_value, 1.0);
}

TEST_F(BucketField, ConsumedBucketLeavesTheEmptyTextInTheFieldPile) {
    deal({"bucket.low", "bucket.mid"});
    int refreshes = 0;
    events.bucket_cards_refresh.connect([&](game::Bucket*) { ++refreshes; });
    EXPECT_TRUE(field.consume_field_bucket(bucket(1)));
    // The entry is blanked, not erased, so the pile keeps one entry for each slot and the indexes
    // still match the buckets.
    EXPECT_EQ(run->bucket_deck->field_pile[1], "");
    EXPECT_FALSE(bucket(1)->has_reward_item());
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(field.consume_field_bucket(nullptr));
}

TEST_F(BucketField, ReplaceLowestTakesOnlyStrictlyBetterCards) {
    deal({"bucket.mid", "bucket.low", "bucket.high"});
    // Cards are drawn from the end. The lowest bucket scores 1: the low card drawn first only
    // equals it and is thrown away, then the high card with 9 wins. The low card at the front is
    // never drawn.
    run->bucket_deck->draw_pile = {"bucket.low", "bucket.high", "bucket.low"};
    const std::vector<game::BucketActor*> replaced = field.replace_lowest_buckets(1);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0], static_cast<game::BucketActor*>(bucket(1)));
    EXPECT_EQ(run->bucket_deck->field_pile[1], "bucket.high");
    // The low card drawn first was not better than low: it went to the discard pile, with the old card.
    EXPECT_EQ(run->bucket_deck->discard_pile, (std::vector<std::string>{"bucket.low", "bucket.low"}));

    // With both piles empty there is nothing to draw, so no bucket is replaced and nobody is told
    // of a change.
    run->bucket_deck->draw_pile.clear();
    run->bucket_deck->discard_pile.clear();
    int changed = 0;
    field.participants_changed.connect([&]() { ++changed; });
    EXPECT_TRUE(field.replace_lowest_buckets(2).empty());
    EXPECT_EQ(changed, 0);
}

}  // namespace

namespace {

TEST(BucketFieldDeal, ShortDeckLeavesTheLastSlotsWithoutReward) {
    test::EconomyShippedContent content;
    test::BoardActorsStage board;
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    game::ItemsDatabase database(run.get());
    auto* row = board.host->make_child<game::BucketAutoLayout>();
    game::BucketFieldController field;
    field.setup(run.get(), &database, row);
    run->bucket_deck = std::make_shared<game::BucketDeck>();
    run->bucket_deck->initialized = true;
    // Three cards for ten slots: the deal fills the row from the left and leaves the other seven
    // without a reward, and the field pile holds just the three cards dealt.
    run->bucket_deck->draw_pile = {"bucket.x1_0", "bucket.x2_1", "bucket.x2_1"};
    field.setup_buckets();

    auto bucket = [&](int i) { return dynamic_cast<game::Bucket*>(row->get_child(i)); };
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(bucket(i)->has_reward_item()) << i;
    for (int i = 3; i < 10; ++i)
        EXPECT_FALSE(bucket(i)->has_reward_item()) << i;
    // Dealt from the end of the draw pile: x2_1, x2_1, x1_0.
    EXPECT_EQ(run->bucket_deck->field_pile,
              (std::vector<std::string>{"bucket.x2_1", "bucket.x2_1", "bucket.x1_0"}));
    // The last card of the draw pile lands in the first bucket and the first card in the third,
    // matching the order of the field pile.
    EXPECT_EQ(bucket(0)->bucket_item()->catalog_id, "bucket.x2_1");
    EXPECT_EQ(bucket(2)->bucket_item()->catalog_id, "bucket.x1_0");
}

}  // namespace
