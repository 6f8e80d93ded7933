/*
 * Checks the tally that gathers results of simulated runs and the parsing of the switches that
 * launch them. Runs are built by hand, written to one-line text and read back, or added to a tally
 * whose rates and summary are compared with worked figures. The last test feeds argument lists to
 * the parser and looks at the options or the error text.
 */
#include "game/flow/balance_run.h"

#include <gtest/gtest.h>

#include "game/flow/balance_tally.h"

namespace {

using Tally = game::BalanceTally;

// Builds a run with a fixed 12.5 virtual seconds, so tests state only seed, rounds and outcome. In
// each round the last two values are cleared and retry.
Tally::Run run(uint64_t seed, std::vector<Tally::Round> rounds, Tally::End end) {
    Tally::Run result;
    result.seed = seed;
    result.rounds = std::move(rounds);
    result.end = end;
    result.virtual_seconds = 12.5;
    return result;
}

}  // namespace

TEST(BalanceTally, ARunSurvivesItsLineExactly) {
    const Tally::Run sent =
        run(7, {{1, 1, 12.25, 30.0, false, false}, {1, 1, 31.0, 30.0, true, true}}, Tally::End::CAP);
    const std::string line = Tally::to_line(sent);
    // A run must fit on a single line, so no newline may appear inside it.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const std::optional<Tally::Run> got = Tally::from_line(line);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->seed, 7u);
    EXPECT_EQ(got->end, Tally::End::CAP);
    EXPECT_DOUBLE_EQ(got->virtual_seconds, 12.5);
    ASSERT_EQ(got->rounds.size(), 2u);
    EXPECT_DOUBLE_EQ(got->rounds[0].score, 12.25);
    EXPECT_FALSE(got->rounds[0].cleared);
    EXPECT_TRUE(got->rounds[1].cleared && got->rounds[1].retry);
    // Malformed input gives no run instead of a partly filled one: an unknown end, missing rounds,
    // a missing seed, or a round that is not an object.
    for (const char* bad :
         {"", "not json", "[]", R"({"seed":1,"end":"won","rounds":[]})", R"({"seed":1,"end":"cap"})",
          R"({"end":"cap","rounds":[]})", R"({"seed":1,"end":"cap","rounds":[3]})"}) {
        EXPECT_FALSE(Tally::from_line(bad)) << bad;
    }
}

TEST(BalanceTally, RatesCountRunsNotAttempts) {
    Tally tally;
    // Cleared on the retry, then failed round 2 twice.
    tally.add(run(1,
                  {{1, 1, 10, 30, false, false},
                   {1, 1, 40, 30, true, true},
                   {1, 2, 5, 44, false, false},
                   {1, 2, 6, 44, false, true}},
                  Tally::End::FAILED));
    tally.add(run(2, {{1, 1, 5, 30, false, false}, {1, 1, 6, 30, false, true}}, Tally::End::FAILED));
    tally.add(run(3, {{1, 1, 50, 30, true, false}, {2, 1, 0, 125, false, false}}, Tally::End::HANG));
    // Round 1 was played by three runs in five attempts. Seeds 1 and 3 cleared it, so the rate is
    // 2/3; counting attempts would give 2/5.
    EXPECT_NEAR(tally.clear_rate(1, 1), 2.0 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(tally.clear_rate(1, 2), 0.0);
    EXPECT_DOUBLE_EQ(tally.clear_rate(3, 1), 0.0) << "never played";
    // Only seed 3 has a round in level 2.
    EXPECT_NEAR(tally.reach_rate(2), 1.0 / 3.0, 1e-9);
    EXPECT_EQ(tally.hang_count(), 1);
    // A crash is listed on its own and does not raise the run count, which stays at 3 in the
    // summary.
    tally.add_crash("worker for seeds 4..5 exit 139 after 0 runs");
    const std::string text = tally.summary();
    EXPECT_NE(text.find("balance: 3 runs"), std::string::npos) << text;
    EXPECT_NE(text.find("level 1 round 1: 3 runs, cleared 66.7% (2 retries)"), std::string::npos) << text;
    EXPECT_NE(text.find("reached level 2: 33.3% of runs"), std::string::npos) << text;
    EXPECT_NE(text.find("2 failed, 0 past the level cap, 1 hangs, 1 crashed workers"), std::string::npos)
        << text;
    EXPECT_NE(text.find("crash: worker for seeds 4..5"), std::string::npos) << text;
}

TEST(BalanceRun, SwitchesParseOrNameWhatIsWrong) {
    std::string error;
    // Without the balance switch there are no options and no error, which separates "not asked
    // for" from "asked for wrongly".
    EXPECT_FALSE(game::BalanceRun::parse({"--headless"}, error));
    EXPECT_TRUE(error.empty());

    const auto options = game::BalanceRun::parse(
        {"--balance=10", "--balance-seed=40", "--balance-levels=3", "--balance-jobs=4"}, error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(options->runs, 10);
    EXPECT_EQ(options->first_seed, 40u);
    EXPECT_EQ(options->levels, 3);
    EXPECT_EQ(options->jobs, 4);
    EXPECT_FALSE(options->fresh_install);
    EXPECT_TRUE(game::BalanceRun::parse({"--balance=3", "--balance-fresh-install"}, error)->fresh_install);

    // Jobs are cut to the number of runs, here from 8 to 2; a worker process gets a single job.
    EXPECT_EQ(game::BalanceRun::parse({"--balance=2", "--balance-jobs=8"}, error)->jobs, 2)
        << "no idle workers";
    EXPECT_EQ(game::BalanceRun::parse({"--balance=9", "--balance-jobs=8", "--balance-worker"}, error)->jobs,
              1);
    error.clear();
    EXPECT_TRUE(
        game::BalanceRun::parse({"--balance=100000", "--balance-levels=1000", "--balance-jobs=256"}, error));
    EXPECT_TRUE(error.empty()) << "the bounds themselves are allowed: " << error;
    for (const char* bad :
         {"--balance=0", "--balance=x", "--balance-seed=-1", "--balance-levels=0", "--balance-jobs=0",
          "--balance=100001", "--balance-levels=1001", "--balance-jobs=257"}) {
        // Emptied for each case, so an earlier message cannot satisfy the search.
        error.clear();
        // The valid count comes first, so the error has to come from the second argument.
        game::BalanceRun::parse({"--balance=5", bad}, error);
        EXPECT_NE(error.find(std::string(bad).substr(0, std::string(bad).find('='))), std::string::npos)
            << bad;
    }
}
