/*
 * Checks how board feedback is worked out and sent. The static helpers for shakes, labels and
 * staged targets are called directly with sample values. Texts and effects go through a presenter,
 * whose output reaches listeners on the board's events or the fixture's list of effect requests.
 * The last test commits a score through the command dispatcher and sees which of two signals,
 * plain text or expression, comes out.
 */
#include "game/board/runtime/board_feedback_presenter.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/board/actors/ball.h"
#include "game/items/relic_item.h"
#include "tests/support/board_runtime_fixture.h"

namespace {

TEST(BoardFeedbackPresenter, ShakeFollowsTheSquareRootCurve) {
    struct Case {
        double amount;
        double amplitude;
        double duration;
    };
    // The rows fit an amplitude of 1 + 0.8125 * sqrt(amount) and a duration of 0.04 + 0.01125 *
    // sqrt(amount): for 64 the root is 8, giving 7.5 and 0.13. At 10000 the shake is no stronger
    // than at 256, and zero or less gives no shake.
    const Case cases[] = {
        {1.0, 1.8125, 0.05125}, {64.0, 7.5, 0.13}, {256.0, 14.0, 0.22},
        {10000.0, 14.0, 0.22},  {0.0, 0.0, 0.0},   {-5.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const auto shake = game::BoardFeedbackPresenter::shake_for_amount(c.amount);
        EXPECT_NEAR(shake.amplitude, c.amplitude, 1e-9) << c.amount;
        EXPECT_NEAR(shake.duration, c.duration, 1e-9) << c.amount;
    }
    // Amounts below one still shake: by the same curve 0.5 gives about 1.57.
    EXPECT_GT(game::BoardFeedbackPresenter::shake_for_amount(0.5).amplitude, 1.0);
}

TEST(BoardFeedbackPresenter, FeedbackTextsRiseAboveTheirPoint) {
    game::BoardEvents events;
    game::BoardFeedbackPresenter presenter;
    presenter.setup(&events);
    std::string shown;
    eng::Vector2 at;
    events.feedback_text.connect([&](std::string text, eng::Vector2 position, eng::Color) {
        shown = std::move(text);
        at = position;
    });
    // The percent sign passes through as plain text, and the y of 100 becomes 64, which is 36
    // higher on screen.
    presenter.show_feedback_text("100%s", {10.0f, 100.0f});
    EXPECT_EQ(shown, "100%s");
    EXPECT_FLOAT_EQ(at.y, 64.0f);
    EXPECT_EQ(presenter.format_compact_number(3.0), "3");
    EXPECT_EQ(presenter.format_compact_number(2.5), "2.5");
    // A key without a text comes back as it is.
    EXPECT_EQ(presenter.tr_feedback("feedback.no_such_key"), "feedback.no_such_key");
}

TEST(BoardFeedbackPresenter, AnAwaitedEffectGivesTheBussHandleThroughTheFeedbackInterface) {
    test::BoardRuntimeFixture board;
    // Keeps the effect from finishing by itself, so the handle can be seen both before and after
    // complete().
    board.hold_vfx = true;
    // Seen as the command handlers see it.
    game::BoardFeedback& feedback = *board.controller.feedback();
    const game::VfxHandleRef handle =
        feedback.emit_vfx("teleport_rift", {5.0f, 6.0f}, eng::Dictionary{{"scale", 2.0}}, true);
    ASSERT_EQ(board.vfx.size(), 1u);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle, board.vfx[0]->handle) << "the one the effect layer completes";
    EXPECT_FALSE(handle->completed);
    board.vfx[0]->complete();
    EXPECT_TRUE(handle->completed);

    EXPECT_EQ(feedback.emit_vfx("peg.spark", {}, {}, false), nullptr) << "nothing awaited";
    EXPECT_EQ(board.vfx.size(), 2u) << "but still requested";

    // There was no setup call, so this presenter has no events to send through: even an awaited
    // effect returns null, and the request count stays at 2.
    game::BoardFeedbackPresenter without_board;
    EXPECT_EQ(without_board.emit_vfx("teleport_rift", {}, {}, true), nullptr);
    EXPECT_EQ(board.vfx.size(), 2u);
}

TEST(BoardFeedbackPresenter, ExpressionLabelsAndStageTargets) {
    EXPECT_EQ(game::BoardFeedbackPresenter::multiplier_label(2.0), "x2");
    EXPECT_EQ(game::BoardFeedbackPresenter::multiplier_label(1.5), "x1.5");
    // The label is cut to two decimals, while the whole number above shows none.
    EXPECT_EQ(game::BoardFeedbackPresenter::multiplier_label(4.0 / 3.0), "x1.33");
    EXPECT_EQ(game::BoardFeedbackPresenter::base_label(0.4), "+0");
    // Base labels round to whole numbers, with this half going away from zero, and a value that
    // rounds to zero keeps the plus sign.
    EXPECT_EQ(game::BoardFeedbackPresenter::base_label(-2.5), "-3");

    auto term = [](const char* kind, double value) {
        eng::Dictionary dict;
        dict.set("kind", kind);
        dict.set("value", value);
        return dict;
    };
    struct Case {
        std::vector<eng::Dictionary> terms;
        double start;
        double final_amount;
        std::vector<double> targets;
    };
    // Targets are running totals: 10, 10 + 5 = 15, 15 * 2 = 30, 30 * 1.5 = 45. A leading
    // multiplier has nothing to multiply yet and gives 0. The last target equals the final amount,
    // 30 in the second row, and negative totals are kept.
    const Case cases[] = {
        {{term("base_score", 10), term("base_score", 5), term("multiplier", 2), term("multiplier", 1.5)},
         15,
         45,
         {10, 15, 30, 45}},
        {{term("multiplier", 3), term("base_score", 10)}, 10, 30, {0, 30}},
        {{term("base_score", -10), term("multiplier", 3)}, -10, -30, {-10, -30}},
    };
    for (const Case& c : cases) {
        const auto staged = game::BoardFeedbackPresenter::stage_terms(c.terms, c.start, c.final_amount);
        ASSERT_EQ(staged.size(), c.targets.size());
        for (size_t index = 0; index < staged.size(); ++index) {
            EXPECT_DOUBLE_EQ(staged[index].get("target_amount").as_float(), c.targets[index]) << index;
        }
    }
}

}  // namespace

