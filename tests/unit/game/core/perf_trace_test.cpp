/*
 * Drives the trace functions under a virtual clock and compares the text lines they emit. Settings
 * overrides switch tracing on and set the hitch threshold, a print sink collects the output in the
 * fixture, and markers and frame deltas are then fed in by hand. Trace state, settings, clock and
 * sink are global, so the fixture sets them before a test and puts them back afterwards.
 */
#include "game/core/perf_trace.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/json.h"
#include "engine/core/project_settings.h"

namespace {

class PerfTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty settings file: every test states the switches it relies on.
        eng::ProjectSettings::load_text("", "none");
        eng::ProjectSettings::set_override(game::PerfTrace::ENABLED_SETTING, true);
        // Virtual time moves when a test advances it, so a time read before a call equals the one
        // printed in its line.
        eng::Clock::set_virtual(true);
        game::PerfTrace::reset();
        // The sink captures this fixture by pointer; TearDown has to put the previous sink back
        // before the fixture is destroyed, or a later trace line would write into a dead vector.
        _previous =
            game::PerfTrace::set_print_sink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        game::PerfTrace::set_print_sink(std::move(_previous));
        game::PerfTrace::reset();
        eng::Clock::set_virtual(false);
        eng::ProjectSettings::reset();
    }

    std::vector<std::string> lines;

private:
    game::PerfTrace::PrintSink _previous;
};

TEST_F(PerfTraceTest, MarkerLineCarriesTimeLabelAndData) {
    const int64_t now = eng::Clock::monotonic_usec();
    game::PerfTrace::mark("commit_start", eng::Dictionary{{"action_id", 7}, {"action_type", "peg_hit"}});
    ASSERT_EQ(lines.size(), 1u);
    const std::string head = "[perf_trace] t=" + std::to_string(now) + " marker=commit_start data=";
    ASSERT_EQ(lines[0].rfind(head, 0), 0u) << lines[0];
    const eng::Dictionary data = eng::Json::parse_object(lines[0].substr(head.size()), "line");
    EXPECT_EQ(data.get("action_id"), eng::Variant(7));
    EXPECT_EQ(data.get("action_type"), eng::Variant("peg_hit"));

    game::PerfTrace::mark("score_text");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "[perf_trace] t=" + std::to_string(now) + " marker=score_text data={}");
}

TEST_F(PerfTraceTest, HitchLinesNameTheLastMarkerAndItsAge) {
    const int64_t start = eng::Clock::monotonic_usec();
    // Deltas go in as seconds and come out as milliseconds: 0.08 prints as 80.00, and reaching the
    // threshold is enough for a line. With no marker since the reset, the name is empty and the
    // age is -1.00.
    game::PerfTrace::record_frame_delta(0.08, "game");  // exactly the default threshold
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[perf_trace] t=" + std::to_string(start) +
                            " hitch scope=game delta_ms=80.00 last_marker= marker_age_ms=-1.00");

    // 79.9 ms stays below the threshold of 80, so the count does not move.
    game::PerfTrace::record_frame_delta(0.0799, "game");
    EXPECT_EQ(lines.size(), 1u);

    game::PerfTrace::mark("world_peg_hit_vfx");
    // 12340 microseconds pass between marker and frame, which the hitch line reports as an age of
    // 12.34 ms.
    eng::Clock::advance_virtual_usec(12340);
    game::PerfTrace::record_frame_delta(0.125, "game");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2],
              "[perf_trace] t=" + std::to_string(start + 12340) +
                  " hitch scope=game delta_ms=125.00 last_marker=world_peg_hit_vfx marker_age_ms=12.34");
}

TEST_F(PerfTraceTest, ThresholdIsReadFromTheSettingsOnEveryFrame) {
    eng::ProjectSettings::set_override(game::PerfTrace::HITCH_THRESHOLD_SETTING, 16.6);
    // Must still count as reaching 16.6, although the product falls just short of it; the next
    // delta, 16.5 ms, must not.
    game::PerfTrace::record_frame_delta(0.0166, "game");  // 16.599999... ms after the multiplication
    game::PerfTrace::record_frame_delta(0.0165, "game");
    // The same 16.5 ms frame now gives a line, with the threshold given as an integer this time.
    eng::ProjectSettings::set_override(game::PerfTrace::HITCH_THRESHOLD_SETTING, 10);
    game::PerfTrace::record_frame_delta(0.0165, "game");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("delta_ms=16.60"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("delta_ms=16.50"), std::string::npos) << lines[1];
}

TEST_F(PerfTraceTest, SilentWhileSwitchedOffAndFollowsTheSwitchAtRunTime) {
    eng::ProjectSettings::set_override(game::PerfTrace::ENABLED_SETTING, false);
    EXPECT_FALSE(game::PerfTrace::is_enabled());
    game::PerfTrace::mark("hidden");
    game::PerfTrace::record_frame_delta(1.0, "game");
    EXPECT_TRUE(lines.empty());

    eng::ProjectSettings::set_override(game::PerfTrace::ENABLED_SETTING, true);
    game::PerfTrace::record_frame_delta(1.0, "game");
    ASSERT_EQ(lines.size(), 1u);
    // A marker made while off was not remembered.
    EXPECT_NE(lines[0].find("last_marker= marker_age_ms=-1.00"), std::string::npos) << lines[0];

    // The settings file loaded in SetUp is empty, so without overrides nothing but the built-in
    // default is left.
    eng::ProjectSettings::clear_overrides();  // the default is off
    game::PerfTrace::record_frame_delta(1.0, "game");
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
