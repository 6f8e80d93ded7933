/*
 * Checks the analytics service against a recording SDK that stores each call instead of sending
 * it. Project setting overrides decide whether the service starts, and the tests then read the
 * recorded names, arguments and options. They cover the start-up decision, the order of
 * configuration calls, the events for a cleared round, and the dropping of events while the
 * service is off or paused. Overrides are shared by the whole process, so the fixture clears them
 * before and after each test.
 */
#include "game/flow/analytics_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/array.h"
#include "engine/core/json.h"
#include "engine/core/project_settings.h"
#include "engine/platform/recording_analytics_sdk.h"
#include "game/core/score_value.h"
#include "game/items/run_state.h"
#include "tests/support/log_capture.h"

namespace {

using game::AnalyticsService;

// Distinctive texts, so that finding either one in the captured log can only mean that a key was
// written there.
constexpr const char* GAME_KEY = "game-key-123";
constexpr const char* SECRET_KEY = "secret-456";

class AnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override { eng::ProjectSettings::clear_overrides(); }
    void TearDown() override { eng::ProjectSettings::clear_overrides(); }

    // Callers pass the short name; the common settings prefix is added here.
    static void set(const char* name, const eng::Variant& value) {
        eng::ProjectSettings::set_override(std::string("brimwold/analytics/") + name, value);
    }
    // The least that lets the service start on an available SDK: enabled plus both keys. No OS
    // list is set, so Linux is accepted.
    static void switch_on() {
        set("enabled", true);
        set("game_key", std::string(GAME_KEY));
        set("secret_key", std::string(SECRET_KEY));
    }

    // Reduces the record to names in call order, so that a whole sequence can be compared at once.
    static std::vector<std::string> call_names(const eng::RecordingAnalyticsSdk& sdk) {
        std::vector<std::string> names;
        for (const auto& call : sdk.calls) {
            names.push_back(call.name);
        }
        return names;
    }

    eng::RecordingAnalyticsSdk sdk;
};

// Each row blocks the start at a different point, and the last one lets it through. The reasons
// differ in loudness: being switched off or on another OS is a normal state and logs nothing,
// while a missing SDK or missing keys on an enabled system logs a warning.
TEST_F(AnalyticsServiceTest, TheStartUpDecisionStopsAtTheFirstReasonAndNeverLogsTheKeys) {
    struct Case {
        const char* what;
        bool enabled;
        std::vector<std::string> allowed_os;
        bool sdk_available;
        bool keys;
        bool expect_started;
        std::string reason_starts;
        bool expect_warning;
    };
    const std::vector<Case> cases = {
        {"off by default", false, {}, true, true, false, "disabled", false},
        {"another OS",
         true,
         {"Windows"},
         true,
         true,
         false,
         "current OS is not enabled for analytics: Linux",
         false},
        {"no SDK", true, {}, false, true, false, "the analytics SDK", true},
        {"no credentials", true, {"Linux"}, true, false, false, "the analytics SDK", true},
        {"an empty OS list allows every system", true, {}, true, true, true, "", false},
    };
    for (const Case& c : cases) {
        // Drops the previous row's settings, since overrides would otherwise carry over from one
        // case to the next.
        eng::ProjectSettings::clear_overrides();
        set("enabled", c.enabled);
        eng::Array allowed;
        for (const std::string& os : c.allowed_os) {
            allowed.push_back(os);
        }
        set("allowed_os_names", eng::Variant(allowed));
        set("game_key", std::string(c.keys ? GAME_KEY : ""));
        set("secret_key", std::string(c.keys ? SECRET_KEY : ""));
        // A separate recorder for each row, so started cannot be left true by an earlier case.
        eng::RecordingAnalyticsSdk recording;
        recording.available = c.sdk_available;
        // Capture begins before the service exists, so that a key logged at any step of the start
        // would be seen.
        test::ScopedLogCapture log;
        AnalyticsService service(&recording, "Linux");
        service.initialize_from_project_settings();

        EXPECT_EQ(service.is_initialized(), c.expect_started) << c.what;
        EXPECT_EQ(recording.started, c.expect_started) << c.what;
        // rfind with position 0 tests for a prefix, so a row only needs to spell the beginning of
        // the reason.
        EXPECT_EQ(service.get_disabled_reason().rfind(c.reason_starts, 0), 0u)
            << c.what << ": " << service.get_disabled_reason();
        EXPECT_EQ(log.contains("Analytics disabled: "), c.expect_warning) << c.what;
        EXPECT_FALSE(log.contains(GAME_KEY)) << c.what;
        EXPECT_FALSE(log.contains(SECRET_KEY)) << c.what;
    }
}

