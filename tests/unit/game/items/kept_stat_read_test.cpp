#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/actions/action_source.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/board/actors/ball.h"
#include "game/board/runtime/board_command_runtime.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier_registry.h"
#include "tests/support/shipped_board.h"

namespace {

// The shipped board with a shipped peg and the standard ball, hit by hand: every hit reads the
// ball's score, its multiplier and damage and the peg's multiplier.
struct KeptStatBoard {
    KeptStatBoard() {
        booster = board.place_peg("peg.booster", PEG);
        board.start_round();
        ball_item = board.add_ball("ball.standard");
        // No damage, so that the peg stands through every hit.
        ball_item->damage = 0.0;
        ball = board.launch(ball_item);
        if (ball != nullptr) {
            ball->set_gravity_scale(0.0);
            ball->set_linear_velocity({0.0f, 0.0f});
        }
    }

    /// The round's score gained by one hit of the peg.
    double hit() {
        const double before = board.run.score;
        board.hit(ball, PEG);
        return board.run.score - before;
    }

    static constexpr int64_t PEG = 0;
    test::ShippedBoard board;
    game::RunState& run = board.run;
    std::shared_ptr<game::PegItem> booster;
    std::shared_ptr<game::BallItem> ball_item;
    game::Ball* ball = nullptr;
};

// Each way a ball's score can change mid-round shows in the very next hit's score and stat read,
// after hits that read the old value.
TEST(KeptStatRead, EveryWriteOfTheBallsScoreShowsInTheNextHit) {
    KeptStatBoard board;
    ASSERT_NE(board.ball, nullptr);
    game::StatModifierRegistry& registry = board.run.ensure_stat_modifier_registry();
    const auto score = [&] { return board.ball_item->get_stat_value(game::StatKey::SCORE, &registry); };

    const double first = board.hit();
    ASSERT_GT(first, 0.0);
    EXPECT_DOUBLE_EQ(board.hit(), first) << "nothing changed between the hits";
    const double base = score();

    struct Step {
        const char* what;
        std::function<void()> write;
        double expected_score;
    };
    game::StatModifierRef kept;
    const std::vector<Step> steps = {
        {"a modifier stored on the ball", [&] { kept = board.ball_item->add_stat_flat("score", 10.0, "k"); },
         base + 10.0},
        {"the stored modifier written in place", [&] { kept->set_value(4.0); }, base + 4.0},
        {"its operation written in place", [&] { kept->set_operation(game::StatOperation::MULTIPLY); },
         base * 4.0},
        {"the ball's base field", [&] { board.ball_item->score_value += 3.0; }, (base + 3.0) * 4.0},
        {"a registry modifier for every ball",
         [&] {
             registry.increment_global_modifier("bonus", "score", game::StatOperation::FLAT_ADD, 2.0,
                                                game::StatDuration::GLOBAL_RUN, nullptr, -1, "all_balls");
         },
         (base + 3.0 + 2.0) * 4.0},
        {"the registry modifier written in place",
         [&] { registry.get_global_modifier("bonus")->set_value(5.0); }, (base + 3.0 + 5.0) * 4.0},
        {"the registry modifier's scope moved off balls",
         [&] { registry.get_global_modifier("bonus")->set_target_scope("all_pegs"); }, (base + 3.0) * 4.0},
        {"the ball's modifier removed", [&] { board.ball_item->stat_block->remove_modifier("k"); },
         base + 3.0},
    };
    double last_hit = board.hit();
    double last_score = score();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.write();
        EXPECT_DOUBLE_EQ(score(), step.expected_score);
        const double now = board.hit();
        EXPECT_NE(now, last_hit) << "the hit after the write scores differently";
        // The hit's score follows the ball's score in proportion.
        EXPECT_NEAR(now * last_score, last_hit * step.expected_score,
                    1e-6 * std::abs(now * last_score) + 1e-9);
        last_hit = now;
        last_score = step.expected_score;
    }
}

// A read that skips the sync leaves the block as the sync would: a save reads the base values as
// they stand, with no read of its own first.
TEST(KeptStatRead, TheBaseValuesASaveReadsFollowAFieldWrittenBetweenReads) {
    KeptStatBoard board;
    ASSERT_NE(board.ball, nullptr);
    board.hit();
    board.ball_item->score_value = 42.0;
    board.ball_item->multiplier_value = 3.0;
    board.hit();
    const game::StatBlock& block = *board.ball_item->stat_block;
    EXPECT_DOUBLE_EQ(block.get_base_value("score", -1.0), 42.0);
    EXPECT_DOUBLE_EQ(block.get_base_value("multiplier", -1.0), 3.0);

    // A field written while only another stat is read, then saved.
    board.ball_item->damage = 0.5;
    board.ball_item->get_stat_value(game::StatKey::SCORE);
    EXPECT_DOUBLE_EQ(block.get_base_value("damage", -1.0), 0.5);

    // A base value set outright is written over by the next read of any stat, as before.
    board.ball_item->stat_block->set_base_value("score", 7.0);
    board.ball_item->get_stat_value(game::StatKey::DAMAGE);
    EXPECT_DOUBLE_EQ(block.get_base_value("score", -1.0), 42.0);
}

