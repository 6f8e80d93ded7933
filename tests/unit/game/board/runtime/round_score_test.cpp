/*
 * Checks how hits and cash are booked into a RunState and when a positive hit is also reported as
 * a money peg score. Some tests run the fixture's whole board, with a rule binding and event
 * listeners as witnesses; others link a score to a rules object that counts how often its ball and
 * peg are asked for. The cash tests need a run alone, set up before the first amount.
 */
#include "game/board/runtime/round_score.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actions/action_resolver.h"
#include "game/actions/command_dispatch/command_dispatcher.h"
#include "game/actions/commands/add_score_command.h"
#include "game/actions/rule_context.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/peg.h"
#include "game/board/runtime/board_log_tags.h"
#include "game/core/test_logger.h"
#include "game/items/relic_item.h"
#include "game/items/rules/rule_binding.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/run_state.h"
#include "tests/support/board_runtime_fixture.h"
#include "tests/support/scoped_user_dir.h"

namespace {

/// A ball and a peg tagged money on the fixture's board, and one of each that is not.
struct MoneyHits {
    // The pointers are borrowed: this struct neither frees the balls and pegs nor keeps them
    // alive. The board must have pegs 0 and 1, and the tests count on peg 1 and the default ball
    // item not being tagged money.
    explicit MoneyHits(test::BoardRuntimeFixture& board) {
        auto money_ball = test::BoardRuntimeFixture::ball_item();
        money_ball->tags = {game::Item::Tag::MONEY};
        rich = board.controller.balls()->drop_ball(money_ball, {300.0f, 400.0f});
        plain = board.controller.balls()->drop_ball(test::BoardRuntimeFixture::ball_item(), {320.0f, 400.0f});
        money_peg = board.controller.pegs()->get_peg_node_at(0);
        money_peg->peg_item()->tags = {game::Item::Tag::MONEY};
        plain_peg = board.controller.pegs()->get_peg_node_at(1);
    }
    game::Ball* rich = nullptr;
    game::Ball* plain = nullptr;
    game::Peg* money_peg = nullptr;
    game::Peg* plain_peg = nullptr;
};

TEST(RoundScore, OnlyPositiveScoresOfAMoneyBallOnAMoneyPegAreMoneyPegScores) {
    test::BoardRuntimeFixture board;
    std::vector<double> amounts;
    // Appends the amount of each money peg action, so the vector shows both how many were raised
    // and what they carried.
    board.controller.action_resolver()->registry->register_binding(
        game::RuleBinding::make("probe", game::ActionType::MONEY_PEG_SCORED, game::ActionPhase::MODIFY,
                                game::RuleContext::handler([&amounts](game::RuleContext& ctx) {
                                    amounts.push_back(ctx.get_payload("amount").as_float());
                                }),
                                game::ActionRole::EQUIPPED_RELIC, 0));
    // The action goes to the equipped relics only.
    board.database.add_item(std::make_shared<game::RelicItem>(), true);
    const MoneyHits hits(board);
    game::Ball* rich = hits.rich;
    game::Ball* plain = hits.plain;
    game::Peg* money_peg = hits.money_peg;
    game::Peg* plain_peg = hits.plain_peg;
    game::RoundScore& score = *board.controller.round_score();

    // The first commit meets all conditions; the second fails on the sign, the third on the ball,
    // the fourth on the peg.
    score.commit_hit_score(4.0, nullptr, rich, money_peg);
    score.commit_hit_score(-4.0, nullptr, rich, money_peg);
    score.commit_hit_score(4.0, nullptr, plain, money_peg);
    score.commit_hit_score(4.0, nullptr, rich, plain_peg);
    EXPECT_EQ(amounts, std::vector<double>{4.0});
    // The run score takes all four, money hit or not: 4 - 4 + 4 + 4 = 8.
    EXPECT_DOUBLE_EQ(board.run.score, 8.0);
}

/// The resolver's side of a hit, counting what the score asks of it.
class CountingRules : public game::RoundScoreRules {
public:
    game::BallActor* ball = nullptr;
    game::PegActor* peg = nullptr;
    // Mutable because the const getters have to count their calls.
    mutable int asked_ball = 0;
    mutable int asked_peg = 0;
    std::vector<double> money_scores;

