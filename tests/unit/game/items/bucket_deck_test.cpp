/*
 * Checks the bucket deck as cards travel between its three piles. A deal discards the old field,
 * takes cards from the back of the draw pile and reshuffles the discards once that runs dry; an
 * uninitialized deck first fills itself with 12 starting cards. An empty string marks a consumed
 * field slot, which keeps the other slots at their index until the next deal drops it. Randomness
 * comes from the run or from a seeded generator, so equal starting states must give equal results.
 */
#include "game/items/bucket_deck.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "game/items/bucket_item.h"
#include "game/items/run_state.h"
#include "game/run/items_database.h"
#include "tests/support/economy_catalogue.h"
#include "tests/support/log_capture.h"

namespace {

using game::BucketDeck;

// Tallies the three piles together, so moving a card between piles does not change the outcome.
// Blank slots are counted under the empty key.
std::map<std::string, int> card_counts(const BucketDeck& deck) {
    std::map<std::string, int> counts;
    for (const auto* pile : {&deck.draw_pile, &deck.field_pile, &deck.discard_pile}) {
        for (const std::string& card : *pile) {
            ++counts[card];
        }
    }
    return counts;
}

// Leaves the blanks out, so consumed cards no longer count towards the deck.
int64_t total_cards(const BucketDeck& deck) {
    int64_t total = 0;
    for (const auto& [card, count] : card_counts(deck)) {
        total += card.empty() ? 0 : count;
    }
    return total;
}

class BucketDeckTest : public ::testing::Test {
protected:
    // Members are built in this order: the content is up before the run is generated, and the
    // database takes a pointer to that run, so it must come last and be destroyed first.
    test::EconomyShippedContent content;
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    game::ItemsDatabase database{run.get()};
};

TEST_F(BucketDeckTest, FirstDealInitializesAndDealsOnlyInitialCards) {
    ASSERT_TRUE(run->bucket_deck);
    BucketDeck& deck = *run->bucket_deck;
    EXPECT_FALSE(deck.initialized);

    const auto dealt = deck.deal_field(run.get(), database, 7);

    EXPECT_TRUE(deck.initialized);
    // The starting deck has 6 + 4 + 2 = 12 cards, so a field of seven leaves five to draw.
    EXPECT_EQ(deck.draw_pile.size(), 5u);
    EXPECT_EQ(deck.field_pile.size(), 7u);
    ASSERT_EQ(dealt.size(), 7u);
    for (size_t i = 0; i < dealt.size(); ++i) {
        // With every template found, the returned items line up with the field slots one to one.
        EXPECT_EQ(dealt[i]->catalog_id, deck.field_pile[i]);
        EXPECT_TRUE(dealt[i]->catalog_id == "bucket.x1_0" || dealt[i]->catalog_id == "bucket.x1_1" ||
                    dealt[i]->catalog_id == "bucket.x2_1");
    }
    EXPECT_EQ(card_counts(deck),
              (std::map<std::string, int>{{"bucket.x1_0", 6}, {"bucket.x1_1", 4}, {"bucket.x2_1", 2}}));
    // The whole first deal, initialization included, advances the run's count for this stream by
    // one.
    EXPECT_EQ(run->content_roll_count(BucketDeck::DRAW_STREAM_KEY), 1);
}

TEST_F(BucketDeckTest, SecondDealDrawsTheRestThenReshufflesTheDiscards) {
    BucketDeck& deck = *run->bucket_deck;
    deck.deal_field(run.get(), database, 7);
    const std::vector<std::string> first_field = deck.field_pile;
    std::vector<std::string> remaining = deck.draw_pile;
    // Cards are dealt from the back of the draw pile, so the expected order is the pile reversed.
    std::reverse(remaining.begin(), remaining.end());

    deck.deal_field(run.get(), database, 7);

    ASSERT_EQ(deck.field_pile.size(), 7u);
    // The five left in the draw pile come first, in dealing order; then two of the reshuffled seven.
    EXPECT_EQ(std::vector<std::string>(deck.field_pile.begin(), deck.field_pile.begin() + 5), remaining);
    EXPECT_TRUE(deck.discard_pile.empty());
    EXPECT_EQ(deck.draw_pile.size(), 5u);
    // The reshuffled seven are now split: five in the draw pile and two at the end of the field.
    // Put together they must be the first field again, compared sorted because the shuffle changed
    // their order.
    std::vector<std::string> reshuffled = deck.draw_pile;
    reshuffled.insert(reshuffled.end(), deck.field_pile.begin() + 5, deck.field_pile.end());
    std::vector<std::string> expected = first_field;
    std::sort(reshuffled.begin(), reshuffled.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reshuffled, expected);
}

TEST_F(BucketDeckTest, RestoredSnapshotDealsTheSameField) {
    run->bucket_deck->deal_field(run.get(), database, 7);
    std::unique_ptr<game::RunState> snapshot = run->clone_runtime();
    ASSERT_NE(snapshot->bucket_deck, run->bucket_deck);

    // This second deal has five cards to draw and needs two more, so it goes through a reshuffle.
    // Repeating it after the restore therefore tests the random state as well as the piles.
    run->bucket_deck->deal_field(run.get(), database, 7);
    const std::vector<std::string> first_attempt = run->bucket_deck->field_pile;

    run->restore_runtime(*snapshot);
    run->bucket_deck->deal_field(run.get(), database, 7);
    EXPECT_EQ(run->bucket_deck->field_pile, first_attempt);
    // The snapshot kept its own copy untouched.
    EXPECT_EQ(snapshot->bucket_deck->draw_pile.size(), 5u);
}

TEST_F(BucketDeckTest, ARunWithoutADeckSnapshotsAndRestoresToAnEmptyOne) {
    run->bucket_deck = nullptr;
    std::unique_ptr<game::RunState> snapshot = run->clone_runtime();
    ASSERT_NE(snapshot->bucket_deck, nullptr);
    EXPECT_TRUE(snapshot->bucket_deck->draw_pile.empty());
    // The null is put back by hand to test the restore on its own, since cloning already replaced
    // it with an empty deck.
    snapshot->bucket_deck = nullptr;
    run->restore_runtime(*snapshot);
    ASSERT_NE(run->bucket_deck, nullptr);
    EXPECT_TRUE(run->bucket_deck->field_pile.empty());
}

TEST_F(BucketDeckTest, MissingDefinitionKeepsTheSlotAndWarns) {
    BucketDeck deck;
    // Marking the deck as initialized keeps the deal from filling it with the starting cards.
    deck.initialized = true;
    deck.draw_pile = {"bucket.x1_0", "bucket.nowhere"};
    test::ScopedLogCapture log;

    const auto dealt = deck.deal_field(run.get(), database, 2);

    // The unknown id sits at the back and is dealt first. It keeps its slot in the field but
    // yields no item, so the returned list is shorter and its indices no longer match the slots.
    EXPECT_EQ(deck.field_pile, (std::vector<std::string>{"bucket.nowhere", "bucket.x1_0"}));
    ASSERT_EQ(dealt.size(), 1u);
    EXPECT_EQ(dealt[0]->catalog_id, "bucket.x1_0");
    EXPECT_TRUE(log.contains("BucketDeck: template not found for catalog_id: bucket.nowhere"));
}

TEST_F(BucketDeckTest, ShortDeckDealsWhatThereIs) {
    BucketDeck deck;
    deck.initialized = true;
    deck.draw_pile = {"bucket.x1_0", "bucket.x1_1"};
    // With no discards to reshuffle, the deal stops at two instead of padding the field with
    // blanks.
    EXPECT_EQ(deck.deal_field(run.get(), database, 7).size(), 2u);
    EXPECT_EQ(deck.field_pile.size(), 2u);
}

TEST(BucketDeckPiles, ProgressionBatchesInOrderThenNothing) {
    BucketDeck deck;
    eng::Rng rng(7);
    for (size_t batch = 0; batch < BucketDeck::progression_batches().size(); ++batch) {
        EXPECT_EQ(deck.grant_next_progression_batch(&rng), BucketDeck::progression_batches()[batch]);
    }
    EXPECT_EQ(deck.progression_batch_index, 5);
    // The first grant initializes the deck with its 12 starting cards, and the five batches then
    // add 4, 4, 4, 4 and 2, for 30 in total.
    EXPECT_EQ(deck.draw_pile.size(), 12u + 4 + 4 + 4 + 4 + 2);

    const std::vector<std::string> before = deck.draw_pile;
    EXPECT_TRUE(deck.grant_next_progression_batch(&rng).empty());
    // The order is compared as well as the content, so a call with no batch left must not shuffle
    // either.
    EXPECT_EQ(deck.draw_pile, before);
    EXPECT_EQ(deck.progression_batch_index, 5);
}

TEST(BucketDeckPiles, ReplaceAndConsumeFieldSlots) {
    BucketDeck deck;
    deck.initialized = true;
    deck.field_pile = {"bucket.x1_0", "bucket.x2_1", "bucket.x1_1"};

    deck.replace_field_at(1, "bucket.empty");
    // Slots 3 and -1 lie outside the three-card field and are ignored; only the replacement at
    // slot 1 sends its old card to the discards.
    deck.replace_field_at(3, "bucket.empty");
    deck.replace_field_at(-1, "bucket.empty");
    EXPECT_EQ(deck.field_pile, (std::vector<std::string>{"bucket.x1_0", "bucket.empty", "bucket.x1_1"}));
    EXPECT_EQ(deck.discard_pile, (std::vector<std::string>{"bucket.x2_1"}));

    EXPECT_EQ(deck.consume_field_at(0), "bucket.x1_0");
    // The slot is blanked rather than erased, so the cards behind it keep their index. An index
    // outside the field returns an empty string.
    EXPECT_EQ(deck.field_pile[0], "");
    EXPECT_EQ(deck.consume_field_at(9), "");
    // A consumed slot is a blank: replacing it discards nothing.
    deck.replace_field_at(0, "bucket.x1_0");
    EXPECT_EQ(deck.discard_pile.size(), 1u);
}

TEST(BucketDeckPiles, ConsumedCardLeavesTheDeckAtTheNextDeal) {
    test::EconomyShippedContent content;
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    game::ItemsDatabase database(run.get());
    BucketDeck& deck = *run->bucket_deck;
    deck.deal_field(run.get(), database, 7);
    deck.consume_field_at(3);
    deck.deal_field(run.get(), database, 7);
    // One of the 12 cards was consumed, so 11 remain over the three piles, and its blank must not
    // have travelled into the draw or discard pile.
    EXPECT_EQ(total_cards(deck), 11);
    EXPECT_EQ(std::count(deck.draw_pile.begin(), deck.draw_pile.end(), ""), 0);
    EXPECT_EQ(std::count(deck.discard_pile.begin(), deck.discard_pile.end(), ""), 0);
}

TEST(BucketDeckPiles, RemoveAllCountsEveryPile) {
    BucketDeck deck;
    deck.initialized = true;
    deck.draw_pile = {"bucket.x1_0"};
    deck.field_pile = {"bucket.x5_3", "bucket.x1_0", "bucket.x5_3"};
    deck.discard_pile = {"bucket.x5_3", "bucket.x1_1"};

    EXPECT_EQ(deck.remove_all("bucket.x20_8"), 0);
    // Two copies lie in the field and one in the discards. Field slots are blanked to keep the
    // positions, while the discard pile closes up.
    EXPECT_EQ(deck.remove_all("bucket.x5_3"), 3);
    EXPECT_EQ(deck.field_pile, (std::vector<std::string>{"", "bucket.x1_0", ""}));
    EXPECT_EQ(deck.discard_pile, (std::vector<std::string>{"bucket.x1_1"}));
}

TEST(BucketDeckPiles, CullRemovesHalfOrTheMinimumAndAddsCards) {
    struct Case {
        int64_t minimum_removed;
        int64_t expected_removed;
    };
    // The 12 starting cards and the one real field card make 13; the blank does not count. Half of
    // 13 rounded up is 7, which beats a minimum of 2. A minimum of 9 wins over the half, and one
    // of 20 is capped at the 13 there are.
    for (const Case& c : {Case{2, 7}, Case{20, 13}, Case{9, 9}}) {
        BucketDeck deck;
        eng::Rng init_rng(1);
        deck.init_deck(&init_rng);
        deck.field_pile = {"bucket.x3_2", ""};
        eng::Dictionary counts;
        counts.set("bucket.demon_greed", 3);
        // A negative count adds nothing, so the total added stays at 3.
        counts.set("bucket.demon_boon_small", -2);
        eng::Rng rng(42);

        const eng::Dictionary result = deck.remove_random_and_add(counts, c.minimum_removed, &rng);

        EXPECT_EQ(result.get("removed").as_int(), c.expected_removed) << c.minimum_removed;
        EXPECT_EQ(result.get("added").as_int(), 3);
        // Survivors from all piles end up in the draw pile with the new cards: 13 - 7 + 3 = 9 in
        // the first case, 3 in the second and 7 in the third.
        EXPECT_EQ(static_cast<int64_t>(deck.draw_pile.size()), 13 - c.expected_removed + 3);
        EXPECT_TRUE(deck.field_pile.empty());
        EXPECT_TRUE(deck.discard_pile.empty());
        EXPECT_EQ(std::count(deck.draw_pile.begin(), deck.draw_pile.end(), "bucket.demon_greed"), 3);
    }
}

TEST(BucketDeckPiles, CullSkipsEmptyIds) {
    BucketDeck deck;
    eng::Rng rng(3);
    deck.init_deck(&rng);
    eng::Dictionary counts;
    // The four cards asked for under an empty id would look like consumed slots, so they are
    // neither added nor counted.
    counts.set("", 4);
    counts.set("bucket.demon_greed", 1);

    const eng::Dictionary result = deck.remove_random_and_add(counts, 0, &rng);

    EXPECT_EQ(result.get("added").as_int(), 1);
    EXPECT_EQ(std::count(deck.draw_pile.begin(), deck.draw_pile.end(), ""), 0);
}

TEST(BucketDeckPiles, ShuffleIsFisherYatesAndSeeded) {
    std::vector<std::string> cards = {"a", "b", "c", "d", "e", "f"};
    std::vector<std::string> unchanged = cards;
    // Without a generator the shuffle leaves the order as it is.
    BucketDeck::shuffle(unchanged, nullptr);
    EXPECT_EQ(unchanged, cards);

    // The same draws by hand: i from the last index down, j uniform in 0..i.
    std::vector<std::string> expected = cards;
    eng::Rng reference(99);
    // The unsigned index stops at 1, so it never wraps below zero. Six cards take five draws, and
    // the real shuffle must make the same draws in the same order to match.
    for (size_t i = expected.size() - 1; i >= 1; --i) {
        std::swap(expected[i],
                  expected[static_cast<size_t>(reference.randi_range(0, static_cast<int64_t>(i)))]);
    }
    eng::Rng rng(99);
    BucketDeck::shuffle(cards, &rng);
    EXPECT_EQ(cards, expected);
}

TEST(BucketDeckPiles, DuplicateIsIndependent) {
    BucketDeck deck;
    eng::Rng rng(5);
    deck.grant_next_progression_batch(&rng);
    deck.field_pile = {"bucket.x1_0"};
    deck.discard_pile = {"bucket.x1_1"};

    std::shared_ptr<BucketDeck> copy = deck.duplicate_runtime();
    // The original is changed after the copy was taken, so any pile shared between the two would
    // show up in the sizes below.
    deck.draw_pile.clear();
    deck.field_pile.clear();
    deck.progression_batch_index = 4;

    // The grant initialized the deck, so the copy holds 12 starting cards plus the first batch of
    // 4.
    EXPECT_EQ(copy->draw_pile.size(), 16u);
    EXPECT_EQ(copy->field_pile, (std::vector<std::string>{"bucket.x1_0"}));
    EXPECT_EQ(copy->discard_pile, (std::vector<std::string>{"bucket.x1_1"}));
    EXPECT_TRUE(copy->initialized);
    EXPECT_EQ(copy->progression_batch_index, 1);
}

}  // namespace
