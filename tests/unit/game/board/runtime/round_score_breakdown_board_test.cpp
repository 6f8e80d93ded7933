// On the shipped board the breakdown finds a hit's rows through what it kept from the hits before.
// Here the board's items change between hits of a round (one taken off, another put in its place
// under the same id, a new round with a new item), and after each change the rows must hold what
// a breakdown that kept nothing gives for the same hits.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "game/board/actors/ball.h"
#include "game/board/actors/peg.h"
#include "game/board/runtime/round_score_breakdown_tracker.h"
#include "game/items/peg_item.h"
#include "tests/support/shipped_board.h"

namespace {

using test::ShippedBoard;

constexpr int64_t STONE = 13;
constexpr int64_t SAPPHIRES[] = {7, 8, 12};

struct Credit {
    const game::Item* item = nullptr;
    double score = 0.0;
};
using Credits = std::map<std::string, Credit>;

/// The board's rows by key.
Credits rows_of(const game::RoundScoreBreakdownTracker& tracker) {
    Credits rows;
    for (const auto& row : tracker.get_round_score_breakdown()) {
        rows[row.key] = Credit{row.item.get(), row.score};
    }
    return rows;
}

/// Every hit of the round credited afresh: each by a breakdown of its own, which finds every row
/// anew, and summed by key in the order of the hits, as the board's rows are.
struct FreshCredits {
    Credits rows;

    void add(const test::BoardStep& step) {
        for (const auto& frame : step.of("peg_hit")) {
            game::RoundScoreBreakdownTracker fresh;
            fresh.record_round_score_impact(frame.get());
            for (const auto& row : fresh.get_round_score_breakdown()) {
                Credit& credit = rows[row.key];
                if (credit.item == nullptr) {
                    credit.item = row.item.get();
                }
                credit.score = game::ScoreValue::finite(credit.score + row.score);
            }
        }
    }
};

TEST(RoundScoreBreakdownBoard, RowsFollowTheItemsOnTheBoardAfterAChangeMidRound) {
    ShippedBoard board;
    ASSERT_NE(board.place_peg("peg.stone", STONE), nullptr);
    std::shared_ptr<game::PegItem> sapphires[std::size(SAPPHIRES)];
    for (size_t at = 0; at < std::size(SAPPHIRES); ++at) {
        sapphires[at] = board.place_peg("peg.sapphire", SAPPHIRES[at]);
        ASSERT_NE(sapphires[at], nullptr);
    }
    const auto ball = board.add_ball("ball.standard");
    ASSERT_NE(ball, nullptr);
    ball->damage = 0.0;  // the stone stands however often it is hit
    board.start_round();
    game::Ball* node = board.launch(ball);
    ASSERT_NE(node, nullptr);
    game::RoundScoreBreakdownTracker* breakdown = board.controller.score_breakdown();
    ASSERT_NE(breakdown, nullptr);

    FreshCredits fresh;
    const auto hit_twice = [&](const char* after) -> Credits {
        SCOPED_TRACE(after);
        for (int hit = 0; hit < 2; ++hit) {
            fresh.add(board.hit(node, STONE));
        }
        const Credits rows = rows_of(*breakdown);
        EXPECT_EQ(rows.size(), fresh.rows.size());
        for (const auto& [key, credit] : fresh.rows) {
            if (rows.count(key) == 0) {
                ADD_FAILURE() << "no row " << key;
                continue;
            }
            EXPECT_EQ(rows.at(key).item, credit.item) << key;
            EXPECT_DOUBLE_EQ(rows.at(key).score, credit.score) << key;
        }
        return rows;
    };

    const Credits first = hit_twice("the round's first hits");
    ASSERT_EQ(first.count(sapphires[0]->id()), 1u) << "a sapphire's aura is credited to it";
    hit_twice("the same board again");

    // Taken off the board: its row stays as it was.
    const std::string taken_id = sapphires[0]->id();
    const game::Item* const taken = sapphires[0].get();
    board.peg(SAPPHIRES[0])->clear_slot();
    const double taken_score = rows_of(*breakdown).at(taken_id).score;
    EXPECT_DOUBLE_EQ(hit_twice("a sapphire taken off").at(taken_id).score, taken_score);

    // Another sapphire in its place under the same id: credited to the row of that id, which
    // keeps the item it was made for.
    auto same_id = board.own<game::PegItem>("peg.sapphire");
    ASSERT_NE(same_id, nullptr);
    board.database.add_item(same_id, false);
    same_id->item_instance_id = taken_id;
    board.peg(SAPPHIRES[0])->set_peg_item(same_id);
    board.controller.actions()->rebuild_rule_registry();
    const Credits after_same_id = hit_twice("another sapphire under the same id");
    EXPECT_GT(after_same_id.at(taken_id).score, taken_score);
    EXPECT_EQ(after_same_id.at(taken_id).item, taken);

    // A new round empties the rows; the items that made them let go, a new one (which may take
    // the address of one of them) scores in a slot of its own.
    board.peg(SAPPHIRES[0])->clear_slot();
    sapphires[0].reset();
    same_id.reset();
    board.start_round();
    fresh = FreshCredits{};
    ASSERT_TRUE(breakdown->empty());
    const auto newcomer = board.own<game::PegItem>("peg.sapphire");
    ASSERT_NE(newcomer, nullptr);
    board.database.add_item(newcomer, false);
    board.peg(SAPPHIRES[0])->set_peg_item(newcomer);
    board.controller.actions()->rebuild_rule_registry();
    const Credits new_round = hit_twice("a new round with a new sapphire");
    EXPECT_EQ(new_round.count(taken_id), 0u) << "the id of the one taken off earns nothing";
    ASSERT_EQ(new_round.count(newcomer->id()), 1u);
    EXPECT_EQ(new_round.at(newcomer->id()).item, newcomer.get());
}

}  // namespace
