/*
 * Destroys balls and pegs through the board's destroy controller and checks the text shown,
 * whether the target leaves, and whether an imperishable charge is spent instead. DestroyBoard
 * gives a running round with one launched ball and gathers the feedback texts; two tests build a
 * plain fixture board instead, one to destroy without rules and one to redirect a destroy. A
 * blocked destroy can return true as well, so the pool, the slots and the charges tell what was
 * really destroyed.
 */
#include "game/board/runtime/board_destroy_controller.h"

#include <gtest/gtest.h>

#include "game/board/actors/ball.h"
#include "game/board/actors/peg.h"
#include "game/board/runtime/board_action_runtime.h"
#include "game/rules/destroy/substitute_destroy_request.h"
#include "tests/support/board_runtime_fixture.h"
#include "tests/support/scoped_shipped_texts.h"
#include "tests/support/shipped_board.h"

namespace {

constexpr game::DestroyEvent::Source UNKNOWN = game::DestroyEvent::Source::UNKNOWN;
constexpr game::DestroyEvent::Source FROM_PEG = game::DestroyEvent::Source::PEG;
constexpr game::PegDestroyEvent::Source PEG_UNKNOWN = game::PegDestroyEvent::Source::UNKNOWN;

/// The shipped standard ball in play on a board of shipped stone pegs in slots 12 to 14, its
/// destroy requests decided by the game's rules.
struct DestroyBoard : test::ShippedBoard {
    std::shared_ptr<game::BallItem> ball = add_ball("ball.standard");
    game::Ball* node = nullptr;
    game::BoardDestroyController* destroy = nullptr;

