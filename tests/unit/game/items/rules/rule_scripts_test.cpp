/*
 * Checks three pieces of rule support: which slots of a staggered peg grid touch, which text key a
 * ball is counted under, and which ball of a loadout counts as isolated. The grid cases wrap bare
 * slot numbers in a stub peg and pass the row widths by pointer, so one layout can be shared,
 * changed between asks or left null. The key and loadout cases build small items and targets and
 * compare the answers directly. No state passes from one case to another; the shared row widths
 * are constant.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_target.h"
#include "game/items/rules/peg_grid_adjacency_script.h"
#include "game/items/rules/per_ball_limit_key_script.h"
#include "game/rules/support/rule_loadout_helper.h"
#include "tests/support/actions_fakes.h"
#include "tests/support/rules_fixtures.h"

namespace {

using game::PegGridAdjacencyScript;

// Slots are numbered row by row from 0, so these widths give 0-4, 5-10, 11-15, 16-21 and 22-26: 27
// slots in all.
const std::vector<int64_t> ROWS = {5, 6, 5, 6, 5};

// Stands in for a peg with nothing but a slot number. It has no item and reports an empty board
// slot, so a true answer about two of them shows that adjacency needs no item in either slot.
class SlotPeg : public eng::Object, public game::PegActor {
public:
    explicit SlotPeg(int64_t slot_) : slot(slot_) {}
    int64_t slot;
    std::shared_ptr<game::PegItem> peg_item() const override { return nullptr; }
    int64_t slot_index() const override { return slot; }
    eng::Vector2 get_global_position() const override { return {}; }
    bool is_board_empty_slot() const override { return true; }
};

TEST(PegGridAdjacencyScript, NeighboursOnTheStaggeredGrid) {
    struct Case {
        int64_t a;
        int64_t b;
        bool adjacent;
    };
    // Column c of a five-wide row touches columns c and c+1 of a six-wide neighbour. Slot 0 is row
    // 0, column 0, so it touches 5 and 6 but not 7. Seen from the wide row, slot 10 is column 5
    // and touches column 4 above and below, slots 4 and 15. Slots 4 and 5 have consecutive numbers
    // but end and start different rows, so they do not touch.
    const std::vector<Case> cases = {
        {0, 1, true},   {0, 5, true},    {0, 6, true},   {0, 7, false},   {5, 0, true},
        {5, 6, true},   {5, 11, true},   {5, 1, false},  {10, 4, true},   {10, 9, true},
        {10, 15, true}, {10, 16, false}, {0, 11, false}, {4, 5, false},   {11, 16, true},
        {16, 22, true}, {26, 21, true},  {26, 20, true}, {26, 19, false},
    };
    for (const Case& c : cases) {
        SlotPeg a(c.a);
        SlotPeg b(c.b);
        EXPECT_EQ(PegGridAdjacencyScript::are_adjacent(&ROWS, &a, &b), c.adjacent) << c.a << " / " << c.b;
        // Adjacency has to be symmetric, so each pair is also asked the other way round.
        EXPECT_EQ(PegGridAdjacencyScript::are_adjacent(&ROWS, &b, &a), c.adjacent) << c.b << " / " << c.a;
    }
}

// Every pair of slots of uneven layouts (a wide row beside a narrow one, an empty row) agrees with
// the rule read off the two slots' rows and columns, however far apart the slots are listed.
TEST(PegGridAdjacencyScript, EveryPairOfUnevenLayoutsFollowsTheirRowsAndColumns) {
    // The last two are far larger than a board's (many slots, many rows).
    const std::vector<std::vector<int64_t>> layouts = {
        {3, 8, 2}, {9, 8, 9}, {4, 0, 4}, {1, 7, 1, 7}, {30, 31, 30, 31, 30}, std::vector<int64_t>(17, 2)};
    for (const std::vector<int64_t>& rows : layouts) {
        int64_t slots = 0;
        for (const int64_t count : rows) {
            slots += count;
        }
        // Both orders of a pair and a slot paired with itself are covered: the 152 slots of the
        // 30/31 layout alone give 23104 asks.
        for (int64_t i = 0; i < slots; ++i) {
            for (int64_t j = 0; j < slots; ++j) {
                SlotPeg a(i);
                SlotPeg b(j);
                // Equal indices are ruled out first, since a slot is never its own neighbour;
                // other pairs are judged from coordinates worked out separately for each slot.
                const bool expected = i != j && PegGridAdjacencyScript::coordinates_are_adjacent(
                                                    rows, PegGridAdjacencyScript::slot_coordinates(rows, i),
                                                    PegGridAdjacencyScript::slot_coordinates(rows, j));
                EXPECT_EQ(PegGridAdjacencyScript::are_adjacent(&rows, &a, &b), expected) << i << " / " << j;
            }
        }
    }
}

// A layout changed in place (the same list, other rows) is read anew on the next ask.
TEST(PegGridAdjacencyScript, ALayoutChangedInPlaceIsReadAnew) {
    std::vector<int64_t> rows = {5, 6, 5};
    SlotPeg a(4);
    SlotPeg b(5);
    SlotPeg c(9);
    EXPECT_FALSE(PegGridAdjacencyScript::are_adjacent(&rows, &a, &b));  // ends of two rows
    EXPECT_TRUE(PegGridAdjacencyScript::are_adjacent(&rows, &a, &c));
    // Widening row 0 renumbers all that follows: slot 9 moves from row 1, column 4 to row 1,
    // column 3, and no longer touches slot 4.
    rows[0] = 6;  // slot 5 now ends the first row, beside slot 4
    EXPECT_TRUE(PegGridAdjacencyScript::are_adjacent(&rows, &a, &b));
    EXPECT_FALSE(PegGridAdjacencyScript::are_adjacent(&rows, &a, &c));
    // The rows are now 6, 6, 5, 6. Slot 22, which did not exist before, is column 5 of the last
    // row and touches slot 16, column 4 of the five-wide row above.
    rows.push_back(6);
    SlotPeg last(22);
    SlotPeg above(16);
    EXPECT_TRUE(PegGridAdjacencyScript::are_adjacent(&rows, &last, &above));
}

TEST(PegGridAdjacencyScript, SlotsOutsideTheRowsAndMissingInputsAreNeverAdjacent) {
    // A slot outside the layout gets the coordinates (-1, -1), whether it is negative or one past
    // the last slot, 26.
    EXPECT_EQ(PegGridAdjacencyScript::slot_coordinates(ROWS, 27), std::make_pair(int64_t{-1}, int64_t{-1}));
    EXPECT_EQ(PegGridAdjacencyScript::slot_coordinates(ROWS, 26), std::make_pair(int64_t{4}, int64_t{4}));
    EXPECT_EQ(PegGridAdjacencyScript::slot_coordinates(ROWS, -1), std::make_pair(int64_t{-1}, int64_t{-1}));
    SlotPeg last(26);
    SlotPeg beyond(27);
    SlotPeg first(0);
    const std::vector<int64_t> none;
    EXPECT_FALSE(PegGridAdjacencyScript::are_adjacent(&ROWS, &last, &beyond));
    EXPECT_FALSE(PegGridAdjacencyScript::are_adjacent(&ROWS, &first, &first));
    EXPECT_FALSE(PegGridAdjacencyScript::are_adjacent(&ROWS, &first, nullptr));
    EXPECT_FALSE(PegGridAdjacencyScript::are_adjacent(nullptr, &first, &last));
    // Slots 0 and 1 touch in ROWS, so the false answer here comes from the empty layout alone.
    SlotPeg second(1);
    EXPECT_FALSE(PegGridAdjacencyScript::are_adjacent(&none, &first, &second));
}

TEST(PerBallLimitKeyScript, KeysBySplitSourceItemOrNode) {
    auto source = test::rules_item<game::BallItem>("ball_3");
    auto split = test::rules_item<game::BallItem>("ball_9");
    // The split ball keeps its own id, ball_9, yet its key must name the ball it was split from.
    split->split_settlement_source_ball_id = "ball_3";
    test::ActionsFakeBall carrying;
    carrying.carried_item = split;
    test::ActionsFakeBall empty_node;

    auto on_node = game::ActionTarget::from_ball(game::ActionRole::SOURCE_BALL, &carrying);
    auto by_item = game::ActionTarget::from_item(game::ActionRole::SOURCE_BALL, source);
    auto split_source = game::ActionTarget::from_item(game::ActionRole::SOURCE_BALL, source);
    // Only this target's item pointer is replaced, so `source` and the target in `by_item` keep
    // their state. The new item is given just a split source id, which is enough to form the key.
    split_source->item = std::make_shared<game::BallItem>();
    std::static_pointer_cast<game::BallItem>(split_source->item)->split_settlement_source_ball_id = "ball_3";
    auto bare = game::ActionTarget::from_ball(game::ActionRole::SOURCE_BALL, &empty_node);
    auto nothing = game::ActionTarget::from_item(game::ActionRole::SOURCE_BALL, test::rules_item("relic_1"));

    // The carried item decides before the node does: a node's own id is used only when it carries
    // no item, as with `bare`.
    EXPECT_EQ(game::PerBallLimitKeyScript::for_target(on_node.get()), "split_source:ball_3");
    EXPECT_EQ(game::PerBallLimitKeyScript::for_target(split_source.get()), "split_source:ball_3");
    EXPECT_EQ(game::PerBallLimitKeyScript::for_target(by_item.get()), "ball:ball_3");
    EXPECT_EQ(game::PerBallLimitKeyScript::for_target(bare.get()),
              "node:" + std::to_string(empty_node.id().to_int()));
    // An item that is not a ball shares the fallback key with a missing target.
    EXPECT_EQ(game::PerBallLimitKeyScript::for_target(nothing.get()), "ball:none");
    EXPECT_EQ(game::PerBallLimitKeyScript::for_target(nullptr), "ball:none");
}

TEST(RuleLoadoutHelper, IsolatedMeansExactlyOneBallWithoutBomb) {
    using game::Item;
    auto plain = test::rules_item<game::BallItem>("plain_1");
    auto other = test::rules_item<game::BallItem>("plain_2");
    auto bomb = test::rules_item<game::BallItem>("bomb_1", {Item::Tag::BOMB});
    auto bomb2 = test::rules_item<game::BallItem>("bomb_2", {Item::Tag::BOMB});

    // Null entries and bombs are passed over, so one plain ball among two bombs is still the
    // single one.
    EXPECT_EQ(game::RuleLoadoutHelper::single_non_bomb_ball_in({bomb, plain, nullptr, bomb2}), plain);
    EXPECT_EQ(game::RuleLoadoutHelper::single_non_bomb_ball_in({plain, other}), nullptr);
    EXPECT_EQ(game::RuleLoadoutHelper::single_non_bomb_ball_in({}), nullptr);
    EXPECT_EQ(game::RuleLoadoutHelper::single_non_bomb_ball_in({bomb}), nullptr);
    EXPECT_TRUE(game::RuleLoadoutHelper::is_item_isolated_in({bomb, plain}, plain.get()));
    // Being the only bomb does not make a ball isolated; the item asked about must itself be the
    // single non-bomb ball.
    EXPECT_FALSE(game::RuleLoadoutHelper::is_item_isolated_in({bomb, plain}, bomb.get()));
    EXPECT_FALSE(game::RuleLoadoutHelper::is_item_isolated_in({bomb, plain}, nullptr));
    EXPECT_FALSE(game::RuleLoadoutHelper::is_isolated(static_cast<const game::RuleContext*>(nullptr)));
}

}  // namespace
