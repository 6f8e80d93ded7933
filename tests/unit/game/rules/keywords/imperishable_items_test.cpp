#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/actions/commands/consume_imperishable_guard_command.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/peg.h"
#include "game/board/runtime/board_destroy_controller.h"
#include "game/items/destroy_request.h"
#include "game/items/item_rule.h"
#include "game/items/rules/rule_binding.h"
#include "game/items/rules/rule_state_badge.h"
#include "game/items/rules/rule_text_context.h"
#include "tests/support/rule_state_badges.h"
#include "tests/support/shipped_board.h"

namespace {

/// The bindings of the registry that report under `id`.
std::vector<game::RuleBindingRef> bindings_named(const game::RuleRegistryRef& registry,
                                                 const std::string& id) {
    std::vector<game::RuleBindingRef> found;
    for (const auto& binding : registry->all_bindings()) {
        if (binding->rule_id == id) {
            found.push_back(binding);
        }
    }
    return found;
}

bool shown(const test::ShippedBoard& board, const std::string& text) {
    return std::find(board.texts.begin(), board.texts.end(), text) != board.texts.end();
}

// The keyword rules come from the game's own registration: the guard and the echo engine once
// each, for every ball and peg, also for a ball that names both keywords itself.
TEST(ShippedImperishable, TheBoardBindsTheGuardAndTheEchoEngineOnce) {
    test::ShippedBoard board;
    auto ball = board.add_ball("ball.standard");
    ball->behavior_keyword_ids = {"imperishable", "regeneration"};
    board.place_peg("peg.stone", 13);
    board.start_round();
    const auto registry = board.registry();
    ASSERT_NE(registry, nullptr);
    for (const char* id : {"imperishable_destroy_guard.ball", "imperishable_destroy_guard.peg",
                           "pending_regeneration_refire"}) {
        const auto bindings = bindings_named(registry, id);
        ASSERT_EQ(bindings.size(), 1u) << id;
        EXPECT_FALSE(bindings[0]->has_owner()) << id << " serves every item";
    }
}

// A charged ball and a charged peg each survive a destroy; the guard's command spends the charge
// and plays the shield, the board shows the blocked text and still pays the destroy out. With no
// charge left the destroy goes through.
TEST(ShippedImperishable, AChargeBlocksOneDestroyAndTheNextGoesThrough) {
    test::ShippedBoard board;
    auto ball = board.add_ball("ball.standard");
    auto stone = board.place_peg("peg.stone", 13);
    board.start_round();
    game::Ball* node = board.launch(ball);
    ASSERT_NE(node, nullptr);
    ball->imperishable_charges = 2;
    stone->imperishable_charges = 1;

    game::BoardDestroyController& destroy = *board.controller.destroy();
    for (const int64_t left : {1, 0}) {
        const test::BoardStep step = board.record([&] {
            destroy.destroy_ball_temp(node, "Gone", game::DestroyEvent::Source::UNKNOWN, nullptr, nullptr,
                                      nullptr);
        });
        EXPECT_EQ(ball->imperishable_charges, left);
        ASSERT_EQ(step.commands("consume_imperishable_guard").size(), 1u);
        EXPECT_EQ(step.of("destroy_payout").size(), 1u) << "a blocked destroy still pays out";
        EXPECT_EQ(board.controller.balls()->get_active_ball_count(), 1);
    }
    EXPECT_TRUE(shown(board, "Imperishable"));
    EXPECT_EQ(board.count_vfx("imperishable_shield"), 2);
    board.record([&] {
        destroy.destroy_ball_temp(node, "Gone", game::DestroyEvent::Source::UNKNOWN, nullptr, nullptr,
                                  nullptr);
    });
    EXPECT_EQ(board.controller.balls()->get_active_ball_count(), 0) << "no charge left: the ball goes";
    EXPECT_TRUE(shown(board, "Gone"));

    for (const bool stays : {true, false}) {
        board.record([&] {
            destroy.destroy_peg_for_round_node(board.peg(13), game::PegDestroyEvent::Source::UNKNOWN, nullptr,
                                               nullptr, nullptr, true);
        });
        EXPECT_EQ(board.controller.pegs()->round_destroyed_peg_slots.count(13), stays ? 0u : 1u);
    }
    EXPECT_EQ(stone->imperishable_charges, 0);
}

// The Phoenix Feather primes over 15 hits; the 16th gives the ball a charge and destroys it for
// now: the charge blocks the removal, so the ball stays in play and the destroy pays out. With
// the Forge Heart taking the charge first, the ball gains score instead and leaves play.
TEST(ShippedImperishable, ThePhoenixFeathersChargeBlocksItsOwnDestroy) {
    for (const bool with_forge_heart : {false, true}) {
        SCOPED_TRACE(with_forge_heart ? "with the Forge Heart" : "alone");
        test::ShippedBoard board;
        auto ball = board.add_ball("ball.standard");
        auto feather = board.add_relic("relic.phoenix_feather");
        if (with_forge_heart) {
            board.add_relic("relic.forge_heart");
        }
        board.place_peg("peg.stone", 13);
        board.start_round();
        game::Ball* node = board.launch(ball);
        ASSERT_NE(node, nullptr);
        for (int hit = 0; hit < 15; ++hit) {
            EXPECT_TRUE(board.hit(node, 13).of("ball_destroy").empty()) << hit;
        }
        ASSERT_FALSE(feather->rules.empty());
        const auto text = game::RuleTextContext::make(feather.get(), feather->rules[0], 0, &board.run);
        const auto badges = test::state_badges(feather->rules[0], *text);
        ASSERT_EQ(badges.size(), 2u) << "primed: its progress and its ready status";
        EXPECT_EQ(badges[0]->current_value.as_int(), 0);
        EXPECT_EQ(badges[0]->max_value.as_int(), 15);
        const double score_before = ball->get_stat_value("score", &board.run.ensure_stat_modifier_registry());
        const test::BoardStep spend = board.hit(node, 13);
        ASSERT_EQ(spend.of("ball_destroy").size(), 1u);
        const auto requests = spend.of("ball_destroy_request");
        ASSERT_EQ(requests.size(), 1u);
        const auto request = requests[0]->action->get_payload("request").object<game::DestroyRequest>();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->blocked_by_imperishable, !with_forge_heart);
        EXPECT_EQ(ball->imperishable_charges, 0);
        EXPECT_EQ(spend.of("destroy_payout").size(), 1u) << "blocked or not, the destroy pays out";
        EXPECT_EQ(board.controller.balls()->get_active_ball_count(), with_forge_heart ? 0 : 1);
        const double score_after = ball->get_stat_value("score", &board.run.ensure_stat_modifier_registry());
        EXPECT_DOUBLE_EQ(score_after - score_before, with_forge_heart ? 15.0 : 0.0);
    }
}

