#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/paths.h"
#include "engine/scene/stage.h"
#include "game/actions/action_resolver.h"
#include "game/board/actors/ball.h"
#include "game/board/actors/ball_pool.h"
#include "game/board/actors/peg.h"
#include "game/board/actors/peg_field_controller.h"
#include "game/board/actors/physics_host.h"
#include "game/board/gameplay_controller.h"
#include "game/board/layout/board_config.h"
#include "game/board/layout/board_scene_builder.h"
#include "game/board/runtime/board_ball_controller.h"
#include "game/board/runtime/board_round_runtime.h"
#include "game/flow/game_assembly.h"
#include "game/items/ball_item.h"
#include "game/items/hit_event.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/items/stat_block.h"
#include "game/items/stat_modifier_registry.h"
#include "game/run/collection_progress_service.h"
#include "game/run/game_event_bus.h"
#include "game/run/items_database.h"
#include "game/run/run_loadout_service.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// The shipped board with shipped pegs and the standard ball held in the air, hit by hand: every
// hit reads the ball's score, its multiplier and damage and the peg's multiplier.
struct ShippedBoard {
    ShippedBoard() {
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        eng::Paths::set_user_dir(user_dir.path());
        game::CollectionProgressService::set_headless(true);
        game::ItemsDatabase::reset_process_caches();
        game::GameAssembly::register_scenes(stage.scenes(), nullptr);
        board = stage.get_root()->add(game::BoardSceneBuilder::build(game::BoardConfig{}));
        controller.setup(&run, &database, &loadout, nullptr, board, board->get_node("PegsContainer"),
                         board->get_node("BallsContainer"), board->get_node("BucketsContainer"),
                         board->get_node("DropArea"),
                         dynamic_cast<game::BallPool*>(board->get_node("BallPool")),
                         board->get_node("WorldVfxLayer"), &bus);
        const size_t slots = board->get_node("PegsContainer")->get_children().size();
        for (size_t slot = 0; slot < slots; ++slot) {
            auto peg = std::dynamic_pointer_cast<game::PegItem>(
                database.get_template_by_catalog_id("peg.booster")->clone_item());
            database.add_item(peg, false);
            run.peg_layout.push_back({peg->id(), static_cast<int64_t>(slot)});
        }
        controller.reset_round_runtime();
        controller.pegs()->setup_pegs();
        controller.actions()->rebuild_rule_registry();
        controller.actions()->notify_round_start();
        ball_item = std::dynamic_pointer_cast<game::BallItem>(
            database.get_template_by_catalog_id("ball.standard")->clone_item());
        ball_item->damage = 0.0;
        database.add_item(ball_item, true);
        controller.balls()->set_player_drop_pending_count_after_drop(0);
        ball = controller.balls()->drop_ball(ball_item, {360.0f, 200.0f}, true);
        ball->set_gravity_scale(0.0);
        ball->set_linear_velocity({0.0f, 0.0f});
        pump_all();
    }
    ~ShippedBoard() {
        game::CollectionProgressService::set_headless(false);
        game::ItemsDatabase::reset_process_caches();
        eng::Paths::reset();
    }
    ShippedBoard(const ShippedBoard&) = delete;
    ShippedBoard& operator=(const ShippedBoard&) = delete;

    void pump_all() {
        while (controller.actions()->has_pending_actions()) {
            controller.physics_step().run_physics_frame();
            stage.process_physics(eng::Stage::PHYSICS_STEP);
        }
    }

    /// The round's score gained by one hit of the first peg.
    double hit() {
        game::Peg* peg = controller.pegs()->peg_slots().front();
        const double before = run.score;
        controller.actions()->resolve_peg_hit_score(peg, ball, game::HitEvent::make(ball, peg, true, &run));
        pump_all();
        return run.score - before;
    }

    test::ScopedTempDir user_dir;
    eng::Stage stage;
    game::RunState run;
    game::ItemsDatabase database{&run};
    game::RunLoadoutService loadout{&run, &database};
    game::GameEventBus bus;
    game::GameplayController controller;
    eng::Node* board = nullptr;
    std::shared_ptr<game::BallItem> ball_item;
    game::Ball* ball = nullptr;
};

// Each way a ball's score can change mid-round shows in the very next hit's score and stat read,
// after hits that read the old value.
TEST(KeptStatRead, EveryWriteOfTheBallsScoreShowsInTheNextHit) {
    ShippedBoard board;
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
    ShippedBoard board;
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

}  // namespace