// The booster grows one modifier of the ball on every hit, and the board's command handler keeps
// where it wrote: each change to the ball's modifiers, its block or the booster's id between two
// hits leaves the next hit's write where a write looked up afresh would land.
TEST(KeptStatRead, EveryChangeToWhereAHitWritesShowsInTheNextHitsWrite) {
    KeptStatBoard board;
    ASSERT_NE(board.ball, nullptr);
    ASSERT_NE(board.booster, nullptr);
    const auto written = [&]() -> game::StatModifierRef {
        const auto modifiers = board.ball_item->ensure_stat_block().get_modifiers("multiplier");
        EXPECT_EQ(modifiers.size(), 1u) << "the booster writes one modifier of the ball";
        return modifiers.empty() ? nullptr : modifiers.front();
    };
    board.hit();
    board.hit();
    const game::StatModifierRef first = written();
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->value, 2.0);
    EXPECT_EQ(first->stacks, 2);
    const std::string key = first->key;

    struct Step {
        const char* what;
        std::function<void()> change;
        double value_after_hit;
    };
    game::StatModifierRef replaced;
    const std::vector<Step> steps = {
        {"another modifier stored on the ball",
         [&] { board.ball_item->add_stat_flat("score", 1.0, "other"); }, 3.0},
        {"the other modifier removed", [&] { board.ball_item->stat_block->remove_modifier("other"); }, 4.0},
        {"the written modifier removed", [&] { board.ball_item->stat_block->remove_modifier(key); }, 1.0},
        {"every modifier cleared", [&] { board.ball_item->stat_block->clear_runtime_modifiers(); }, 1.0},
        {"the written modifier replaced under its key",
         [&] {
             replaced = game::StatModifier::make(key, "multiplier", game::StatOperation::FLAT_ADD, 10.0);
             board.ball_item->stat_block->set_modifier(replaced);
         },
         11.0},
        {"the modifiers of the replacement's duration dropped",
         [&] { board.ball_item->stat_block->clear_modifiers_by_duration(game::StatDuration::RUN); }, 1.0},
        {"the ball given a copy of its block",
         [&] { board.ball_item->stat_block = board.ball_item->stat_block->duplicate_with_modifiers(); }, 2.0},
        {"the ball given a new block", [&] { board.ball_item->stat_block = nullptr; }, 1.0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const game::StatModifierRef before = written();
        const double value_before = before ? before->value : 0.0;
        step.change();
        board.hit();
        const game::StatModifierRef after = written();
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->key, key);
        EXPECT_DOUBLE_EQ(after->value, step.value_after_hit);
        if (before != nullptr && before != after) {
            EXPECT_DOUBLE_EQ(before->value, value_before) << "a modifier the ball no longer holds grew";
        }
        EXPECT_EQ(board.ball_item->ensure_stat_block().get_modifier(key), after);
    }

    // The booster under another id writes another key: its old modifier stays as it was.
    const game::StatModifierRef old_key = written();
    ASSERT_NE(old_key, nullptr);
    const double old_value = old_key->value;
    board.booster->item_instance_id = "renamed_booster_1";
    board.hit();
    const auto modifiers = board.ball_item->ensure_stat_block().get_modifiers("multiplier");
    ASSERT_EQ(modifiers.size(), 2u);
    EXPECT_DOUBLE_EQ(old_key->value, old_value);
    EXPECT_NE(modifiers.back()->key, key);
    EXPECT_NE(modifiers.back()->key.find("renamed_booster_1"), std::string::npos);
    EXPECT_DOUBLE_EQ(modifiers.back()->value, 1.0);
}

// A flat add through a kept write passes by the sync of the ball's fields only while it would write
// nothing: after a base value set outright, or a field written, the block the save reads holds
// the ball's fields again, as a write looked up afresh would leave it.
TEST(KeptStatRead, AKeptWriteLeavesTheBaseValuesAsTheSyncWould) {
    KeptStatBoard board;
    ASSERT_NE(board.ball, nullptr);
    game::BoardCommandRuntime* commands = board.board.controller.commands();
    ASSERT_NE(commands, nullptr);
    const game::CommandDispatcherRef& dispatcher = commands->command_dispatcher();
    ASSERT_NE(dispatcher, nullptr);
    const auto source = game::ActionSource::from_item(board.booster);
    const auto grow = [&] {
        dispatcher->commit(game::ModifyValueCommand::make_stat(board.ball_item, "score", "flat_add", 1.0,
                                                               "grown", "run", source),
                           nullptr, eng::Dictionary());
    };
    grow();
    grow();
    game::StatBlock& block = *board.ball_item->stat_block;
    const game::StatModifierRef grown = block.get_modifiers("score").back();
    ASSERT_NE(grown, nullptr);
    EXPECT_DOUBLE_EQ(grown->value, 2.0);

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"nothing", [] {}},
        {"a field's base value set outright", [&] { block.set_base_value("multiplier", 7.0); }},
        {"another field's base value set outright", [&] { block.set_base_value("damage", 9.0); }},
        {"a field written", [&] { board.ball_item->score_value = 3.0; }},
        {"a field written and set outright",
         [&] {
             board.ball_item->damage = 0.25;
             block.set_base_value("damage", 5.0);
         }},
    };
    double value = grown->value;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        grow();
        value += 1.0;
        EXPECT_DOUBLE_EQ(grown->value, value);
        EXPECT_DOUBLE_EQ(block.get_base_value("multiplier", -1.0), board.ball_item->multiplier_value);
        EXPECT_DOUBLE_EQ(block.get_base_value("damage", -1.0), board.ball_item->damage);
        EXPECT_DOUBLE_EQ(block.get_base_value("score", -1.0), board.ball_item->score_value);
    }
}

}  // namespace
