/*
 * Exercises eng::ConfigFile as a store of typed values grouped by section and key, saved to and
 * loaded from TOML text. The first tests cover round trips, defaults, editing and hand-written
 * input. The later ones cover loads that fail: a missing file is silent, while a broken one is
 * logged and moved to a ".corrupt" name so that the next save cannot destroy it. In both cases the
 * config ends up empty, whatever it held before the load.
 */
#include "engine/core/config_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>

#include "engine/core/files.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

TEST(ConfigFile, TypedValuesSurviveASaveAndLoad) {
    test::ScopedTempDir dir;
    const std::string path = dir.file("settings.cfg");
    eng::ConfigFile config;
    config.set_value("preferences", "locale", "zh");
    config.set_value("preferences", "sound_volume", 0.75);
    config.set_value("preferences", "intro_done", true);
    // This is 2^53 + 1; passing through a double would turn it into 9007199254740992, so the check
    // after loading proves that integers stay integers.
    config.set_value("preferences", "launch_count", int64_t{9007199254740993});  // beyond double precision
    config.set_value("discovered", "ids", eng::Array{"ball.standard", "peg.common", "relic.lens"});
    config.set_value("layout", "origin", eng::Vector2(12.5, -3.0));
    // Quotes, dots and a line break all mean something in TOML. Unquoted, the dots in the section
    // name would split it into nested tables.
    config.set_value("quote \"and\" dots.in name", "key with spaces", "line\nbreak");
    ASSERT_TRUE(config.save(path));

    eng::ConfigFile loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(loaded.get_value("preferences", "locale"), eng::Variant("zh"));
    const eng::Variant volume = loaded.get_value("preferences", "sound_volume");
    // The type is checked apart from the number, since a value that came back as text or as an
    // integer would also be a fault.
    EXPECT_TRUE(volume.is_float());
    EXPECT_EQ(volume.as_float(), 0.75);
    EXPECT_EQ(loaded.get_value("preferences", "intro_done"), eng::Variant(true));
    const eng::Variant count = loaded.get_value("preferences", "launch_count");
    EXPECT_TRUE(count.is_int());
    EXPECT_EQ(count.as_int(), 9007199254740993);
    EXPECT_EQ(loaded.get_value("discovered", "ids"),
              eng::Variant(eng::Array{"ball.standard", "peg.common", "relic.lens"}));
    // Compared through as_vector2, so the test does not fix which type the loaded value is held
    // in.
    EXPECT_EQ(loaded.get_value("layout", "origin").as_vector2(), eng::Vector2(12.5, -3.0));
    EXPECT_EQ(loaded.get_value("quote \"and\" dots.in name", "key with spaces"), eng::Variant("line\nbreak"));
    // Preferences, discovered, layout and the quoted name: the dotted name must count as one
    // section.
    EXPECT_EQ(loaded.get_sections().size(), 4u);
}

TEST(ConfigFile, DefaultsAndEditing) {
    eng::ConfigFile config;
    EXPECT_EQ(config.get_value("preferences", "locale", "en"), eng::Variant("en"));
    // With no default given, a missing key reads as null.
    EXPECT_TRUE(config.get_value("preferences", "locale").is_null());

    config.set_value("preferences", "locale", "zh");
    config.set_value("preferences", "music", false);
    config.set_value("discovered", "ids", eng::Array{});
    // Sections and keys are listed in the order they were first set, not sorted: "discovered"
    // would otherwise come first.
    EXPECT_EQ(config.get_sections(), (std::vector<std::string>{"preferences", "discovered"}));
    EXPECT_EQ(config.get_section_keys("preferences"), (std::vector<std::string>{"locale", "music"}));
    EXPECT_TRUE(config.get_section_keys("nothing").empty());
    EXPECT_TRUE(config.has_section_key("preferences", "music"));
    EXPECT_FALSE(config.has_section_key("preferences", "volume"));

    config.set_value("preferences", "locale", "en");  // replacing keeps the key's place
    EXPECT_EQ(config.get_section_keys("preferences"), (std::vector<std::string>{"locale", "music"}));

    EXPECT_TRUE(config.erase_section_key("preferences", "music"));
    // The key is already gone, so the second erase reports that it removed nothing.
    EXPECT_FALSE(config.erase_section_key("preferences", "music"));
    // Music was erased above, which makes locale the last key of its section.
    config.set_value("preferences", "locale", eng::Variant());  // null erases
    EXPECT_FALSE(config.has_section("preferences"));            // and the emptied section goes
    EXPECT_TRUE(config.erase_section("discovered"));
    EXPECT_TRUE(config.get_sections().empty());
}

