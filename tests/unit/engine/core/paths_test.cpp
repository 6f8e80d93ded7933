/*
 * Checks how the content and user folders are chosen, and which relative content paths are
 * accepted. The chosen folders sit in static state behind eng::Paths, so the fixture resets it
 * around each test. Tests feed folders in through environment variables or setters and compare the
 * resulting strings. The containment test builds real folders and symlinks in a temporary
 * directory, because the answer depends on where links on disk lead.
 */
#include "engine/core/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Paths::reset(); }
    void TearDown() override { eng::Paths::reset(); }
};

TEST_F(PathsTest, EnvironmentChoosesBothFoldersAndTheUserFolderIsCreated) {
    test::ScopedTempDir dir;
    // Neither `deep` nor `user` exists yet, so the is_dir check below holds only if missing
    // parents are made too.
    const std::string user = dir.file("deep/user");
    test::ScopedEnv user_env("BRIMWOLD_USER_DIR", user);
    // This value already ends in a slash while the user one does not; both must come out with
    // exactly one.
    test::ScopedEnv content_env("BRIMWOLD_CONTENT_DIR", dir.path() + "/content/");

    EXPECT_EQ(eng::Paths::user_dir(), user + "/");
    EXPECT_TRUE(eng::Files::is_dir(user));
    EXPECT_EQ(eng::Paths::user_path("saves/best_score.json"), user + "/saves/best_score.json");
    EXPECT_EQ(eng::Paths::content_dir(), dir.path() + "/content/");
    EXPECT_EQ(eng::Paths::content_path("localization/ui.csv.txt"),
              dir.path() + "/content/localization/ui.csv.txt");
}

TEST_F(PathsTest, ContentDefaultsToTheFolderNextToTheExecutable) {
    test::ScopedEnv content_env("BRIMWOLD_CONTENT_DIR", "");
    const std::string& content = eng::Paths::content_dir();
    // On a shorter string size() - 8 would wrap to a huge offset and make substr throw, so the
    // length is asserted first.
    ASSERT_GE(content.size(), 8u);
    EXPECT_EQ(content.substr(content.size() - 8), "content/");
    EXPECT_TRUE(eng::Files::is_dir(content + "localization")) << content;
}

TEST_F(PathsTest, ExplicitFoldersWinOverTheEnvironmentUntilReset) {
    test::ScopedTempDir dir;
    test::ScopedEnv user_env("BRIMWOLD_USER_DIR", dir.file("from_env"));
    eng::Paths::set_user_dir(dir.file("explicit"));
    eng::Paths::set_content_dir(dir.file("content"));
    EXPECT_EQ(eng::Paths::user_dir(), dir.file("explicit") + "/");
    EXPECT_TRUE(eng::Files::is_dir(dir.file("explicit")));
    EXPECT_EQ(eng::Paths::content_dir(), dir.file("content") + "/");

    // The variable is still set, so the next query reads it again.
    eng::Paths::reset();
    EXPECT_EQ(eng::Paths::user_dir(), dir.file("from_env") + "/");
}

// Content is read only from inside the content folder, however a path or a link points out of it.
TEST_F(PathsTest, ContentPathsThatLeaveTheContentFolderAreRefused) {
    test::ScopedTempDir dir;
    ASSERT_TRUE(eng::Files::make_dirs(dir.file("content/items")));
    // A sibling whose name begins with `content`: a bare prefix comparison, without the separator,
    // would take `../content_old/x.json` for a path inside.
    ASSERT_TRUE(eng::Files::make_dirs(dir.file("content_old")));
    ASSERT_TRUE(eng::Files::write_text_atomic(dir.file("secret.json"), "{}"));
    std::filesystem::create_symlink(dir.file("secret.json"), dir.file("content/items/link.json"));
    std::filesystem::create_symlink(dir.file("content/items"), dir.file("content/alias"));
    ASSERT_TRUE(eng::Files::make_dirs(dir.file("outside/sub")));
    std::filesystem::create_symlink(dir.file("outside"), dir.file("content/items/out"));
    ASSERT_TRUE(eng::Files::make_dirs(dir.file("content/items/peg/deep")));
    eng::Paths::set_content_dir(dir.file("content"));

    // No ball.json is ever created, so resolving must work for a file that does not exist.
    EXPECT_EQ(eng::Paths::resolve_content_path("items/ball.json"), dir.file("content/items/ball.json"));
    EXPECT_EQ(eng::Paths::resolve_content_path("alias/ball.json"), dir.file("content/items/ball.json"))
        << "a link that stays inside is fine";
    EXPECT_EQ(eng::Paths::resolve_content_path("items/peg/deep/a.json"),
              dir.file("content/items/peg/deep/a.json"));
    EXPECT_EQ(eng::Paths::resolve_content_path("alias/peg/deep/a.json"),
              dir.file("content/items/peg/deep/a.json"))
        << "folders under a link are resolved through it";
    // The last case crosses two links: `alias` leads to content/items, and `out` there leads to
    // outside, so the path ends at outside/sub/x.json.
    for (const char* escape :
         {"../secret.json", "items/../../secret.json", "items/link.json", "../content_old/x.json",
          "/etc/passwd", "", ".", "items/out/x.json", "items/out/sub/x.json", "alias/out/sub/x.json"}) {
        SCOPED_TRACE(escape);
        EXPECT_EQ(eng::Paths::resolve_content_path(escape), std::nullopt);
    }
}

}  // namespace
