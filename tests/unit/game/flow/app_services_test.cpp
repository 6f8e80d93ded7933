/*
 * Checks that the content check reads the translation tables silently and that start then
 * publishes both their messages and their load errors. The test builds a small catalogue on disk,
 * runs the two steps in that order and inspects the captured log and the translation store after
 * each.
 */
#include "game/flow/app_services.h"

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/core/translation.h"
#include "tests/support/economy_catalogue.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// The translation tables are read while the catalogue is checked, but what their reading reports
// and what they hold only arrive with the start, after the test logger is up.
TEST(AppServices, TablesReadBesideTheCatalogueCheckArriveWithTheStart) {
    test::EconomyFixtureContent content;
    content.add_item("ball", "ball.a");
    content.write(test::EconomyFixtureContent::pool_config({"ball.a"}));
    eng::Files::make_dirs(content.dir.file("localization"));
    // Only the items table is written. The doubled backslash puts the two characters \n into the
    // file, and loading turns them into a real line break.
    ASSERT_TRUE(eng::Files::write_text_atomic(content.dir.file("localization/items.csv.txt"),
                                              "key,en\napp_services_test.kept,Kept\\nhere\n"));
    test::ScopedTempDir user;
    eng::Paths::set_user_dir(user.path());

    // Opened before the check, so that an error reported too early would be caught.
    test::ScopedLogCapture log;
    ASSERT_TRUE(game::AppServices::check_content());
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(eng::Translation::instance().find_message("en", "app_services_test.kept"), nullptr);

    ASSERT_TRUE(game::AppServices::start({}, true));
    // One line for each of the two absent tables, ui and rules; neither stops the start.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(
        log.contains("Failed to load translation CSV: " + content.dir.file("localization/ui.csv.txt")));
    EXPECT_TRUE(
        log.contains("Failed to load translation CSV: " + content.dir.file("localization/rules.csv.txt")));
    const std::string* kept = eng::Translation::instance().find_message("en", "app_services_test.kept");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(*kept, "Kept\nhere");
}

}  // namespace