    // The pegs go down before the round starts and the ball is launched after it. The texts are
    // cleared last, so a test compares just what its own destroys show.
    DestroyBoard() {
        for (const int64_t slot : {12, 13, 14}) {
            place_peg("peg.stone", slot);
        }
        start_round();
        node = launch(ball);
        destroy = controller.destroy();
        texts.clear();
    }
    int active() { return controller.balls()->get_active_ball_count(); }
};

TEST(BoardDestroyController, BallDestroysShowTheirTextsAndLeaveThePool) {
    struct Case {
        const char* text;
        int64_t charges;
        std::vector<std::string> shown;
        int active_after;
        size_t shields;
    };
    // An empty text still removes the ball but shows nothing. In the last row the one charge
    // blocks the destroy: the pool keeps its 1 ball, the charge goes from 1 to 0, and a word is
    // shown although the text passed in was empty.
    const Case cases[] = {
        {"Gone", 0, {"Gone"}, 0, 0},
        {"", 0, {}, 0, 0},
        {"", 1, {"Imperishable"}, 1, 1},
    };
    for (const Case& c : cases) {
        DestroyBoard board;
        ASSERT_NE(board.node, nullptr);
        board.ball->imperishable_charges = c.charges;
        const test::BoardStep step = board.record([&] {
            EXPECT_TRUE(
                board.destroy->destroy_ball_temp(board.node, c.text, UNKNOWN, nullptr, nullptr, nullptr));
        });
        EXPECT_EQ(board.texts, c.shown) << c.text << " " << c.charges;
        EXPECT_EQ(board.active(), c.active_after);
        EXPECT_EQ(board.ball->imperishable_charges, 0);
        EXPECT_EQ(step.commands("consume_imperishable_guard").size(), c.shields)
            << "the guard spends the charge";
        EXPECT_EQ(step.of("destroy_payout").size(), 1u);
    }
}

TEST(BoardDestroyController, PermanentBallDestroyLeavesTheDeckAndPegImmuneBallsRefuse) {
    DestroyBoard board;
    EXPECT_TRUE(board.destroy->destroy_ball_perm(board.node, UNKNOWN, nullptr, nullptr, nullptr));
    EXPECT_EQ(board.texts, std::vector<std::string>{"Lost"});
    EXPECT_TRUE(board.run.equipped_ball_ids.empty());
    EXPECT_TRUE(board.database.get_equipped_balls().empty());

    auto immune = board.own<game::BallItem>("ball.standard");
    immune->immune_to_peg_destroy = true;
    // The first ball is gone by now, so the 1 active ball counted below is the sturdy one, which
    // stayed in play.
    game::Ball* sturdy = board.launch(immune);
    // The peg source is what the item's flag refuses. A refusal returns false, unlike a block by a
    // charge, which returns true.
    EXPECT_FALSE(board.destroy->destroy_ball_temp(sturdy, "Gone", FROM_PEG, nullptr, nullptr, nullptr));
    EXPECT_EQ(board.active(), 1);
    EXPECT_FALSE(board.destroy->destroy_ball_temp(nullptr, "Gone", UNKNOWN, nullptr, nullptr, nullptr));
}

TEST(BoardDestroyController, PegDestroysClearTheSlotForTheShotOrTheRound) {
    DestroyBoard board;
    game::PegFieldController& pegs = *board.controller.pegs();
    // A temporary destroy hides the peg but leaves its slot out of round_destroyed_peg_slots, the
    // set that the round destroy below adds to.
    board.destroy->destroy_peg_temp_node(board.peg(12), PEG_UNKNOWN, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(board.texts, std::vector<std::string>{"Peg Gone"});
    EXPECT_TRUE(board.peg(12)->is_hidden_empty());
    EXPECT_TRUE(pegs.round_destroyed_peg_slots.empty());

    // With false as the last argument the destroy happens without a text, so the count stays at
    // the 1 from the peg before.
    EXPECT_TRUE(board.destroy->destroy_peg_for_round_node(board.peg(13), PEG_UNKNOWN, nullptr, nullptr,
                                                          nullptr, false));
    EXPECT_EQ(pegs.round_destroyed_peg_slots.count(13), 1u);
    EXPECT_EQ(board.texts.size(), 1u);

    // One charge turns the round destroy of slot 14 into a shield: the call still returns true,
    // but the slot stays out of the set and the charge falls from 1 to 0.
    board.peg(14)->peg_item()->imperishable_charges = 1;
    const test::BoardStep step = board.record([&] {
        EXPECT_TRUE(board.destroy->destroy_peg_for_round_node(board.peg(14), PEG_UNKNOWN, nullptr, nullptr,
                                                              nullptr, true));
    });
    EXPECT_EQ(board.texts.back(), "Imperishable");
    EXPECT_EQ(pegs.round_destroyed_peg_slots.count(14), 0u);
    EXPECT_EQ(board.peg(14)->peg_item()->imperishable_charges, 0);
    EXPECT_EQ(step.commands("consume_imperishable_guard").size(), 1u);
    EXPECT_EQ(board.count_vfx("imperishable_shield"), 1);
}

// A board that has no resolver (no catalogue) decides a destroy by itself: a charge still
// blocks it, spent by the board rather than by a rule.
TEST(BoardDestroyController, WithoutRulesAChargeStillBlocksTheDestroy) {
    test::ScopedShippedTexts shipped_texts;
    test::BoardRuntimeFixture board(4, 0, false, false);
    std::vector<std::string> texts;
    board.controller.events().feedback_text.connect(
        [&](const std::string& text, eng::Vector2, eng::Color) { texts.push_back(text); });
    auto item = test::BoardRuntimeFixture::ball_item();
    item->imperishable_charges = 1;
    game::Ball* ball = board.controller.balls()->drop_ball(item, {300.0f, 400.0f});
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(
        board.controller.destroy()->destroy_ball_temp(ball, "Gone", UNKNOWN, nullptr, nullptr, nullptr));
    EXPECT_EQ(texts, std::vector<std::string>{"Imperishable"});
    EXPECT_EQ(board.controller.balls()->get_active_ball_count(), 1);
    EXPECT_EQ(item->imperishable_charges, 0);
}

// The blocked destroy's word follows the player's language, and switching the language in the
// settings shows the new word at the next block, without a restart.
TEST(BoardDestroyController, ABlockedDestroySaysSoInThePlayersLanguage) {
    DestroyBoard board;
    board.shipped_texts.set_locale("zh");
    game::Peg* guarded = board.peg(12);
    // Two charges, one for each destroy: the first goes from 2 to 1, the second from 1 to 0, so
    // the peg still stands to be blocked again after the language changes.
    guarded->peg_item()->imperishable_charges = 2;
    board.destroy->destroy_peg_temp_node(guarded, PEG_UNKNOWN, nullptr, nullptr, nullptr, true);
    board.shipped_texts.set_locale("en");
    board.destroy->destroy_peg_temp_node(guarded, PEG_UNKNOWN, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(board.texts, (std::vector<std::string>{"不灭", "Imperishable"}));
    EXPECT_EQ(guarded->peg_item()->imperishable_charges, 0);
}

// A destroy that a substitute takes is decided while the substitute still stands, so its pulse
// plays from the peg first aimed at; the redirect waiting in the queue is not decided again.
TEST(BoardDestroyController, ARedirectedDestroyIsDecidedOnceWhileTheSubstituteStands) {
    test::BoardRuntimeFixture board(4, 0, false, true);
    game::PegFieldController& pegs = *board.controller.pegs();
    // Enters an item in the run's pool, the layout and the slot, so the three agree. The slot
    // comes last because the item is moved into it, and its id must be read before that.
    const auto place = [&board, &pegs](int64_t slot, std::shared_ptr<game::PegItem> item) {
        board.run.item_pool.push_back(item);
        board.run.peg_layout.push_back({item->id(), slot});
        pegs.peg_slot_at(slot)->put_peg_item(std::move(item));
    };
    auto substitute = std::make_shared<game::PegItem>();
    substitute->catalog_id = "peg.substitute";
    substitute->rules = {std::make_shared<game::SubstituteDestroyRequest>()};
    place(0, substitute);
    auto aimed_at = std::make_shared<game::PegItem>();
    aimed_at->catalog_id = "peg.stone";
    place(1, aimed_at);
    // The items were put in place by hand, so the registry is rebuilt to take in the substitute's
    // rule before the destroy needs it.
    board.controller.actions()->rebuild_rule_registry();

    board.controller.destroy()->destroy_peg_temp_node(pegs.peg_slot_at(1), PEG_UNKNOWN, nullptr, nullptr,
                                                      nullptr, true);
    // Runs the queued redirect before counting: a second decision would have raised a second
    // pulse, making the count 2.
    board.controller.actions()->pump_action_queue();
    ASSERT_EQ(board.count_vfx(game::SubstituteDestroyRequest::SUBSTITUTE_REDIRECT_PULSE_VFX), 1);
    // The pulse is expected to be the latest request. It starts at slot 1, the one aimed at, and
    // ends at slot 0, where the substitute stood.
    const game::VfxRequestRef& pulse = board.vfx.back();
    EXPECT_EQ(pulse->params.get("origin").as_vector2(), pegs.peg_slot_at(1)->get_global_position());
    EXPECT_EQ(pulse->params.get("target").as_vector2(), pegs.peg_slot_at(0)->get_global_position());
    EXPECT_EQ(pegs.peg_slot_at(1)->peg_item(), aimed_at) << "the peg first aimed at stays";
}

}  // namespace
