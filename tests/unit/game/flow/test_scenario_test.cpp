/*
 * Tests scripted scenarios from the file or dictionary that describes them to the game state they
 * produce. A script is loaded first, then asked for a run state, which goes into a GameState that
 * the scenario populates with balls, relics and pegs. Errors are checked through captured log
 * lines and progress through the test logger's printed lines. The content folder, the test logger
 * and the active scenario flag are shared by the whole process, so the fixture and the tests have
 * to put them back.
 */
#include "game/flow/test_scenario.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "game/core/test_logger.h"
#include "game/items/ball_item.h"
#include "game/items/run_state.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_flow_fixture.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/scoped_user_dir.h"

namespace {

// Scripts live in a temporary content folder; the catalogue comes from the game's own content.
class TestScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this, so it must be gone before the fixture is destroyed; the one it
        // replaces is kept in _printed and restored in TearDown.
        _printed = game::TestLogger::instance().set_print_sink(
            [this](const std::string& line) { printed.push_back(line); });
        eng::Files::make_dirs(_content.path() + "/tests/scenarios");
    }
    void TearDown() override {
        // A loaded scenario can leave the test logger on, and other tests expect it to be off.
        game::TestLogger::instance().set_enabled(false);
        game::TestLogger::instance().set_print_sink(_printed);
        // Repeats the reset for tests that change the content folder by hand and might leave
        // early.
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
    }

    void write_script(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load reads it. Writing the same name again replaces the earlier script.
        std::ofstream(_content.path() + "/tests/scenarios/" + name + ".json") << text;
    }
    bool load(game::TestScenario& scenario, const std::string& name) {
        // The catalogue is the game's own, read before the scripts' folder stands in for it.
        game::ItemsDatabase::prewarm_templates();
        // The temporary folder holds scripts and no catalogue, so the switch lasts just for the
        // one call, and the result is kept until the folder is back.
        eng::Paths::set_content_dir(_content.path());
        const bool ok = scenario.set_scenario(name);
        eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
        return ok;
    }
    bool printed_kind(const std::string& kind) const {
        for (const std::string& line : printed) {
            // Looks for the kind as a quoted JSON value, so a kind that is merely part of a longer
            // one does not match.
            if (line.find("\"t\":\"" + kind + "\"") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    test::ScopedUserDir _user;
    test::ScopedTempDir _content;
    game::TestLogger::PrintSink _printed;
    std::vector<std::string> printed;
};

TEST_F(TestScenarioTest, NamesLeavingTheScenarioFolderCountAsNotFound) {
    // This script is the control: it loads at the end of the test, which shows that the names were
    // refused for their form and not for a wrong folder.
    write_script("ok", "{}");
    // A real script one level up must not be reachable by a crafted name.
    std::ofstream(_content.path() + "/tests/escape.json") << "{}";
    // Covers the empty name, parent folders, both kinds of slash, an absolute path and a drive
    // prefix.
    const std::vector<std::string> bad = {"", "..", "../escape", "sub/ok", "sub\\ok", "/etc/passwd", "C:ok"};
    for (const std::string& name : bad) {
        game::TestScenario scenario;
        test::ScopedLogCapture log;
        EXPECT_FALSE(load(scenario, name)) << name;
        EXPECT_FALSE(scenario.has_active_scenario()) << name;
        EXPECT_TRUE(log.contains("[TestScenario] scenario not found: " + name)) << name;
    }
    // Refused names must not switch the test logger on.
    EXPECT_FALSE(game::TestLogger::instance().is_enabled());
    game::TestScenario scenario;
    EXPECT_TRUE(load(scenario, "ok"));
    EXPECT_TRUE(printed_kind("scenario_boot"));
}

TEST_F(TestScenarioTest, BrokenJsonCountsAsNotFound) {
    // The text breaks off after the colon, so it is a file that exists but cannot be parsed.
    write_script("broken", "{\"run_state\": ");
    game::TestScenario scenario;
    test::ScopedLogCapture log;
    EXPECT_FALSE(load(scenario, "broken"));
    EXPECT_TRUE(log.contains("scenario not found: broken"));
}

TEST_F(TestScenarioTest, DefaultsWithoutAScenarioAndWithAnEmptyScript) {
    // A scenario that never loaded a script has auto fire off, whereas an empty script turns it
    // on; both leave quitting after the round off.
    game::TestScenario none;
    EXPECT_FALSE(none.is_auto_fire_enabled());
    EXPECT_FALSE(none.should_quit_after_round());
    EXPECT_EQ(none.build_test_run_state(), nullptr);

    write_script("empty", "{}");
    game::TestScenario scenario;
    ASSERT_TRUE(load(scenario, "empty"));
    EXPECT_TRUE(scenario.is_auto_fire_enabled());
    EXPECT_FALSE(scenario.should_quit_after_round());
    // Capturing starts after the load, so the line found below comes from the build call.
    test::ScopedLogCapture log;
    EXPECT_EQ(scenario.build_test_run_state(), nullptr);
    EXPECT_TRUE(log.contains("[TestScenario] scenario empty missing build_run_state()"));
    // Without "populate" nothing is populated and nothing is logged.
    game::GameState state;
    // The pool size is measured before populating and compared afterwards, as a new state may
    // already own items.
    const size_t owned = state.run_state->item_pool.size();
    scenario.populate_test_state(state);
    EXPECT_EQ(state.run_state->item_pool.size(), owned);
    EXPECT_FALSE(printed_kind("scenario_populated"));
}

TEST_F(TestScenarioTest, BuildsTheRunStateAndPopulatesIt) {
    write_script("round", R"({
      "run_state": {"seed": 1234, "level": 2, "round": 3, "wallet_cash": 7.5,
                    "balls_per_run": 2, "luck": 10, "skip_default_pegs": true},
      "populate": {"balls": ["ball.standard", "ball.copper", "ball.iron"],
                   "relics": ["relic.telescope"],
                   "pegs": [{"catalog_id": "peg.wood", "position": 13},
                            {"catalog_id": "peg.stone", "position": 13},
                            {"catalog_id": "peg.stone", "position": 999}]},
      "auto_fire": false,
      "quit_after_round": true})");
    game::TestScenario scenario;
    ASSERT_TRUE(load(scenario, "round"));
    EXPECT_FALSE(scenario.is_auto_fire_enabled());
    EXPECT_TRUE(scenario.should_quit_after_round());

    // The caller owns the returned run state and moves it into the GameState below, so run must
    // not be used after that.
    std::unique_ptr<game::RunState> run = scenario.build_test_run_state();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->run_seed, 1234);
    EXPECT_EQ(run->current_level, 2);
    EXPECT_EQ(run->level_round, 3);
    EXPECT_DOUBLE_EQ(run->wallet_cash, 7.5);
    EXPECT_EQ(run->balls_per_run(), 2);
    EXPECT_DOUBLE_EQ(run->luck, 10.0);
    EXPECT_TRUE(run->skip_default_pegs);

    game::GameState state(std::move(run));
    test::ScopedLogCapture log;
    scenario.populate_test_state(state);
    // Two ball slots keep the first two balls; a taken slot and a slot off the board are
    // reported and skipped.
    EXPECT_EQ(state.run_state->equipped_ball_ids.size(), 2u);
    EXPECT_EQ(state.run_state->equipped_relic_ids.size(), 1u);
    // Of the three pegs, the wood one takes slot 13, the stone one finds 13 taken, and 999 lies
    // off the board, so one is left.
    ASSERT_EQ(state.run_state->peg_layout.size(), 1u);
    EXPECT_EQ(state.run_state->peg_layout[0].position, 13);
    EXPECT_TRUE(log.contains("slot already taken"));
    EXPECT_TRUE(log.contains("out of range"));
    bool counted = false;
    for (const std::string& line : printed) {
        if (line.find("scenario_populated") != std::string::npos) {
            // The four counts must stand in the same printed line, and they report what was really
            // placed: 2 balls of the 3 listed and 1 peg of the 3.
            counted = line.find("\"equipped_balls\":2") != std::string::npos &&
                      line.find("\"equipped_relics\":1") != std::string::npos &&
                      line.find("\"pegs_placed\":1") != std::string::npos &&
                      line.find("\"balls_per_run\":2") != std::string::npos;
        }
    }
    EXPECT_TRUE(counted);
}

