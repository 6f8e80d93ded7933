/*
 * Feeds small translation tables to the loader and reads the merged result back from the
 * catalogue. Each test writes its tables into a temporary content folder, calls
 * reload_translations once, then looks up single messages, the list of locales and the captured
 * log lines. Together they fix the merge order, the cell syntax, the part the header plays, and
 * the rule that one bad table must not cost the others their texts. The last test loads the real
 * tables from the source tree instead.
 */
#include "game/flow/csv_translation_loader.h"

#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

class CsvTranslationLoaderTest : public ::testing::Test {
protected:
    // The content folder is process-wide state, so it is redirected for each test and reset in
    // TearDown; otherwise a later test would look in a deleted folder. The subfolder has to exist
    // before write_table can write into it.
    void SetUp() override {
        eng::Paths::set_content_dir(content.path());
        eng::Files::make_dirs(content.file("localization"));
    }
    void TearDown() override { eng::Paths::reset(); }

    void write_table(const std::string& name, const std::string& text) {
        ASSERT_TRUE(eng::Files::write_text_atomic(content.file("localization/" + name), text));
    }
    // Keeps a missing message (nullopt) apart from an empty one (""), a difference several tests
    // depend on.
    std::optional<std::string> message(const char* locale, const char* key) const {
        const std::string* text = catalogue.find_message(locale, key);
        return text ? std::optional<std::string>(*text) : std::nullopt;
    }

    test::ScopedTempDir content;
    // Must be declared before the loader, which is constructed from it.
    eng::Translation catalogue;
    game::CsvTranslationLoader loader{catalogue};
};

TEST_F(CsvTranslationLoaderTest, MergesTheThreeTablesWithLaterTextsWinning) {
    write_table("items.csv.txt",
                "key,en,zh\n"
                "item.shared,from items,物品\n"
                "item.only,Only items,\n");
    // This table opens with a UTF-8 byte order mark, which must not spoil the header. It also
    // repeats a key, where the later row wins, and holds a blank row and a row without a key; both
    // are skipped without a log line.
    write_table("ui.csv.txt",
                "\xEF\xBB\xBF"
                "key,en,zh\n"
                "START_GAME,Start,开始游戏\n"
                "START_GAME,Start!,开始!\n"
                "\n"
                ",orphan text,孤儿\n");
    write_table("rules.csv.txt",
                "key,en,zh\n"
                "item.shared,from rules\n");
    test::ScopedLogCapture capture;
    loader.reload_translations();
    EXPECT_TRUE(capture.lines.empty());

    EXPECT_EQ(message("en", "item.shared"), "from rules");
    EXPECT_EQ(message("zh", "item.shared"), "物品");  // the short record left "zh" as it was
    EXPECT_EQ(message("en", "START_GAME"), "Start!");
    EXPECT_EQ(message("zh", "START_GAME"), "开始!");
    EXPECT_EQ(message("zh", "item.only"), "");  // an empty cell is an empty text
    EXPECT_EQ(message("en", ""), std::nullopt);
    EXPECT_EQ(catalogue.get_loaded_locales(), (std::vector<std::string>{"en", "zh"}));
}

TEST_F(CsvTranslationLoaderTest, CellsAreUnquotedThenUnescaped) {
    // Rows end in CRLF, and a quoted cell may hold a real line break, a comma and doubled quotes.
    // Because unquoting comes first, a written \n and a real line break end up as the same text.
    write_table("ui.csv.txt",
                "key,en,zh\r\n"
                "escaped,line1\\nline2,a\\tb\r\n"
                "quoted,\"line1\nline2\",\"say \"\"hi\"\", ok\"\r\n"
                "other,back\\slash \\\\n,x,fourth cell\r\n");
    write_table("items.csv.txt", "key,en,zh\n");
    write_table("rules.csv.txt", "key,en,zh\n");
    loader.reload_translations();

    EXPECT_EQ(message("en", "escaped"), "line1\nline2");
    EXPECT_EQ(message("en", "quoted"), "line1\nline2");
    EXPECT_EQ(message("zh", "escaped"), "a\tb");
    EXPECT_EQ(message("zh", "quoted"), "say \"hi\", ok");
    // Only the pair \n is replaced here: the file holds two backslashes and an n, and the result
    // is one backslash and a line break. The backslash before "slash" stays as it is.
    EXPECT_EQ(message("en", "other"), "back\\slash \\\n");
    // The fourth cell of the last row has no header column, so it is dropped and adds no locale.
    EXPECT_EQ(catalogue.get_loaded_locales(), (std::vector<std::string>{"en", "zh"}));
}