TEST_F(AnalyticsServiceTest, StartingConfiguresTheSdkInOrderAndOnlyOnce) {
    switch_on();
    set("build", std::string("rc-7"));
    eng::Array currencies;
    currencies.push_back(std::string("cash"));
    // A number among the texts, to show that list entries are converted: 5 arrives at the SDK as
    // "5".
    currencies.push_back(int64_t{5});
    set("resource_currencies", eng::Variant(currencies));
    set("resource_item_types", std::string("not a list"));
    set("fps_histogram_enabled", true);
    // The callback supplies the frame rate. It is read back through the recorder further down,
    // which shows that the service handed it on.
    AnalyticsService service(&sdk, "Linux", [] { return 59.5; });
    service.initialize_from_project_settings();
    // The second call must add nothing; the list below holds each name once.
    service.initialize_from_project_settings();

    // The order matters: "start" comes last, after build, currencies and item types have been set.
    EXPECT_EQ(call_names(sdk),
              (std::vector<std::string>{"set_info_log_enabled", "set_verbose_log_enabled",
                                        "set_error_reporting_enabled", "set_sdk_init_event_enabled",
                                        "set_health_hardware_info_enabled", "set_memory_histogram_enabled",
                                        "set_auto_detect_app_version", "set_build", "set_resource_currencies",
                                        "set_resource_item_types", "enable_fps_histogram", "start"}));
    EXPECT_EQ(sdk.calls_named("set_build")[0].args[0].as_string(), "rc-7");
    const auto listed = sdk.calls_named("set_resource_currencies")[0].args;
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].as_string(), "cash");
    EXPECT_EQ(listed[1].as_string(), "5");
    // A setting of the wrong type does not stop the start. The call is still made, with an empty
    // list.
    EXPECT_TRUE(sdk.calls_named("set_resource_item_types")[0].args.empty());
    EXPECT_DOUBLE_EQ(sdk.fps_source(), 59.5);
    EXPECT_TRUE(service.get_disabled_reason().empty());
}

TEST_F(AnalyticsServiceTest, AClearedRoundSendsTheProgressionAndTheScoreDesignEvent) {
    switch_on();
    AnalyticsService service(&sdk, "Linux");
    service.initialize_from_project_settings();
    game::RunState run;
    run.current_level = 2;
    run.level_round = 3;
    run.score = 2500.0;
    service.track_stage_complete(&run);
    // A missing run is ignored: both event counts below stay at one.
    service.track_stage_complete(nullptr);

    const auto progression = sdk.calls_named("add_progression_event");
    ASSERT_EQ(progression.size(), 1u);
    EXPECT_EQ(progression[0].args[0].as_string(), "complete");
    EXPECT_EQ(progression[0].args[1].as_string(), "run");
    // Level and round are padded to two digits, so level 2 becomes "stage_02" and round 3 becomes
    // "round_03".
    EXPECT_EQ(progression[0].args[2].as_string(), "stage_02");
    EXPECT_EQ(progression[0].args[3].as_string(), "round_03");
    // The progression event carries no score. The 2500 points travel in the design event, as a
    // plain value and as descriptive fields.
    EXPECT_TRUE(progression[0].options.empty());

    const auto design = sdk.calls_named("add_design_event");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0].args[0].as_string(), "stage_score:complete:stage_02:round_03");
    EXPECT_DOUBLE_EQ(design[0].options.get("value").as_float(), 2500.0);
    // The fields arrive as one JSON string, so spacing and key order count. A score of 2500 falls
    // into the band "1k_10k".
    EXPECT_EQ(design[0].options.get("fields").as_string(),
              "{\"level\":2,\"round\":3,\"score_band\":\"1k_10k\",\"score_encoding\":"
              "\"linear_100k_log10_step_10k\",\"score_sci\":\"" +
                  game::ScoreValue::format_scientific(2500.0, 5) + "\"}")
        << "compact JSON with sorted keys";
}

TEST_F(AnalyticsServiceTest, NothingIsSentWhileOffOrPausedAndProgressionScoresPickTheirForm) {
    // No switch_on yet: the fixture has cleared the settings, so this service stays off. It shares
    // the recorder with the second service, which is why the empty call list is checked before
    // that one starts.
    AnalyticsService off(&sdk, "Linux");
    off.initialize_from_project_settings();
    off.add_design_event("x", 1.0);
    off.set_event_submission_enabled(false);
    EXPECT_TRUE(sdk.calls.empty()) << "off: not even the submission switch reaches the SDK";
    // Remote configuration still answers while off, with the caller's fallback or a null value.
    EXPECT_EQ(off.get_remote_config_string("k", "fallback"), "fallback");
    EXPECT_TRUE(off.get_remote_config_json("k").is_null());
    EXPECT_FALSE(off.is_remote_configs_ready());

    switch_on();
    AnalyticsService on(&sdk, "Linux");
    on.initialize_from_project_settings();
    on.set_event_submission_enabled(false);
    on.add_error_event("error", "dropped");
    EXPECT_TRUE(sdk.calls_named("add_error_event").empty()) << "paused events are dropped, not queued";
    on.set_event_submission_enabled(true);
    // Without extra fields the score goes through the SDK call made for scores, as the fifth
    // argument.
    on.add_progression_event("fail", "run", "", "", 42);
    eng::Dictionary fields;
    fields.set("b", 1);
    // Set after "b" on purpose, so that the sorted output differs from the order of insertion.
    fields.set("a", 2);
    on.add_progression_event("fail", "run", "", "", 7, fields);
    ASSERT_EQ(sdk.calls_named("add_progression_event_with_score").size(), 1u);
    EXPECT_EQ(sdk.calls_named("add_progression_event_with_score")[0].args[4].as_int(), 42);
    const auto with_fields = sdk.calls_named("add_progression_event");
    ASSERT_EQ(with_fields.size(), 1u);
    // With fields present the general call is used, and the score 7 moves into its options beside
    // the JSON text.
    EXPECT_EQ(with_fields[0].options.get("score").as_int(), 7);
    EXPECT_EQ(with_fields[0].options.get("fields").as_string(), "{\"a\":2,\"b\":1}");
}

}  // namespace