    game::BallActor* current_resolver_ball() const override {
        ++asked_ball;
        return ball;
    }
    game::PegActor* current_resolver_peg() const override {
        ++asked_peg;
        return peg;
    }
    void notify_cash_gained(double) override {}
    void notify_money_peg_scored(game::BallActor*, game::PegActor*, double amount) override {
        money_scores.push_back(amount);
    }
};

/// A round score of a run of its own on the board's controller, with `rules` as the resolver
/// whose ball and peg it asks for.
struct CountedScore {
    // The score works on this struct's own run and rules through their addresses, so a
    // CountedScore has to stay where it was built.
    CountedScore(test::BoardRuntimeFixture& board, game::BallActor* ball, game::PegActor* peg) {
        rules.ball = ball;
        rules.peg = peg;
        score.setup(&run);
        score.link({.host = &board.controller, .rules = &rules, .breakdown = nullptr});
    }
    // The run and the rules stand before the score so that they outlive it: members are destroyed
    // in reverse order.
    game::RunState run;
    CountingRules rules;
    game::RoundScore score;
};

TEST(RoundScore, AHitReadsTheResolversBallAndPegOnlyToTellAMoneyHit) {
    test::BoardRuntimeFixture board;
    const MoneyHits hits(board);
    game::Ball* rich = hits.rich;
    game::Ball* plain = hits.plain;
    game::Peg* money_peg = hits.money_peg;
    game::Peg* plain_peg = hits.plain_peg;
    struct Case {
        game::BallActor* ball;
        game::PegActor* peg;
        double amount;
        int asked_ball;
        int asked_peg;
        bool money;
    };
    const Case cases[] = {
        {rich, money_peg, 4.0, 1, 1, true},    // a money hit
        {rich, plain_peg, 4.0, 1, 1, false},   // the peg decides it
        {plain, money_peg, 4.0, 1, 0, false},  // the ball alone tells it is none
        {rich, money_peg, 0.0, 0, 0, false},   // nothing earned: nothing to tell
        {nullptr, nullptr, 4.0, 1, 0, false},  // no action in resolution
    };
    for (const Case& c : cases) {
        // Built anew for each case, so the counters and the run score start from zero.
        CountedScore counted(board, c.ball, c.peg);
        game::RunState& run = counted.run;
        CountingRules& rules = counted.rules;
        game::RoundScore& score = counted.score;
        // Unlike commit_hit_score, this call names no ball or peg, so the score has to ask the
        // rules for them: the ball first, then the peg if the ball is a money ball.
        score.commit_score(c.amount, nullptr, game::BoardScore::Earned::HIT);
        EXPECT_DOUBLE_EQ(run.score, c.amount);
        EXPECT_EQ(rules.asked_ball, c.asked_ball) << c.amount;
        EXPECT_EQ(rules.asked_peg, c.asked_peg) << c.amount;
        EXPECT_EQ(rules.money_scores, c.money ? std::vector<double>{c.amount} : std::vector<double>{});
    }
}

TEST(RoundScore, ARecordedHitLogsTheResolversBallAndPegAndStillTellsAMoneyHit) {
    test::BoardRuntimeFixture board;
    test::ScopedUserDir user_dir;
    const MoneyHits hits(board);
    struct Case {
        game::BallActor* ball;
        game::PegActor* peg;
        double amount;
        bool money;
    };
    const Case cases[] = {
        {hits.rich, hits.money_peg, 4.0, true},
        {hits.plain, hits.money_peg, 4.0, false},
        {hits.rich, hits.money_peg, -4.0, false},
        {nullptr, nullptr, 4.0, false},
    };
    game::TestLogger& logger = game::TestLogger::instance();
    for (const Case& c : cases) {
        CountedScore counted(board, c.ball, c.peg);
        CountingRules& rules = counted.rules;
        game::RoundScore& score = counted.score;
        std::vector<std::string> lines;
        // The sink fills this iteration's vector by reference, so it must be taken off before the
        // vector goes out of scope.
        logger.set_print_sink([&](const std::string& line) { lines.push_back(line); });
        logger.set_enabled(true);
        score.commit_score(c.amount, nullptr, game::BoardScore::Earned::HIT);
        // The logger is one shared instance; left enabled, it would carry over into later tests.
        logger.set_enabled(false);
        logger.set_print_sink({});

        int logged = 0;
        for (const std::string& line : lines) {
            // The tags come from the same helpers in the last case too, where ball and peg are
            // null.
            if (line.find("\"t\":\"peg_score\"") != std::string::npos &&
                line.find("\"ball\":\"" + game::ball_log_tag(c.ball) + "\"") != std::string::npos &&
                line.find("\"peg\":\"" + game::peg_log_tag(c.peg) + "\"") != std::string::npos) {
                ++logged;
            }
        }
        EXPECT_EQ(logged, 1) << c.amount;
        // The log's reading of them is the one the money hit takes.
        EXPECT_EQ(rules.asked_ball, 1) << c.amount;
        // With the log on, the peg is read even for a plain ball, which without a log asks for
        // none.
        EXPECT_EQ(rules.asked_peg, 1) << c.amount;
        EXPECT_EQ(rules.money_scores, c.money ? std::vector<double>{c.amount} : std::vector<double>{});
    }
}

TEST(RoundScore, TheScoreHandlerCommitsHereAndThePresenterOnlyShows) {
    test::BoardRuntimeFixture board;
    int shown = 0;
    int hud_updates = 0;
    // A start value no commit here produces, so a listener that never ran can't pass for one that
    // saw 0.
    double score_when_shown = -1.0;
    board.controller.events().score_text.connect([&](double, eng::Vector2, bool) {
        ++shown;
        score_when_shown = board.run.score;
    });
    board.controller.events().hud_update.connect([&](bool animate) {
        EXPECT_TRUE(animate);
        EXPECT_DOUBLE_EQ(board.run.score, 5.0) << "the HUD reads the committed score";
        ++hud_updates;
    });
    // One command runs the whole sequence: the score text fires while the run still holds 0, then
    // 5 is committed, then the HUD update reads it.
    board.controller.commands()->command_dispatcher()->commit(
        game::AddScoreCommand::make(eng::Variant(5.0), {10.0f, 10.0f}), nullptr, {});
    EXPECT_EQ(shown, 1);
    EXPECT_DOUBLE_EQ(score_when_shown, 0.0) << "shown first, so the rules it tells show theirs after";
    EXPECT_EQ(hud_updates, 1);

    // Called after the event counts are checked, so events raised here can't disturb them.
    board.controller.feedback()->show_score(7.0, {}, false);
    board.controller.feedback()->show_speed_score(7.0, {});
    EXPECT_DOUBLE_EQ(board.run.score, 5.0) << "showing a score changes nothing";
}

TEST(RoundScore, CappedCashStopsAtTheRoundCapOfLevelOne) {
    game::RunState run;
    run.current_level = 1;
    game::RoundScore score;
    score.setup(&run);

    EXPECT_DOUBLE_EQ(score.add_capped_cash(10.0), 10.0);
    // The return value is the part really paid. The cap of level 1 is 11.3, so after 10 only 1.3
    // of these 5 fits; the difference isn't exact in binary, hence the tolerance.
    EXPECT_NEAR(score.add_capped_cash(5.0), 1.3, 1e-9);
    EXPECT_DOUBLE_EQ(score.add_capped_cash(2.0), 0.0);
    EXPECT_NEAR(run.round_cash_earned, 11.3, 1e-9);
    // Uncapped cash is paid with the cap used up and doesn't count as round earnings, but the
    // wallet gets both: 11.3 + 5 = 16.3.
    EXPECT_DOUBLE_EQ(score.add_uncapped_cash(5.0), 5.0);
    EXPECT_NEAR(run.round_cash_earned, 11.3, 1e-9);
    EXPECT_NEAR(run.wallet_cash, 16.3, 1e-9);
}

TEST(RoundScore, ChargesNeverTakeTheWalletBelowZero) {
    game::RunState run;
    run.wallet_cash = 4.0;
    game::RoundScore score;
    score.setup(&run);
    // A charge returns what was taken, as a negative amount: with 4 in the wallet, -10 is cut to
    // -4.
    EXPECT_DOUBLE_EQ(score.add_capped_cash(-10.0), -4.0);
    EXPECT_DOUBLE_EQ(run.wallet_cash, 0.0);
    EXPECT_DOUBLE_EQ(run.round_cash_earned, 0.0);
    EXPECT_DOUBLE_EQ(score.add_uncapped_cash(0.0), 0.0);

    // With no run set up there is nowhere to book the cash, so 0 is reported as paid.
    game::RoundScore without_run;
    EXPECT_DOUBLE_EQ(without_run.add_capped_cash(3.0), 0.0);
}

}  // namespace