TEST_F(CsvTranslationLoaderTest, HeaderDecidesTheLocales) {
    write_table("items.csv.txt", "key,en,zh,\nk,first,第一,ignored\n");  // trailing empty header cell
    write_table("ui.csv.txt", "id,zh,zh\nk,left,right\n");               // the right-hand column wins
    write_table("rules.csv.txt", "key,fr\n");                            // a locale without texts
    loader.reload_translations();
    EXPECT_EQ(message("en", "k"), "first");
    EXPECT_EQ(message("zh", "k"), "right");
    // "fr" is listed although no row gives it a text: naming a locale in a header is enough.
    EXPECT_EQ(catalogue.get_loaded_locales(), (std::vector<std::string>{"en", "fr", "zh"}));
}

TEST_F(CsvTranslationLoaderTest, MissingAndBrokenTablesAreReportedAndTheRestLoads) {
    write_table("ui.csv.txt", "key,en\nSTART_GAME,Start\n");
    write_table("rules.csv.txt", "key,en\ngood,Good\nbad,\"never closed\nSTART_GAME,Lost\n");
    test::ScopedLogCapture capture;
    loader.reload_translations();

    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0], "CsvTranslationLoader: Failed to load translation CSV: " +
                                    content.file("localization/items.csv.txt"));
    EXPECT_EQ(capture.levels[0], eng::LogLevel::ERROR);
    EXPECT_NE(capture.lines[1].find(content.file("localization/rules.csv.txt")), std::string::npos);
    EXPECT_NE(capture.lines[1].find("line 3"), std::string::npos) << capture.lines[1];

    EXPECT_EQ(message("en", "START_GAME"), "Start");
    EXPECT_EQ(message("en", "good"), "Good");
    catalogue.set_locale("en");
    // A key without a text is returned unchanged, so the table that failed to load shows as raw
    // keys on screen.
    EXPECT_EQ(catalogue.tr("item.unknown"), "item.unknown");
}

// A table without its "key,<locale>" line (random bytes, a header lost in an edit) is named and
// left out instead of filing its rows under locales that do not exist.
TEST_F(CsvTranslationLoaderTest, ATableWithoutItsHeaderIsReportedAndLeftOut) {
    write_table("items.csv.txt", "\x8f\x01\xfe,\x07zz\n\xc3(,x\n");
    write_table("ui.csv.txt", "START_GAME,Start,Begin\n");
    write_table("rules.csv.txt", "key,en\ngood,Good\n");
    test::ScopedLogCapture capture;
    loader.reload_translations();

    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_TRUE(
        capture.contains("has no \"key,<locale>...\" header: " + content.file("localization/items.csv.txt")));
    EXPECT_TRUE(
        capture.contains("has no \"key,<locale>...\" header: " + content.file("localization/ui.csv.txt")));
    // Had the first row of the ui table been taken for a header, "Start" and "Begin" would be
    // listed here as locales.
    EXPECT_EQ(catalogue.get_loaded_locales(), (std::vector<std::string>{"en"}));
    EXPECT_EQ(message("en", "good"), "Good");
}

TEST_F(CsvTranslationLoaderTest, ShippedTablesLoadCleanly) {
    eng::Paths::set_content_dir(BRIMWOLD_SOURCE_DIR "/content");
    test::ScopedLogCapture capture;
    loader.reload_translations();
    // The streamed lines[0] is evaluated only when the check fails, so an empty list is never
    // indexed.
    EXPECT_TRUE(capture.lines.empty()) << capture.lines[0];
    catalogue.set_locale("zh");
    EXPECT_TRUE(catalogue.has("START_GAME"));
    EXPECT_TRUE(catalogue.has("CONTINUE"));
    catalogue.set_locale("en");
    EXPECT_EQ(catalogue.tr("START_GAME"), "Start");
}

}  // namespace
