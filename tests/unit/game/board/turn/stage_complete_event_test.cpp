/*
 * Checks how a finished stage's score becomes a compressed number and a text band, and how a run's
 * level, round and score become the ids and fields of the completion report. The encoding and id
 * helpers are tested alone first, then together through describe.
 */
#include "game/board/turn/stage_complete_event.h"

#include <gtest/gtest.h>

#include "game/items/run_state.h"

namespace {

using game::StageCompleteEvent;

TEST(StageCompleteEventTest, ScoreEncodingAndBands) {
    struct Case {
        double score;
        double encoded;
        const char* band;
    };
    // Scores encode as themselves up to 100000; beyond that each factor of ten adds 10000, so 1e9
    // gives 100000 + 4 * 10000 = 140000.
    for (const Case& c : {Case{-5.0, 0.0, "0_1k"}, Case{0.0, 0.0, "0_1k"}, Case{2500.0, 2500.0, "1k_10k"},
                          Case{100000.0, 100000.0, "100k_1m"}, Case{1e6, 110000.0, "1m_1b"},
                          Case{1e9, 140000.0, "1b_plus"}}) {
        EXPECT_NEAR(StageCompleteEvent::encode_score(c.score), c.encoded, 1e-6) << c.score;
        EXPECT_EQ(StageCompleteEvent::score_band(std::max(0.0, c.score)), c.band) << c.score;
    }
    // Even 1e300 stays small: 100000 + 295 * 10000 = 3050000.
    EXPECT_LT(StageCompleteEvent::encode_score(1e300), 3.1e6);
    // Level 0 is raised to 1, and ids are padded to two digits.
    EXPECT_EQ(StageCompleteEvent::stage_id(0), "stage_01");
    EXPECT_EQ(StageCompleteEvent::round_id(12), "round_12");
}

TEST(StageCompleteEventTest, DescribesTheStageRoundAndScoreFields) {
    game::RunState run;
    run.current_level = 2;
    run.level_round = 3;
    run.score = 1e6;
    const StageCompleteEvent::Report report = StageCompleteEvent::describe(run);
    EXPECT_EQ(report.stage, "stage_02");
    EXPECT_EQ(report.round, "round_03");
    EXPECT_EQ(report.design_event_id, "stage_score:complete:stage_02:round_03");
    EXPECT_NEAR(report.encoded_score, 110000.0, 1e-6);
    EXPECT_EQ(report.fields.get("score_band").as_string(), "1m_1b");
    EXPECT_EQ(report.fields.get("score_encoding").as_string(), "linear_100k_log10_step_10k");
    EXPECT_EQ(report.fields.get("level").as_int(), 2);
    EXPECT_EQ(report.fields.get("round").as_int(), 3);
}

}  // namespace
