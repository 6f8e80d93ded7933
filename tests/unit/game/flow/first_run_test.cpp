#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/background_file_writer.h"
#include "engine/core/clock.h"
#include "engine/core/dictionary.h"
#include "engine/core/rng.h"
#include "engine/scene/stage.h"
#include "game/board/board_scene.h"
#include "game/board/register_board_scenes.h"
#include "game/board/turn/board_round_port.h"
#include "game/board/turn/board_turn_phase.h"
#include "game/flow/balance_tutorial_player.h"
#include "game/flow/game.h"
#include "game/flow/game_flow_controller.h"
#include "game/flow/intro_tutorial_controller.h"
#include "game/flow/intro_tutorial_director.h"
#include "game/flow/main_scene_router.h"
#include "game/flow/register_flow_scenes.h"
#include "game/flow/register_shop_scenes.h"
#include "game/flow/scene_controller.h"
#include "game/items/item.h"
#include "game/items/run_state.h"
#include "game/run/collection_progress_service.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/run_save_service.h"
#include "game/screens/tutorial/intro_tutorial_prefs.h"
#include "tests/support/economy_catalogue.h"
#include "tests/support/scoped_user_dir.h"

namespace {

using FlowState = game::GameState::FlowState;

/// A fresh install's first game, assembled as start-up assembles it, on a headless stage with the
/// virtual clock: the tutorial is played by the balance run's hand, step by step, the way the
/// screens take a player's taps and drops.
class FirstRunTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        eng::Clock::set_virtual(true);
        game::CollectionProgressService::reset_cache();
        // Headless the collection file is never written; this run stands for a window's.
        _headless_before = game::CollectionProgressService::is_headless();
        game::CollectionProgressService::set_headless(false);
        game::register_board_scenes(stage.scenes());
        game::register_flow_scenes(stage.scenes());
        game::register_shop_scenes(stage.scenes());
        scenes = stage.get_root()->make_child<game::SceneController>();
    }
    void TearDown() override {
        stage.change_scene(nullptr);
        stage.process_frame(FRAME);
        eng::BackgroundFileWriter::flush_all();
        game::CollectionProgressService::set_headless(_headless_before);
        game::CollectionProgressService::reset_cache();
        eng::Clock::set_virtual(false);
    }

    void frame() {
        eng::Clock::advance_virtual_usec(static_cast<int64_t>(FRAME * 1e6));
        stage.process_physics(1.0 / 120.0);
        stage.process_physics(1.0 / 120.0);
        stage.process_frame(FRAME);
    }
    game::Game* game_screen() const { return dynamic_cast<game::Game*>(stage.get_current_scene()); }
    game::GameState& state() const { return *game_screen()->context->state; }
    game::BoardScene* board() const {
        game::GameFlowController* flow = game_screen()->flow_controller();
        return dynamic_cast<game::BoardScene*>(flow->router()->get_current_board());
    }
    game::IntroTutorialDirector* director() const {
        auto* found =
            game_screen()->get_node_as<game::IntroTutorialDirector>(game::IntroTutorialDirector::NODE_NAME);
        return found != nullptr && !found->is_pending_free() ? found : nullptr;
    }

    /// Start, then the whole tutorial up to its Done, then frames until the first real round
    /// stands ready for its first shot.
    void play_the_tutorial() {
        scenes->load_game();
        frame();
        ASSERT_NE(director(), nullptr) << "a fresh install starts with the tutorial";
        eng::Rng hand(8);
        for (int i = 0; i < 60 * 120 && director() != nullptr; ++i) {
            game::IntroTutorialDirector* running = director();
            game::IntroTutorialController* controller = running->controller();
            if (controller != nullptr && !controller->is_pending_free() &&
                running->board_scene() != nullptr) {
                game::BalanceTutorialPlayer::play_step(*controller, *running->board_scene(),
                                                       *game_screen()->context, hand);
            }
            frame();
        }
        ASSERT_EQ(director(), nullptr) << "the tutorial never ended";
        for (int i = 0; i < 60 * 10 && board()->turn_phase() != game::BoardTurnPhase::SHOT_READY; ++i) {
            frame();
        }
        ASSERT_EQ(board()->turn_phase(), game::BoardTurnPhase::SHOT_READY);
    }

    static std::vector<std::string> catalog_ids(const game::RunState& run,
                                                const std::vector<std::string>& ids) {
        std::vector<std::string> out;
        for (const std::string& id : ids) {
            for (const game::ItemRef& item : run.item_pool) {
                if (item && item->id() == id) {
                    out.push_back(item->catalog_id);
                }
            }
        }
        return out;
    }

    test::ScopedUserDir user_dir;
    test::EconomyShippedContent content;
    eng::Stage stage;
    game::SceneController* scenes = nullptr;