TEST(ConfigFile, ReadsHandWrittenToml) {
    eng::ConfigFile config;
    ASSERT_TRUE(
        config.parse("top = 1\n"
                     "[preferences]\n"
                     "locale = 'zh'\n"
                     "scale = 2\n"
                     "inf_value = inf\n"
                     "[preferences.window]\n"
                     "size = [720, 1280]\n",
                     "inline"));
    // Keys that stand before the first table header belong to the section with the empty name.
    EXPECT_EQ(config.get_value("", "top"), eng::Variant(1));
    EXPECT_EQ(config.get_value("preferences", "scale"), eng::Variant(2));
    EXPECT_TRUE(std::isinf(config.get_value("preferences", "inf_value").as_float()));
    // A nested table is read as a dictionary value of its parent: [preferences.window] is the key
    // "window" in "preferences".
    const eng::Dictionary window = config.get_value("preferences", "window").as_dictionary();
    EXPECT_EQ(window.get("size"), eng::Variant(eng::Array{720, 1280}));
}

TEST(ConfigFile, MissingFileIsAnEmptyConfigWithoutNoise) {
    test::ScopedTempDir dir;
    test::ScopedLogCapture capture;
    eng::ConfigFile config;
    // Set beforehand to show that a failed load clears old values and does not leave them mixed
    // in.
    config.set_value("stale", "k", 1);
    EXPECT_FALSE(config.load(dir.file("settings.cfg")));
    EXPECT_TRUE(config.get_sections().empty());
    EXPECT_TRUE(capture.lines.empty());
    // Loading must not create the file, nor leave a ".corrupt" copy of something that never
    // existed.
    EXPECT_TRUE(eng::Files::list_dir(dir.path()).empty());
}

TEST(ConfigFile, BrokenFilesAreMovedAsideAndNeverOverwritten) {
    test::ScopedTempDir dir;
    const std::string path = dir.file("collection_progress.cfg");
    const std::string broken_texts[] = {
        "[discovered]\nids = [\"a\",\n\"b\"\n= oops\n",  // fault on line 4
        "[discovered\n",                                 // fault on line 1
        "\xFF\xFE not utf-8 = 1\n",
    };
    for (const std::string& broken : broken_texts) {
        // The previous round moved the file away, so each text is written afresh to the same path.
        ASSERT_TRUE(eng::Files::write_text_atomic(path, broken));
        // Made anew in each round, so the count of one line below covers this load alone.
        test::ScopedLogCapture capture;
        eng::ConfigFile config;
        config.set_value("stale", "k", 1);
        EXPECT_FALSE(config.load(path));
        EXPECT_TRUE(config.get_sections().empty());
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find(path), std::string::npos) << capture.lines[0];
        EXPECT_NE(capture.lines[0].find("line "), std::string::npos) << capture.lines[0];
        // Once the broken file is moved, its path is free for a later save.
        EXPECT_FALSE(eng::Files::exists(path));
    }
    // Each broken copy is kept, the first under ".corrupt", later ones numbered.
    EXPECT_EQ(eng::Files::read_text(path + ".corrupt"), broken_texts[0]);
    EXPECT_EQ(eng::Files::read_text(path + ".corrupt.2"), broken_texts[1]);
    EXPECT_EQ(eng::Files::read_text(path + ".corrupt.3"), broken_texts[2]);

    test::ScopedLogCapture capture;
    eng::ConfigFile config;
    config.set_value("discovered", "ids", eng::Array{"ball.standard"});
    ASSERT_TRUE(config.save(path));
    eng::ConfigFile reloaded;
    EXPECT_TRUE(reloaded.load(path));
    // Three corrupt copies and the new file: saving left the copies in place and no temporary file
    // behind.
    EXPECT_EQ(eng::Files::list_dir(dir.path()).size(), 4u);
}

TEST(ConfigFile, ABrokenFileThatCannotBeMovedAsideIsReportedOnlyOnce) {
    test::ScopedTempDir dir;
    // The name itself fits; with ".corrupt" added it is too long, so the move aside fails even for
    // a user whom permissions never stop (root).
    const std::string path = dir.file(std::string(NAME_MAX - 4, 'c'));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(path) << "[broken\n";
    test::ScopedLogCapture capture;
    eng::ConfigFile config;
    EXPECT_FALSE(config.load(path));
    ASSERT_FALSE(capture.lines.empty());
    // Only the last line is checked, so other lines may be logged before it.
    EXPECT_NE(capture.lines.back().find("could not move it aside"), std::string::npos)
        << capture.lines.back();
    const size_t first_lines = capture.lines.size();
    // The second load still fails, but must add nothing to the log.
    EXPECT_FALSE(config.load(path)) << "the settings are read by several screens";
    EXPECT_EQ(capture.lines.size(), first_lines);
    // A file that cannot be moved stays where it is; it is not deleted to clear the way.
    EXPECT_TRUE(eng::Files::exists(path));
}

TEST(ConfigFile, FaultLineIsReported) {
    eng::ConfigFile config;
    std::string error;
    EXPECT_FALSE(config.parse("[a]\nx = 1\ny = \n", "inline", &error));
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
}

}  // namespace
