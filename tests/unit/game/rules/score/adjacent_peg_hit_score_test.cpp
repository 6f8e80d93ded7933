// The coil keeps its neighbours between hits: everything they are read from changes mid-round
// here, and the next hit follows the board as it now stands.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "game/board/actors/ball.h"
#include "game/board/actors/peg.h"
#include "game/board/layout/peg_auto_layout.h"
#include "game/items/peg_item.h"
#include "game/items/rules/peg_grid_adjacency_script.h"
#include "tests/support/shipped_board.h"
#include "tests/support/shipped_peg_relic_rows.h"

namespace {

using test::lane_sum;
using test::ShippedBoard;

constexpr int64_t COIL = 13;
/// Beside the coil on the stock rows (5, 6, 5, 6, 5), and two rows below it.
constexpr int64_t NEXT = 12;
constexpr int64_t FAR = 20;
/// Beside FAR, not beside the coil.
constexpr int64_t BESIDE_FAR = 21;

struct CoilBoard {
    CoilBoard() {
        coil = board.place_peg("peg.coil", COIL);
        board.place_peg("peg.stone", NEXT);
        board.place_peg("peg.stone", FAR);
        board.place_peg("peg.stone", BESIDE_FAR);
        ball = board.add_ball("ball.standard");
        board.start_round();
        node = board.launch(ball);
    }
    /// What the coil added to a hit of the peg in `slot`.
    double coil_score(int64_t slot) {
        return lane_sum(board.hit(node, slot), "peg_hit", "hit_base_score_add", coil.get());
    }
    ShippedBoard board;
    std::shared_ptr<game::PegItem> coil;
    std::shared_ptr<game::BallItem> ball;
    game::Ball* node = nullptr;
};

TEST(AdjacentPegHitScore, KeptNeighboursFollowTheBoardChangedMidRound) {
    CoilBoard h;
    ASSERT_NE(h.node, nullptr);
    ASSERT_GT(h.coil_score(NEXT), 0.0);
    ASSERT_EQ(h.coil_score(FAR), 0.0);
    ASSERT_EQ(h.coil_score(BESIDE_FAR), 0.0);

    // Slot indices swapped: the far peg now stands where the neighbour did.
    game::Peg* next = h.board.peg(NEXT);
    game::Peg* far = h.board.peg(FAR);
    next->set_slot_index(FAR);
    far->set_slot_index(NEXT);
    EXPECT_GT(h.coil_score(FAR), 0.0) << "slot indices";
    EXPECT_EQ(h.coil_score(NEXT), 0.0) << "slot indices";
    next->set_slot_index(NEXT);
    far->set_slot_index(FAR);
    EXPECT_GT(h.coil_score(NEXT), 0.0);

    // The layout's rows changed in place: 13 and 20 open two rows of seven, one over the other.
    auto* layout = dynamic_cast<game::PegAutoLayout*>(next->get_parent());
    ASSERT_NE(layout, nullptr);
    const std::vector<int64_t> stock = layout->row_counts;
    layout->row_counts = {13, 7, 7};
    EXPECT_GT(h.coil_score(FAR), 0.0) << "rows";
    EXPECT_EQ(h.coil_score(NEXT), 0.0) << "rows";
    layout->row_counts = stock;

    // The neighbour taken off the board, then put back in its place: the container moved on.
    eng::Node* container = next->get_parent();
    std::unique_ptr<eng::Node> taken = container->remove_child(next);
    ASSERT_NE(taken, nullptr);
    far->set_slot_index(FAR);  // the neighbours are read anew while it is away
    EXPECT_EQ(h.coil_score(FAR), 0.0);
    container->add_child_at(std::move(taken), static_cast<int>(NEXT));
    EXPECT_GT(h.coil_score(NEXT), 0.0) << "container";

    // The coil's item moved to the far slot: its neighbours are those of its new peg.
    h.board.peg(COIL)->put_peg_item(std::make_shared<game::PegItem>());
    far->put_peg_item(h.coil);
    h.board.controller.actions()->rebuild_rule_registry();
    EXPECT_GT(h.coil_score(BESIDE_FAR), 0.0) << "owner's peg";
    EXPECT_EQ(h.coil_score(NEXT), 0.0) << "owner's peg";
}

// Two coils: a hit visits only the coils its peg stands next to, by what the walk read of the
// board. Everything that reading rests on changes mid-round, and every hit after a change (the
// coils themselves hit too) is scored by exactly the coils next to it as the board stands then.
TEST(AdjacentPegHitScore, EachHitIsScoredByTheCoilsNextToItAfterAChangeMidRound) {
    ShippedBoard board;
    const std::shared_ptr<game::PegItem> coils[] = {board.place_peg("peg.coil", COIL),
                                                    board.place_peg("peg.coil", FAR)};
    board.place_peg("peg.stone", NEXT);
    board.place_peg("peg.stone", BESIDE_FAR);
    const auto ball = board.add_ball("ball.standard");
    ASSERT_NE(ball, nullptr);
    ball->damage = 0.0;
    board.start_round();
    game::Ball* node = board.launch(ball);
    ASSERT_NE(node, nullptr);
    int64_t coil_at[] = {COIL, FAR};
    const int64_t hit_slots[] = {NEXT, BESIDE_FAR, COIL, FAR};

    // What the game's adjacency says of the two places now; the coils must agree on every hit.
    const auto next_to = [&](int64_t coil_slot, int64_t hit_slot) {
        game::Peg* own = board.peg(coil_slot);
        game::Peg* hit = board.peg(hit_slot);
        return own != hit && game::PegGridAdjacencyScript::are_adjacent(&own->layout_row_counts(), own, hit);
    };
    const auto check_round = [&](const char* which) {
        for (const int64_t slot : hit_slots) {
            const test::BoardStep step = board.hit(node, slot);
            for (size_t c = 0; c < 2; ++c) {
                const bool scored = lane_sum(step, "peg_hit", "hit_base_score_add", coils[c].get()) > 0.0;
                EXPECT_EQ(scored, next_to(coil_at[c], slot))
                    << which << ": coil " << c << " at " << coil_at[c] << ", hit on " << slot;
            }
        }
    };

    // Each coil has a stone beside it, and the stones and coils are told apart.
    ASSERT_TRUE(next_to(COIL, NEXT));
    ASSERT_TRUE(next_to(FAR, BESIDE_FAR));
    ASSERT_FALSE(next_to(COIL, BESIDE_FAR));
    ASSERT_FALSE(next_to(COIL, FAR));

    game::Peg* next = board.peg(NEXT);
    game::Peg* beside_far = board.peg(BESIDE_FAR);
    auto* layout = dynamic_cast<game::PegAutoLayout*>(next->get_parent());
    ASSERT_NE(layout, nullptr);
    const std::vector<int64_t> stock = layout->row_counts;
    struct Change {
        const char* what;
        std::function<void()> change;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"two stones' slot indexes swapped",
         [&] {
             next->set_slot_index(BESIDE_FAR);
             beside_far->set_slot_index(NEXT);
         }},
        {"the slot indexes put back",
         [&] {
             next->set_slot_index(NEXT);
             beside_far->set_slot_index(BESIDE_FAR);
         }},
        {"the rows changed in place",
         [&] {
             layout->row_counts = {13, 7, 7};
         }},
        {"the rows put back", [&] { layout->row_counts = stock; }},
        {"a stone taken off the board and put back",
         [&] {
             eng::Node* container = next->get_parent();
             std::unique_ptr<eng::Node> taken = container->remove_child(next);
             ASSERT_NE(taken, nullptr);
             container->add_child_at(std::move(taken), static_cast<int>(NEXT));
         }},
        {"a coil and a stone swapped",
         [&] {
             const std::shared_ptr<game::PegItem> stone = board.peg(BESIDE_FAR)->peg_item();
             board.peg(FAR)->put_peg_item(stone);
             board.peg(BESIDE_FAR)->put_peg_item(coils[1]);
             coil_at[1] = BESIDE_FAR;
             board.controller.actions()->rebuild_rule_registry();
         }},
    };
    for (const Change& change : changes) {
        change.change();
        check_round(change.what);
        check_round(change.what);
    }
}

}  // namespace