private:
    bool _headless_before = false;
};

// After Done the run flow begins the round the player will play: it is prepared, saved for
// Continue and snapshotted for its retry with the balls the player ordered, and nothing of the
// practice shot is left on it.
TEST_F(FirstRunTest, TheRoundAfterTheTutorialIsBegunSavedAndRetriedWithThePlayersBalls) {
    ASSERT_NO_FATAL_FAILURE(play_the_tutorial());
    game::GameState& live = state();
    const std::vector<std::string> balls = live.run_state->equipped_ball_ids;
    ASSERT_EQ(balls.size(), 4u);
    EXPECT_TRUE(game::IntroTutorialPrefs::has_seen_aim_drop());
    EXPECT_TRUE(game::IntroTutorialPrefs::has_seen_bag_edit());
    EXPECT_DOUBLE_EQ(live.run_state->score, 0.0) << "the practice shot's points stay in practice";
    ASSERT_NE(board()->round_port(), nullptr);
    EXPECT_EQ(board()->round_port()->get_round_score_breakdown().size(), 0u)
        << "the target card shows none of the practice shot's rows";
    EXPECT_DOUBLE_EQ(live.target_score, 30.0);

    eng::BackgroundFileWriter::flush_all();
    game::RunSaveService saves;
    ASSERT_TRUE(saves.has_save()) << "Continue is offered after the tutorial";
    std::shared_ptr<game::GameState> saved = saves.load_game_state();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->flow_state(), FlowState::BOARD_READY);
    EXPECT_EQ(saved->run_state->level_round, 1);
    EXPECT_EQ(catalog_ids(*saved->run_state, saved->run_state->equipped_ball_ids),
              catalog_ids(*live.run_state, balls));

    ASSERT_NE(live.round_retry_snapshot, nullptr);
    EXPECT_EQ(live.round_retry_snapshot->equipped_ball_ids, balls)
        << "the retry brings back the edited loadout";

    // A failed first round: its retry plays the same four balls on a new screen.
    game::BoardScene* failed = board();
    ASSERT_TRUE(live.set_flow_state(FlowState::FAILED));
    game_screen()->context->bus->round_retry_requested.emit();
    for (int i = 0;
         i < 60 * 10 && (board() == failed || board()->turn_phase() != game::BoardTurnPhase::SHOT_READY);
         ++i) {
        frame();
    }
    ASSERT_NE(board(), failed);
    EXPECT_EQ(live.run_state->equipped_ball_ids, balls);
    EXPECT_EQ(live.run_state->balls_per_run(), 4);
}

// Every item the first run owned is in the collection file, through a restart, including one that
// joined the run after its last save.
TEST_F(FirstRunTest, TheCollectionKeepsEveryItemOfTheFirstRunAcrossARestart) {
    ASSERT_NO_FATAL_FAILURE(play_the_tutorial());
    game::GameState& live = state();
    // A rule puts a ball into the bag during the round, and the player leaves before any save.
    game::ItemRef late = live.database->get_template_by_catalog_id("ball.golden")->clone_item();
    live.database->add_item(late, false);
    std::vector<std::string> owned;
    for (const game::ItemRef& item : live.run_state->item_pool) {
        owned.push_back(item->catalog_id);
    }
    stage.change_scene(nullptr);
    stage.process_frame(FRAME);
    eng::BackgroundFileWriter::flush_all();

    game::CollectionProgressService::reset_cache();
    const eng::Dictionary discovered = game::CollectionProgressService::stored_discoveries();
    for (const std::string& id : owned) {
        EXPECT_TRUE(discovered.has(id)) << id << " is missing from the collection";
    }
    EXPECT_TRUE(discovered.has("ball.golden"));
}

}  // namespace
