/*
 * Checks that TOML text becomes settings under flat, slash-separated keys, and that typed getters
 * fall back to the caller's default when a value is missing or has the wrong type. Overrides are
 * laid over the loaded values and can be taken off again. All of this is shared state behind
 * static functions, so the fixture resets it before and after each test. Log captures are opened
 * just before the calls whose warnings are counted.
 */
#include "engine/core/project_settings.h"

#include <gtest/gtest.h>

#include "engine/core/paths.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

class ProjectSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { eng::ProjectSettings::reset(); }
    // Paths is reset as well, because one test points the content folder at its own temporary
    // directory.
    void TearDown() override {
        eng::ProjectSettings::reset();
        eng::Paths::reset();
    }
};

TEST_F(ProjectSettingsTest, TablesAndQuotedKeysBothSpellTheFullKey) {
    // Each table name and key is joined with slashes: `perf_trace_enabled` under
    // `[brimwold.debug]` becomes `brimwold/debug/perf_trace_enabled`. A slash inside quotes is
    // kept as it is, so the last table gives `brimwold/performance/nested/cap`.
    ASSERT_TRUE(
        eng::ProjectSettings::load_text("\"brimwold/build_cache_key\" = \"abc\"\n"
                                        "[brimwold]\n"
                                        "vfx_prewarm_enabled = true\n"
                                        "[brimwold.debug]\n"
                                        "perf_trace_enabled = true\n"
                                        "perf_trace_hitch_threshold_ms = 50\n"
                                        "[brimwold.analytics]\n"
                                        "allowed_os_names = [\"Android\", \"iOS\"]\n"
                                        "[brimwold.\"performance/nested\"]\n"
                                        "cap = 12\n",
                                        "inline"));
    EXPECT_EQ(eng::ProjectSettings::get_string("brimwold/build_cache_key", ""), "abc");
    EXPECT_TRUE(eng::ProjectSettings::get_bool("brimwold/vfx_prewarm_enabled", false));
    EXPECT_TRUE(eng::ProjectSettings::get_bool("brimwold/debug/perf_trace_enabled", false));
    // The text holds the integer 50, which get_float widens; the default of 80.0 differs so that a
    // fallback would show.
    EXPECT_EQ(eng::ProjectSettings::get_float("brimwold/debug/perf_trace_hitch_threshold_ms", 80.0), 50.0);
    EXPECT_EQ(eng::ProjectSettings::get("brimwold/analytics/allowed_os_names"),
              eng::Variant(eng::Array{"Android", "iOS"}));
    EXPECT_EQ(eng::ProjectSettings::get_int("brimwold/performance/nested/cap", 0), 12);
    // A table is not a setting of its own.
    EXPECT_FALSE(eng::ProjectSettings::has("brimwold/debug"));
    EXPECT_EQ(eng::ProjectSettings::get_int("brimwold/debug/missing", 7), 7);
}

TEST_F(ProjectSettingsTest, WrongTypesFallBackWithOneWarningPerKey) {
    ASSERT_TRUE(eng::ProjectSettings::load_text("[brimwold.debug]\nflag = \"yes\"\nlimit = 2.9\n", "inline"));
    test::ScopedLogCapture capture;
    // Asking twice with opposite defaults shows that the string "yes" is never turned into a bool:
    // each answer is the caller's own default. The second call adds no warning for the same key.
    EXPECT_FALSE(eng::ProjectSettings::get_bool("brimwold/debug/flag", false));
    EXPECT_TRUE(eng::ProjectSettings::get_bool("brimwold/debug/flag", true));
    EXPECT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("brimwold/debug/flag"), std::string::npos);
    // Numbers do convert to each other, 2.9 being cut to 2, but a number is not turned into a
    // string.
    EXPECT_EQ(eng::ProjectSettings::get_int("brimwold/debug/limit", 0), 2);
    EXPECT_EQ(eng::ProjectSettings::get_string("brimwold/debug/limit", "x"), "x");
}

TEST_F(ProjectSettingsTest, OverridesWinUntilCleared) {
    ASSERT_TRUE(eng::ProjectSettings::load_text("[brimwold.debug]\nperf_trace_enabled = false\n", "inline"));
    eng::ProjectSettings::set_override("brimwold/debug/perf_trace_enabled", true);
    // This key has no loaded value, so it exists only as long as the override does.
    eng::ProjectSettings::set_override("brimwold/fx/new_switch", 3);
    EXPECT_TRUE(eng::ProjectSettings::get_bool("brimwold/debug/perf_trace_enabled", false));
    EXPECT_EQ(eng::ProjectSettings::get_int("brimwold/fx/new_switch", 0), 3);
    eng::ProjectSettings::clear_overrides();
    // The default is the opposite of the loaded false, so the answer must come from the loaded
    // value that the override had covered.
    EXPECT_FALSE(eng::ProjectSettings::get_bool("brimwold/debug/perf_trace_enabled", true));
    EXPECT_FALSE(eng::ProjectSettings::has("brimwold/fx/new_switch"));
}

TEST_F(ProjectSettingsTest, MissingOrBrokenFileKeepsEveryDefault) {
    test::ScopedTempDir dir;
    eng::Paths::set_content_dir(dir.path());
    {
        test::ScopedLogCapture capture;
        // Nothing has been loaded since the reset, so this first getter itself looks for the file
        // in the content folder. The failure is remembered, and the next getter logs nothing.
        EXPECT_EQ(eng::ProjectSettings::get_float("brimwold/debug/perf_trace_hitch_threshold_ms", 80.0),
                  80.0);
        EXPECT_FALSE(eng::ProjectSettings::get_bool("brimwold/debug/perf_trace_enabled", false));
        ASSERT_EQ(capture.lines.size(), 1u);  // looked for once, reported once
        EXPECT_NE(capture.lines[0].find(dir.file("project_settings.toml")), std::string::npos);
    }
    {
        test::ScopedLogCapture capture;
        EXPECT_FALSE(
            eng::ProjectSettings::load_text("[brimwold.debug]\nperf_trace_enabled = tru\n", "broken.toml"));
        // The bare word `tru` is not a TOML value, so the load fails and the key stays unset. It
        // stands on the second line of the text, which is the line the warning must name.
        EXPECT_TRUE(eng::ProjectSettings::get_bool("brimwold/debug/perf_trace_enabled", true));
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find("broken.toml (line 2"), std::string::npos) << capture.lines[0];
    }
}

TEST_F(ProjectSettingsTest, ShippedFileLoadsWithTheDocumentedDefaults) {
    test::ScopedLogCapture capture;
    // The macro must expand to a string literal, since it is joined to the path by literal
    // concatenation.
    ASSERT_TRUE(eng::ProjectSettings::load(BRIMWOLD_SOURCE_DIR "/content/project_settings.toml"));
    EXPECT_TRUE(capture.lines.empty());
    EXPECT_TRUE(eng::ProjectSettings::has("brimwold/debug/perf_trace_enabled"));
    // The defaults passed here differ from the expected values, so a missing key would fail the
    // test.
    EXPECT_FALSE(eng::ProjectSettings::get_bool("brimwold/debug/perf_trace_enabled", true));
    EXPECT_EQ(eng::ProjectSettings::get_float("brimwold/debug/perf_trace_hitch_threshold_ms", 0.0), 80.0);
}

}  // namespace
