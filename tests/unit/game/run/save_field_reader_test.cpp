/*
 * Checks how SaveFieldReader turns dictionary records into typed values, from lookup, fallback and
 * clamping to the naming of unknown keys and the damage flag. The two cases that compare messages
 * start a log capture first and let the reader go out of scope in an inner block, so what it logs
 * up to and including its destruction is counted. The last case compares no messages and asks the
 * reader itself.
 */
#include "game/run/save_field_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/log_capture.h"

namespace game {
namespace {

using eng::Dictionary;
using eng::Variant;
using Need = SaveFieldReader::Need;

// Fields read in any order, from records read in turn, give each record's own values: the reader
// remembers where it found the last field, and that must never leak into another read.
TEST(SaveFieldReader, FieldsReadInAnyOrderFromAnyRecordAreTheirOwn) {
    test::ScopedLogCapture log;
    {
        SaveFieldReader r("Reader");
        const Dictionary first{{"a", 1}, {"b", 2}, {"c", "three"}, {"d", 4.5}};
        // Shares three keys with the first record but in another order: b is second there and
        // third here, so a place remembered from one record points at the wrong field in the
        // other.
        const Dictionary second{{"c", "other"}, {"a", 10}, {"b", 20}};
        EXPECT_EQ(r.integer(first, "a", 0, 0, 100), 1);
        EXPECT_EQ(r.integer(second, "b", 0, 0, 100), 20);
        EXPECT_EQ(r.integer(first, "b", 0, 0, 100), 2);
        EXPECT_EQ(r.text(second, "c"), "other");
        EXPECT_EQ(r.real(first, "d", 0.0, 0.0, 10.0), 4.5);
        EXPECT_EQ(r.text(first, "c"), "three");
        EXPECT_EQ(r.integer(first, "a", 0, 0, 100), 1) << "read again after the last field";
        // An absent field gives its fallback, and the log check at the end shows that this passes
        // without a message.
        EXPECT_EQ(r.integer(second, "missing", -1, -5, 5), -1);

        // A record replaced in place, at the same address, is read afresh.
        Dictionary reused{{"a", 1}, {"b", 2}};
        EXPECT_EQ(r.integer(reused, "a", 0, 0, 100), 1);
        // x now stands where a stood, so a stale place for a would yield 5 instead of the fallback
        // 0.
        reused = Dictionary{{"x", 5}, {"b", 7}};
        EXPECT_EQ(r.integer(reused, "b", 0, 0, 100), 7);
        EXPECT_EQ(r.integer(reused, "a", 0, 0, 100), 0);
        EXPECT_FALSE(r.present(reused, "a"));
        EXPECT_TRUE(r.present(reused, "x"));

        // A map's entry in hand reads like a field of its own.
        EXPECT_EQ(r.integer_value("count", Variant(2.0), 0, 0, 10), 2);
        // Above the upper limit, so 10 comes back and one line is logged, yet clamping does not
        // count as damage.
        EXPECT_EQ(r.integer_value("count", Variant(50), 0, 0, 10), 10);
        EXPECT_FALSE(r.damaged());
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Reader: count is 50: out of range (0 to 10); clamped"}));
}

TEST(SaveFieldReader, UnknownKeysAreNamedWhateverOrderTheKeysComeIn) {
    test::ScopedLogCapture log;
    {
        SaveFieldReader r("Reader");
        // Puts "record." before the field names in messages. Declared after the reader, so it ends
        // before it.
        SaveFieldReader::Scope scope(r, "record");
        r.unknown_keys(Dictionary{{"a", 1}, {"b", 1}, {"c", 1}}, {"a", "b", "c"});
        r.unknown_keys(Dictionary{{"c", 1}, {"stray", 1}, {"a", 1}, {"b", 1}, {1, 1}}, {"a", "b", "c"});
        // The missing a is not reported here, and b2 must not pass for b.
        r.unknown_keys(Dictionary{{"b", 1}, {"b2", 1}, {"c", 1}}, {"a", "b", "c"});
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Reader: record.stray is not a field of the save; ignored",
                             "Reader: record.1 is not a field of the save; ignored",
                             "Reader: record.b2 is not a field of the save; ignored",
                         }));
}

TEST(SaveFieldReader, AMissingEssentialFieldDamagesACurrentSaveOnly) {
    const Dictionary record{{"level", 3}};
    for (const bool current : {true, false}) {
        SaveFieldReader r("Reader");
        // The fallback 7 comes back either way; this switch decides whether the gap is recorded as
        // damage.
        r.set_missing_is_damage(current);
        EXPECT_EQ(r.integer(record, "cash", 7, 0, 100, Need::ESSENTIAL), 7);
        EXPECT_EQ(r.integer(record, "level", 0, 0, 100, Need::ESSENTIAL), 3);
        EXPECT_EQ(r.damaged(), current);
        EXPECT_EQ(r.damage_summary(), current ? "cash is missing" : "");
    }
}

}  // namespace
}  // namespace game