TEST_F(TestScenarioTest, AScriptNamingAnItemTheCatalogueLacksIsAFailedScenario) {
    struct Case {
        const char* populate;
        const char* named;
    };
    // The second case names an item that exists but is a relic listed among the balls, which
    // counts as lacking too. The third lacks two items, and both ids must be named, relics before
    // pegs.
    const Case cases[] = {
        {R"({"balls": ["ball.standard", "ball.nope"]})", "ball.nope"},
        {R"({"balls": ["relic.telescope"]})", "relic.telescope"},
        {R"({"relics": ["relic.nope"], "pegs": [{"catalog_id": "peg.nope", "position": 1}]})",
         "relic.nope, peg.nope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.populate);
        write_script("lacking", std::string(R"({"run_state": {"seed": 1}, "populate": )") + c.populate + "}");
        game::TestScenario scenario;
        test::ScopedLogCapture log;
        EXPECT_FALSE(load(scenario, "lacking"));
        EXPECT_FALSE(scenario.has_active_scenario());
        EXPECT_TRUE(scenario.has_failed_scenario());
        // One line must carry all the lacking ids; the ASSERT also guards the index into lines
        // just below.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(std::string("TestScenario: scenario lacking cannot go on: ") +
                                    "the catalogue has no item " + c.named),
                  std::string::npos)
            << log.lines[0];
        // The failure comes before the boot line is printed, so a reader of the test log does not
        // see a scenario that started.
        EXPECT_FALSE(printed_kind("scenario_boot"));
    }
}

