/*
 * Tests eng::CsvReader with a table of awkward texts, with the line numbers it reports, and with
 * random records written out and read back. Records come one at a time from next_record until it
 * returns false, or all at once from read_all, and both must agree. The random test relies on
 * quote_if_needed as the writing side, so that helper has to follow the same quoting rules as the
 * reader.
 */
#include "engine/core/csv_reader.h"

#include <gtest/gtest.h>

#include "engine/core/rng.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

TEST(CsvReader, ReadsRecordsFromAwkwardText) {
    struct Case {
        const char* name;
        std::string text;
        Records records;
        bool unterminated;
    };
    // A blank line is a record with no cells, which differs from a record with one empty cell.
    // Some literals are split after \xBF because a hex escape takes in every hex digit that
    // follows, and the "b" would become part of it.
    const Case cases[] = {
        {"empty text", "", {}, false},
        {"one line without a final break", "key,en", {{"key", "en"}}, false},
        {"final break adds no record", "a,b\n", {{"a", "b"}}, false},
        {"blank lines have no cells", "a\n\nb\n\n", {{"a"}, {}, {"b"}, {}}, false},
        {"empty cells are kept", ",x,,\n", {{"", "x", "", ""}}, false},
        {"crlf line ends", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, false},
        {"byte order mark skipped", "\xEF\xBB\xBFkey,en\n", {{"key", "en"}}, false},
        {"mark only at the start",
         "a\n\xEF\xBB\xBF"
         "b\n",
         {{"a"},
          {"\xEF\xBB\xBF"
           "b"}},
         false},
        {"quoted comma", "k,\"one, two\"\n", {{"k", "one, two"}}, false},
        {"doubled quotes", "k,\"say \"\"hi\"\"\"\n", {{"k", "say \"hi\""}}, false},
        {"empty quoted cell", "k,\"\",x\n", {{"k", "", "x"}}, false},
        {"quoted line break", "k,\"line1\nline2\"\nn,2\n", {{"k", "line1\nline2"}, {"n", "2"}}, false},
        {"quoted crlf reads as lf", "k,\"a\r\nb\"\r\n", {{"k", "a\nb"}}, false},
        {"quote inside a bare field", "k,5\" wide\n", {{"k", "5\" wide"}}, false},
        {"text after a closing quote", "k,\"ab\"cd,e\n", {{"k", "abcd", "e"}}, false},
        {"backslashes untouched", "k,a\\nb\\t\n", {{"k", "a\\nb\\t"}}, false},
        {"utf-8 text", "START_GAME,开始游戏\n", {{"START_GAME", "开始游戏"}}, false},
        {"unterminated quote takes the rest",
         "a,b\nk,\"open\nrest,x",
         {{"a", "b"}, {"k", "open\nrest,x"}},
         true},
        {"lone quote at the end", "k,\"", {{"k", ""}}, true},
    };
    for (const Case& c : cases) {
        eng::CsvReader reader(c.text);
        Records records;
        std::vector<std::string> cells;
        while (reader.next_record(cells)) {
            records.push_back(cells);
        }
        EXPECT_EQ(records, c.records) << c.name;
        // Asked only after the last record, since the missing quote shows itself at the end of the
        // text.
        EXPECT_EQ(reader.unterminated_quote(), c.unterminated) << c.name;
        // The call that returned false must also have cleared the cells of the record before it.
        EXPECT_TRUE(cells.empty()) << c.name;
        EXPECT_FALSE(reader.next_record(cells)) << c.name;
        EXPECT_EQ(eng::CsvReader::read_all(c.text), c.records) << c.name;
    }
}

TEST(CsvReader, ReportsTheLineEachRecordStartsOn) {
    eng::CsvReader reader("key,en\n\"multi\nline\",x\n\nlast\n");
    std::vector<std::string> cells;
    std::vector<size_t> lines;
    while (reader.next_record(cells)) {
        lines.push_back(reader.record_line());
    }
    EXPECT_EQ(lines, (std::vector<size_t>{1, 2, 4, 5}));
}

// Writes one cell so that the reader gives it back unchanged. An empty cell that is alone in its
// record must be quoted: written bare it would be a blank line, which reads as {} and not {""}.
std::string quote_if_needed(const std::string& cell, bool only_cell) {
    const bool needs = cell.find_first_of(",\"\n\r") != std::string::npos || (only_cell && cell.empty());
    if (!needs) {
        return cell;
    }
    std::string out = "\"";
    for (char c : cell) {
        // A quote inside a quoted cell is doubled, so a"b is written as "a""b".
        out += c == '"' ? "\"\"" : std::string(1, c);
    }
    return out + "\"";
}

TEST(CsvReader, RandomRecordsSurviveAWriteAndRead) {
    // There is no '\r' here, because a quoted "\r\n" reads back as "\n" and the records would not
    // match.
    const char alphabet[] = {'a', 'z', ' ', ',', '"', '\n', '\\'};
    // The fixed seed makes every run try the same records, so a failure can be repeated.
    eng::Rng rng(31337);
    for (int round = 0; round < 200; ++round) {
        Records records;
        std::string text = rng.randi_range(0, 1) == 1 ? "\xEF\xBB\xBF" : "";
        const std::string line_end = rng.randi_range(0, 1) == 1 ? "\r\n" : "\n";
        const int64_t record_count = rng.randi_range(1, 6);
        for (int64_t r = 0; r < record_count; ++r) {
            // At least one cell, since a record without cells has no place in this round trip.
            std::vector<std::string> cells(static_cast<size_t>(rng.randi_range(1, 4)));
            for (size_t c = 0; c < cells.size(); ++c) {
                const int64_t length = rng.randi_range(0, 5);
                for (int64_t i = 0; i < length; ++i) {
                    // Both bounds are inclusive, so the 7 characters need the range 0 to 6.
                    cells[c] += alphabet[rng.randi_range(0, static_cast<int64_t>(sizeof(alphabet)) - 1)];
                }
                text += (c > 0 ? "," : "") + quote_if_needed(cells[c], cells.size() == 1);
            }
            text += line_end;
            records.push_back(cells);
        }
        ASSERT_EQ(eng::CsvReader::read_all(text), records) << text;
    }
}

}  // namespace