// A substitute takes another peg's destroy and spends one of its charges on it, the other peg
// untouched; when it has none left it goes in the other's place.
TEST(ShippedImperishable, TheSubstituteSpendsOneChargeADestroyItTakes) {
    test::ShippedBoard board;
    auto ball = board.add_ball("ball.standard");
    auto substitute = board.place_peg("peg.substitute", 12);
    board.place_peg("peg.stone", 13);
    board.start_round();
    ASSERT_NE(board.launch(ball), nullptr);
    EXPECT_EQ(substitute->imperishable_charges, 6) << "a launch gives it its charges";
    substitute->imperishable_charges = 2;

    game::BoardDestroyController& destroy = *board.controller.destroy();
    const auto destroy_stone = [&] {
        return board.record([&] {
            destroy.destroy_peg_for_round_node(board.peg(13), game::PegDestroyEvent::Source::UNKNOWN, nullptr,
                                               nullptr, nullptr, true);
        });
    };
    for (const int64_t left : {1, 0}) {
        const test::BoardStep step = destroy_stone();
        EXPECT_EQ(substitute->imperishable_charges, left);
        EXPECT_EQ(step.commands("consume_imperishable_guard").size(), 1u);
        EXPECT_FALSE(board.peg(12)->is_board_empty_slot()) << "the substitute still stands";
        EXPECT_EQ(board.peg(12)->peg_item(), substitute);
    }
    EXPECT_EQ(board.count_vfx("peg.substitute_redirect_pulse"), 2);
    destroy_stone();
    EXPECT_NE(board.peg(12)->peg_item(), substitute) << "no charge left: the substitute goes";
    EXPECT_EQ(board.controller.pegs()->round_destroyed_peg_slots.count(13), 0u) << "the stone is spared";
}

}  // namespace
