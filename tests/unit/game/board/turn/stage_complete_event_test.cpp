#include "game/board/turn/stage_complete_event.h"

#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "engine/platform/recording_analytics_sdk.h"
#include "game/items/run_state.h"

namespace {

using game::StageCompleteEvent;

TEST(StageCompleteEventTest, ScoreEncodingAndBands) {
    struct Case {
        double score;
        double encoded;
        const char* band;
    };
    for (const Case& c : {Case{-5.0, 0.0, "0_1k"}, Case{0.0, 0.0, "0_1k"}, Case{2500.0, 2500.0, "1k_10k"},
                          Case{100000.0, 100000.0, "100k_1m"}, Case{1e6, 110000.0, "1m_1b"},
                          Case{1e9, 140000.0, "1b_plus"}}) {
        EXPECT_NEAR(StageCompleteEvent::encode_score(c.score), c.encoded, 1e-6) << c.score;
        EXPECT_EQ(StageCompleteEvent::score_band(std::max(0.0, c.score)), c.band) << c.score;
    }
    EXPECT_LT(StageCompleteEvent::encode_score(1e300), 3.1e6);
    EXPECT_EQ(StageCompleteEvent::stage_id(0), "stage_01");
    EXPECT_EQ(StageCompleteEvent::round_id(12), "round_12");
}

TEST(StageCompleteEventTest, SendsTheProgressionAndTheScoreDesignEvent) {
    eng::RecordingAnalyticsSdk sdk;
    game::RunState run;
    run.current_level = 2;
    run.level_round = 3;
    run.score = 2500.0;
    StageCompleteEvent::send(sdk, run);

    const auto progression = sdk.calls_named("add_progression_event");
    ASSERT_EQ(progression.size(), 1u);
    EXPECT_EQ(progression[0].args[0].as_string(), "complete");
    EXPECT_EQ(progression[0].args[1].as_string(), "run");
    EXPECT_EQ(progression[0].args[2].as_string(), "stage_02");
    EXPECT_EQ(progression[0].args[3].as_string(), "round_03");
    EXPECT_TRUE(progression[0].options.empty());

    const auto design = sdk.calls_named("add_design_event");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0].args[0].as_string(), "stage_score:complete:stage_02:round_03");
    EXPECT_DOUBLE_EQ(design[0].options.get("value").as_float(), 2500.0);
    const std::string fields = design[0].options.get("fields").as_string();
    EXPECT_EQ(fields.find(' '), std::string::npos) << "compact JSON";
    EXPECT_LT(fields.find("\"level\""), fields.find("\"round\"")) << "keys in sorted order";
    const auto parsed = eng::Json::parse(fields);
    ASSERT_TRUE(parsed.has_value());
    const eng::Dictionary record = parsed->as_dictionary();
    EXPECT_EQ(record.get("score_band").as_string(), "1k_10k");
    EXPECT_EQ(record.get("score_encoding").as_string(), "linear_100k_log10_step_10k");
    EXPECT_EQ(record.get("level").as_int(), 2);
}

}  // namespace
