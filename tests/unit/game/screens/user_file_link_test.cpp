#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/background_file_writer.h"
#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "game/items/item.h"
#include "game/items/run_state.h"
#include "game/run/best_score_service.h"
#include "game/run/collection_progress_service.h"
#include "game/run/game_state.h"
#include "game/run/run_save_service.h"
#include "game/screens/settings_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/scoped_user_dir.h"

namespace game {
namespace {

// Every reader of the user data folder, met with a link planted in it that leads to a file
// outside: what it reads must never be the outside file, and the outside file stays as it was.
struct LinkCase {
    const char* name;
    // The user-folder entry replaced by a link: the file itself or the folder holding it.
    const char* link;
    // The file read, relative to the user folder; it lies below `link` or is `link`.
    const char* file;
    // Content that would give itself away if it were read.
    const char* outside_text;
    const char* marker;
    // Reads through the service (twice where a service reads on every use) and says what it got.
    std::function<std::string()> read;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.name;
}

std::string read_settings_twice() {
    SettingsStore::read_string(SettingsStore::KEY_LOCALE, "none");
    return SettingsStore::read_string(SettingsStore::KEY_LOCALE, "none");
}

std::string read_collection() {
    CollectionProgressService::reset_cache();
    const eng::Dictionary found = CollectionProgressService::merge_run_discoveries(RunState{});
    CollectionProgressService::reset_cache();
    return found.has("ball.planted") ? "ball.planted" : "";
}

std::string read_best_score() {
    BestScoreService service;
    return std::to_string(static_cast<int64_t>(service.load_best_score()));
}

std::string read_autosave() {
    RunSaveService service;
    return service.load_save_payload().empty() ? "" : "a run";
}

const char* const BEST_SCORE_TEXT = "{\"schema_version\": 2, \"best_score\": 777}";

// A whole valid save, so that following the link would give a run to continue.
const std::string& autosave_text() {
    static const std::string text =
        eng::Files::read_text(std::string(BRIMWOLD_SOURCE_DIR) + "/tests/fixtures/saves/schema_4.json")
            .value_or("");
    return text;
}

const LinkCase CASES[] = {
    {"settings", "settings.cfg", "settings.cfg", "[preferences]\nlocale = \"planted\"\n", "planted",
     read_settings_twice},
    {"collection", "collection_progress.cfg", "collection_progress.cfg",
     "[discovered]\n\"ball.planted\" = true\n", "ball.planted", read_collection},
    {"best_score_file", "saves/best_score.json", "saves/best_score.json", BEST_SCORE_TEXT, "777",
     read_best_score},
    {"best_score_folder", "saves", "saves/best_score.json", BEST_SCORE_TEXT, "777", read_best_score},
    // A link at the autosave's own name is set aside by has_save (run_save_test); a link on the
    // folder above it passes that check and must still be refused.
    {"autosave_folder", "saves", "saves/autosave_current_run.json", autosave_text().c_str(), "a run",
     read_autosave},
};

class UserFileLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(UserFileLinkTest, ALinkOutOfTheUserFolderIsNeverReadNorChangedAndLoggedOnce) {
    const LinkCase& c = GetParam();
    test::ScopedUserDir user_dir;
    test::ScopedTempDir outside;
    namespace fs = std::filesystem;
    const fs::path file = c.file;
    const fs::path link = c.link;
    // The outside file sits where following the link would make the read land.
    const bool links_the_file = link == file;
    const std::string outside_file =
        outside.file(links_the_file ? file.filename().string() : file.lexically_relative(link).string());
    ASSERT_TRUE(eng::Files::write_text_atomic(outside_file, c.outside_text));
    const std::string target = links_the_file ? outside_file : outside.path();
    eng::Files::make_dirs(fs::path(user_dir.file(c.link)).parent_path().string());
    fs::create_symlink(target, user_dir.file(c.link));

    test::ScopedLogCapture log;
    EXPECT_NE(c.read(), c.marker) << "the outside file was read";
    EXPECT_EQ(eng::Files::read_text(outside_file), std::string(c.outside_text));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(user_dir.file(c.file)), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("outside the user folder"), std::string::npos) << log.lines[0];
}

INSTANTIATE_TEST_SUITE_P(EveryReader, UserFileLinkTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<LinkCase>& test_case) {
                             return std::string(test_case.param.name);
                         });

// Writers meet a `saves` folder that is itself a link out of the user folder: nothing lands
// outside, and each refusal is one line naming the file.
TEST(UserFileLinkTest, WritesThroughASavesFolderLinkedOutsideAreRefused) {
    struct WriteCase {
        const char* name;
        const char* file;
        std::function<void()> write;
    };
    const WriteCase cases[] = {
        {"best_score", "saves/best_score.json",
         [] { BestScoreService().save_best_score(eng::Variant(150.0)); }},
        {"autosave", "saves/autosave_current_run.json",
         [] {
             GameState state;
             RunSaveService().save(&state, RunSaveService::SavePoint::SHOP_ENTER);
         }},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedUserDir user_dir;
        test::ScopedTempDir outside;
        std::filesystem::create_directory_symlink(outside.path(), user_dir.file("saves"));
        test::ScopedLogCapture log;
        c.write();
        eng::BackgroundFileWriter::flush_all();
        EXPECT_TRUE(eng::Files::list_dir(outside.path()).empty()) << "a file was written outside";
        EXPECT_TRUE(log.contains("Paths: refused to write " + user_dir.file(c.file) +
                                 ": a link on the path leads outside the user folder"));
    }
}

// A link inside the folder is no safer: a collection file linked to the settings would let the
// next discovery replace the player's settings. It is refused like any other entry that is not a
// file, the link itself is kept aside (never what it points to) and the next write makes a new file.
TEST(UserFileLinkTest, ALinkInsideTheUserFolderIsNeitherReadNorWrittenThrough) {
    test::ScopedUserDir user_dir;
    const std::string settings_text = "[preferences]\nlocale = \"de\"\n";
    ASSERT_TRUE(eng::Files::write_text_atomic(user_dir.file("settings.cfg"), settings_text));
    std::filesystem::create_symlink(user_dir.file("settings.cfg"), user_dir.file("collection_progress.cfg"));
    CollectionProgressService::reset_cache();
    test::ScopedLogCapture log;

    RunState run;
    auto ball = std::make_shared<Item>();
    ball->catalog_id = "ball.found";
    run.item_pool.push_back(ball);
    CollectionProgressService::merge_run_discoveries(run);
    eng::BackgroundFileWriter::flush_all();
    CollectionProgressService::reset_cache();

    EXPECT_EQ(eng::Files::read_text(user_dir.file("settings.cfg")), settings_text);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("a link, not a regular file"), std::string::npos) << log.lines[0];
    EXPECT_TRUE(std::filesystem::is_symlink(user_dir.file("collection_progress.cfg.corrupt")));
    EXPECT_FALSE(std::filesystem::is_symlink(user_dir.file("collection_progress.cfg")));
    EXPECT_NE(eng::Files::read_text(user_dir.file("collection_progress.cfg")).value_or("").find("ball.found"),
              std::string::npos);
    EXPECT_FALSE(eng::Paths::read_user_file(user_dir.file("missing.cfg"), 1024).refused());
}

}  // namespace
}  // namespace game
