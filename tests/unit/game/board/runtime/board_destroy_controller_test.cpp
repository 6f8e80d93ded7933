#include "game/board/runtime/board_destroy_controller.h"

#include <gtest/gtest.h>

#include "game/board/actors/ball.h"
#include "game/board/actors/peg.h"
#include "game/board/runtime/board_action_runtime.h"
#include "game/rules/growth/substitute_destroy_request.h"
#include "tests/support/board_runtime_fixture.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

/// A board without a resolver (no catalogue): requests are decided by the imperishable fallback.
struct DestroyFixture : test::BoardRuntimeFixture {
    std::vector<std::string> texts;
    game::BoardDestroyController* destroy = nullptr;
    DestroyFixture() : BoardRuntimeFixture(4, 0, false, false) {
        destroy = controller.destroy();
        controller.feedback_text_requested.connect(
            [this](const std::string& text, eng::Vector2, eng::Color) { texts.push_back(text); });
    }
    game::Ball* drop(std::shared_ptr<game::BallItem> item) {
        return controller.balls()->drop_ball(std::move(item), {300.0f, 400.0f});
    }
};

constexpr int64_t UNKNOWN = 0;
constexpr int64_t FROM_PEG = static_cast<int64_t>(game::DestroyEvent::Source::PEG);

TEST(BoardDestroyController, BallDestroysShowTheirTextsAndLeaveThePool) {
    test::ScopedShippedTexts shipped_texts;
    struct Case {
        const char* text;
        int64_t charges;
        std::vector<std::string> shown;
        int active_after;
    };
    const Case cases[] = {
        {"Gone", 0, {"Gone"}, 0},
        {"", 0, {}, 0},
        {"", 1, {"Imperishable"}, 1},
    };
    for (const Case& c : cases) {
        DestroyFixture board;
        auto item = test::BoardRuntimeFixture::ball_item();
        item->imperishable_charges = c.charges;
        game::Ball* ball = board.drop(item);
        ASSERT_NE(ball, nullptr);
        EXPECT_TRUE(board.destroy->destroy_ball_temp(ball, c.text, UNKNOWN, nullptr, nullptr, nullptr));
        EXPECT_EQ(board.texts, c.shown) << c.text << " " << c.charges;
        EXPECT_EQ(board.controller.balls()->get_active_ball_count(), c.active_after);
        EXPECT_EQ(item->imperishable_charges, 0);
    }
}

TEST(BoardDestroyController, PermanentBallDestroyLeavesTheDeckAndPegImmuneBallsRefuse) {
    test::ScopedShippedTexts shipped_texts;
    DestroyFixture board;
    auto owned = test::BoardRuntimeFixture::ball_item("ball_owned", false);
    board.run.item_pool.push_back(owned);
    board.run.equipped_ball_ids.push_back("ball_owned");
    game::Ball* ball = board.drop(owned);
    EXPECT_TRUE(board.destroy->destroy_ball_perm(ball, UNKNOWN, nullptr, nullptr, nullptr));
    EXPECT_EQ(board.texts, std::vector<std::string>{"Lost"});
    EXPECT_TRUE(board.run.equipped_ball_ids.empty());
    EXPECT_TRUE(board.run.item_pool.empty());

    auto immune = test::BoardRuntimeFixture::ball_item();
    immune->immune_to_peg_destroy = true;
    game::Ball* sturdy = board.drop(immune);
    EXPECT_FALSE(board.destroy->destroy_ball_temp(sturdy, "Gone", FROM_PEG, nullptr, nullptr, nullptr));
    EXPECT_EQ(board.controller.balls()->get_active_ball_count(), 1);
    EXPECT_FALSE(board.destroy->destroy_ball_temp(nullptr, "Gone", UNKNOWN, nullptr, nullptr, nullptr));
}

TEST(BoardDestroyController, PegDestroysClearTheSlotForTheShotOrTheRound) {
    test::ScopedShippedTexts shipped_texts;
    DestroyFixture board;
    game::PegFieldController& pegs = *board.controller.pegs();
    game::Peg* first = pegs.peg_slot_at(0);
    game::Peg* second = pegs.peg_slot_at(1);
    board.destroy->destroy_peg_temp_node(first, UNKNOWN, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(board.texts, std::vector<std::string>{"Peg Gone"});
    EXPECT_TRUE(first->is_hidden_empty() || first->is_board_empty_slot());
    EXPECT_TRUE(pegs.round_destroyed_peg_slots.empty());

    EXPECT_TRUE(board.destroy->destroy_peg_for_round_node(second, UNKNOWN, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(pegs.round_destroyed_peg_slots.count(1), 1u);
    EXPECT_EQ(board.texts.size(), 1u);

    game::Peg* guarded = pegs.peg_slot_at(2);
    guarded->peg_item()->imperishable_charges = 1;
    EXPECT_TRUE(board.destroy->destroy_peg_for_round_node(guarded, UNKNOWN, nullptr, nullptr, nullptr, true));
    EXPECT_EQ(board.texts.back(), "Imperishable");
    EXPECT_EQ(pegs.round_destroyed_peg_slots.count(2), 0u);
}

// The blocked destroy's word follows the player's language, and switching the language in the
// settings shows the new word at the next block, without a restart.
TEST(BoardDestroyController, ABlockedDestroySaysSoInThePlayersLanguage) {
    test::ScopedShippedTexts shipped_texts("zh");
    DestroyFixture board;
    game::Peg* guarded = board.controller.pegs()->peg_slot_at(0);
    guarded->peg_item()->imperishable_charges = 2;
    board.destroy->destroy_peg_temp_node(guarded, UNKNOWN, nullptr, nullptr, nullptr, true);
    shipped_texts.set_locale("en");
    board.destroy->destroy_peg_temp_node(guarded, UNKNOWN, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(board.texts, (std::vector<std::string>{"不灭", "Imperishable"}));
    EXPECT_EQ(guarded->peg_item()->imperishable_charges, 0);
}

// A destroy that a substitute takes is decided while the substitute still stands, so its pulse
// plays from the peg first aimed at; the redirect waiting in the queue is not decided again.
TEST(BoardDestroyController, ARedirectedDestroyIsDecidedOnceWhileTheSubstituteStands) {
    test::BoardRuntimeFixture board(4, 0, false, true);
    game::PegFieldController& pegs = *board.controller.pegs();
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
    board.controller.actions()->rebuild_rule_registry();

    board.controller.destroy()->destroy_peg_temp_node(pegs.peg_slot_at(1), UNKNOWN, nullptr, nullptr, nullptr,
                                                      true);
    board.controller.actions()->pump_action_queue();
    ASSERT_EQ(board.count_vfx(game::SubstituteDestroyRequest::SUBSTITUTE_REDIRECT_PULSE_VFX), 1);
    const game::VfxRequestRef& pulse = board.vfx.back();
    EXPECT_EQ(pulse->params.get("origin").as_vector2(), pegs.peg_slot_at(1)->get_global_position());
    EXPECT_EQ(pulse->params.get("target").as_vector2(), pegs.peg_slot_at(0)->get_global_position());
    EXPECT_EQ(pegs.peg_slot_at(1)->peg_item(), aimed_at) << "the peg first aimed at stays";
}

}  // namespace