#include "game/actions/action_frame.h"
#include "game/actions/action_result.h"
#include "game/actions/command_dispatch/command_dispatcher.h"
#include "game/actions/commands/add_score_command.h"
#include "game/actions/score/score_settlement.h"
#include "game/board/actors/ball.h"
#include "game/items/relic_item.h"
#include "tests/support/board_runtime_fixture.h"

namespace {

TEST(BoardFeedbackPresenter, SmallLandingsWithoutMultipliersShowAPlainText) {
    struct Case {
        double base;
        double multiplier;
        bool expression;
    };
    // A small score without a multiplier shows as plain text; a real multiplier (9 x 2 = 18) or a
    // large enough base (60) calls for the expression.
    const Case cases[] = {{9.0, 1.0, false}, {9.0, 2.0, true}, {60.0, 1.0, true}};
    for (const Case& c : cases) {
        test::BoardRuntimeFixture board;
        int plain = 0;
        std::vector<eng::Dictionary> expressions;
        board.controller.events().score_text.connect([&](double, eng::Vector2, bool) { ++plain; });
        board.controller.events().score_expression.connect(
            [&](eng::Dictionary payload) { expressions.push_back(std::move(payload)); });
        auto item = test::BoardRuntimeFixture::ball_item("ball_1");
        game::Ball* ball = board.controller.balls()->drop_ball(item, {300.0f, 400.0f});
        auto* bucket = dynamic_cast<game::Bucket*>(board.buckets->get_child(0));
        auto relic = std::make_shared<game::RelicItem>();
        relic->item_instance_id = "relic_1";

        auto frame = std::make_shared<game::ActionFrame>();
        game::ActionPayload payload;
        payload.set("ball", game::ActionValue(static_cast<game::BallActor*>(ball)));
        payload.set("bucket", game::ActionValue(static_cast<game::BucketActor*>(bucket)));
        frame->reset(game::GameplayAction::make("bucket_land", payload));
        frame->settlement->settlement_type = game::ScoreSettlement::SETTLEMENT_BUCKET_LAND;
        frame->settlement->bind_bucket_land(nullptr, nullptr);
        frame->settlement->add_bucket_base_score(c.base, item);
        // The first row adds this entry as well, with a factor of 1, so the mere presence of a
        // multiplier entry must not bring up the expression.
        frame->settlement->multiply_bucket_extra(c.multiplier, relic);
        const double amount = frame->settlement->resolve().score;
        frame->result->score = amount;

        // Through the board's own dispatcher, as a landing's score arrives.
        board.controller.commands()->command_dispatcher()->commit(
            game::AddScoreCommand::make(eng::Variant(amount), {10.0f, 10.0f}), frame, {});
        EXPECT_EQ(plain, c.expression ? 0 : 1) << c.base << " x" << c.multiplier;
        ASSERT_EQ(expressions.size(), c.expression ? 1u : 0u);
        // The score reaches the run whichever way it is shown.
        EXPECT_DOUBLE_EQ(board.run.score, amount);
        if (c.expression) {
            const eng::Dictionary& shown = expressions[0];
            EXPECT_DOUBLE_EQ(shown.get("final_amount").as_float(), amount);
            EXPECT_DOUBLE_EQ(shown.get("start_amount").as_float(), c.base);
            EXPECT_DOUBLE_EQ(shown.get("target_score").as_float(), 0.0);
        }
    }
}

}  // namespace