TEST_F(TestScenarioTest, QuitsHalfASecondAfterTheRoundWhenAsked) {
    write_script("quit", R"({"quit_after_round": true})");
    test::RunFlowStage harness(false, false);
    // The scenario is put in a stage here because its delay needs frames and time to advance.
    auto* scenario = harness.root()->make_child<game::TestScenario>();
    ASSERT_TRUE(load(*scenario, "quit"));
    std::vector<int> exits;
    scenario->set_quit_handler([&exits](int code) { exits.push_back(code); });
    scenario->on_round_over();
    // A second report of the same round must not lead to a second exit; the list compared below
    // holds a single 0.
    scenario->on_round_over();
    // 0.45 s falls short of the half second, and the further 0.1 s brings the total to 0.55 s,
    // just past it.
    harness.advance(0.45);
    EXPECT_TRUE(exits.empty());
    EXPECT_FALSE(printed_kind("scenario_done"));
    harness.advance(0.1);
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(printed_kind("scenario_done"));
}

TEST_F(TestScenarioTest, BootsFromTheCommandLineAndStartsAGameAtTheEndOfTheFrame) {
    write_script("boot", "{}");
    test::RunFlowStage harness(false, false);
    // The script is read while the node is created and added, so the folder is switched around
    // both steps; load is not used, as the name comes from the arguments.
    eng::Paths::set_content_dir(_content.path());
    int boots = 0;
    auto scenario =
        std::make_unique<game::TestScenario>(std::vector<std::string>{"--headless", "--scenario=boot"});
    // The handler is set before the node joins the tree, so that the boot it asks for calls this
    // counter.
    scenario->set_boot_handler([&boots] { ++boots; });
    game::TestScenario* service = harness.root()->add(std::move(scenario));
    eng::Paths::set_content_dir(BRIMWOLD_TEST_CONTENT_DIR);
    EXPECT_TRUE(service->has_active_scenario());
    EXPECT_EQ(service->get_scenario_name(), "boot");
    EXPECT_TRUE(game::TestScenarioInterface::is_scenario_active());
    // The boot is put off to the end of the frame, so adding the node alone must not start a game.
    EXPECT_EQ(boots, 0);
    harness.frame();
    EXPECT_EQ(boots, 1);
    EXPECT_TRUE(printed_kind("logger_start"));
    EXPECT_TRUE(printed_kind("scenario_boot"));
    // The active flag is global and must drop when the service is freed, or later tests would
    // still see a scenario running.
    service->free_later();
    harness.frame();
    EXPECT_FALSE(game::TestScenarioInterface::is_scenario_active());
}

// A scenario's run writes no autosave and no best score: they would be the player's own.
TEST_F(TestScenarioTest, AnActiveScenarioKeepsSavesOff) {
    write_script("nosave", R"({"run_state": {"seed": 5}})");
    game::TestScenario scenario;
    // The scenario object must stay alive for the rest of the test, as its being active is what
    // holds the saves back.
    ASSERT_TRUE(load(scenario, "nosave"));
    game::GameState state(scenario.build_test_run_state());
    // A very high score makes sure that the best score would change if saving were on, so a
    // missing file cannot be put down to a low score.
    state.run_state->score = 1.0e9;
    state.trigger_autosave(game::RunSaveService::SavePoint::BOARD_READY);
    state.update_best_score_from_current_score();
    EXPECT_FALSE(eng::Files::exists(eng::Paths::user_path(game::RunSaveService::SAVE_PATH)));
    EXPECT_FALSE(eng::Files::exists(eng::Paths::user_path("saves/best_score.json")));
}

}  // namespace

// The balance run's script comes as data: a new seeded run that takes its starting roll, as a
// player confirming it at once, with no file and no test log.
TEST_F(TestScenarioTest, AScriptGivenAsDataTakesTheSeededStartingRoll) {
    game::TestScenario scenario;
    scenario.set_script("balance", eng::Dictionary{{"run_state", eng::Dictionary{{"seed", 77}}},
                                                   {"starting_roll", true},
                                                   {"auto_fire", false}});
    EXPECT_TRUE(scenario.has_active_scenario());
    EXPECT_FALSE(scenario.is_auto_fire_enabled());
    EXPECT_FALSE(game::TestLogger::instance().is_enabled());

    std::vector<std::vector<std::string>> rolled;
    // Each pass builds a new state from the same script, so both start from seed 77 and nothing
    // carries over from the first roll.
    for (int pass = 0; pass < 2; ++pass) {
        game::GameState state(scenario.build_test_run_state());
        scenario.populate_test_state(state);
        // The roll must fill every ball slot: the number of equipped balls equals balls_per_run.
        ASSERT_EQ(static_cast<int64_t>(state.run_state->equipped_ball_ids.size()),
                  state.run_state->balls_per_run());
        std::vector<std::string> catalog_ids;
        for (const auto& ball : state.start_roll_results) {
            catalog_ids.push_back(ball->catalog_id);
        }
        // The first result is the standard ball in both passes; comparing the whole lists
        // afterwards covers the order as well as the choice of the others.
        EXPECT_EQ(catalog_ids.front(), "ball.standard");
        rolled.push_back(catalog_ids);
    }
    EXPECT_EQ(rolled[0], rolled[1]) << "the roll follows the run seed";
}
