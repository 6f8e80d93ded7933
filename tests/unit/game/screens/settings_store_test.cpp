/*
 * Checks that SettingsStore merges its values into a shared config file, falls back to the given
 * default when a value is absent or of the wrong type, and logs a save that fails. Each test first
 * sets up its own user folder, because the settings path lies below it. Writes are handed to a
 * background writer, so that writer is flushed before a test inspects the file or the log
 * directly.
 */
#include "game/screens/settings_store.h"

#include <gtest/gtest.h>

#include "engine/core/background_file_writer.h"
#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_user_dir.h"

namespace {

using game::SettingsStore;

TEST(SettingsStore, WriteKeepsKeysOfOtherWriters) {
    test::ScopedUserDir user_dir;
    eng::ConfigFile other;
    other.set_value("preferences", "has_seen_intro_tutorial_aim_drop", true);
    other.set_value("preferences", "vfx_prewarm_cache_key", "1.0:abc");
    other.set_value("analytics", "install_id", "x-1");
    ASSERT_TRUE(other.save(SettingsStore::file_path()));

    eng::Dictionary values;
    values["sfx_volume"] = 35.0;
    values["locale"] = "zh";
    ASSERT_TRUE(SettingsStore::write(values));
    // Without the flush, the separate ConfigFile below could load the file before the new values
    // reach it.
    eng::BackgroundFileWriter::flush_all();

    eng::ConfigFile written;
    ASSERT_TRUE(written.load(SettingsStore::file_path()));
    EXPECT_EQ(written.get_value("preferences", "has_seen_intro_tutorial_aim_drop").as_bool(), true);
    EXPECT_EQ(written.get_value("preferences", "vfx_prewarm_cache_key").as_string(), "1.0:abc");
    EXPECT_EQ(written.get_value("analytics", "install_id").as_string(), "x-1");
    EXPECT_DOUBLE_EQ(written.get_value("preferences", "sfx_volume").as_float(), 35.0);
    EXPECT_EQ(SettingsStore::read_string("locale", "en"), "zh");
}

TEST(SettingsStore, ReadsFallBackWithoutAFileOrWithAWrongType) {
    test::ScopedUserDir user_dir;
    EXPECT_DOUBLE_EQ(SettingsStore::read_double("sfx_volume", 80.0), 80.0);
    EXPECT_TRUE(SettingsStore::read_bool("vibration", true));
    ASSERT_TRUE(SettingsStore::write_value("vibration", "yes"));
    EXPECT_TRUE(SettingsStore::read_bool("vibration", true)) << "a text is not a switch";
    // An integer counts as a number, so 40 comes back as 40.0 and not as the fallback 80.0. The
    // store's own read needs no flush after the write.
    ASSERT_TRUE(SettingsStore::write_value("sfx_volume", int64_t{40}));
    EXPECT_DOUBLE_EQ(SettingsStore::read_double("sfx_volume", 80.0), 40.0);
}

// The write goes to the file writer, off the frame; its failure is logged from there.
TEST(SettingsStore, FailedSaveIsLogged) {
    test::ScopedUserDir user_dir;
    // A user folder below a plain file can never be created, so every save must fail.
    const std::string blocker = user_dir.file("not_a_folder");
    ASSERT_TRUE(eng::Files::write_text_atomic(blocker, "x"));
    eng::Paths::set_user_dir(blocker + "/user");
    // Capture starts before the write, since the message can come at any time until the flush
    // ends.
    test::ScopedLogCapture log;
    SettingsStore::write_value("locale", "en");
    eng::BackgroundFileWriter::flush_all();
    EXPECT_TRUE(log.contains("SettingsStore: failed to save")) << "a lost preference must not pass silently";
}

}  // namespace
