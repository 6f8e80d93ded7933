/*
 * Pins down the JSON reader and writer: which texts are accepted, what value and type each gives,
 * the exact wording and position of errors, and the exact text written back. Most tests run a
 * table of cases through Json::parse or Json::stringify, and several feed one into the other to
 * prove that nothing is lost. The later ones cover parse_object and read_file, which return an
 * empty Dictionary and log one line on failure. A ScopedLogCapture has to be alive during the call
 * for that line to be seen.
 */
#include "engine/core/json.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

using eng::Array;
using eng::Dictionary;
using eng::Json;
using eng::JsonStyle;
using eng::Variant;
using Type = eng::Variant::Type;

// Writes the bytes as given, without going through the engine's own file code. It returns void
// because ASSERT_NE needs that, and a failed assertion leaves just this helper, not the calling
// test.
void write_text(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

TEST(Json, NumbersKeepIntegerOrRealKind) {
    struct Case {
        const char* text;
        Type type;
        Variant value;
    };
    // A fraction or exponent makes a number real even when it is whole, so "1e2" is 100.0. Whole
    // numbers stay INT up to the int64 limits; one step beyond, as in 9223372036854775808, they
    // become FLOAT rather than wrapping or failing.
    const Case cases[] = {
        {"3", Type::INT, 3},
        {"-3", Type::INT, -3},
        {"3.0", Type::FLOAT, 3.0},
        {"1e2", Type::FLOAT, 100.0},
        {"-0.5E-1", Type::FLOAT, -0.05},
        {"9223372036854775807", Type::INT, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", Type::INT, std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", Type::FLOAT, 9223372036854775808.0},
        {"18446744073709551616", Type::FLOAT, 18446744073709551616.0},
        {"-9223372036854775809", Type::FLOAT, -9223372036854775809.0},
        {" true ", Type::BOOL, true},
        {"null", Type::NIL, Variant()},
        {"\"a\\u00e9\\n\"", Type::STRING, "a\xc3\xa9\n"},
        {"\xef\xbb\xbf{}", Type::DICTIONARY, Dictionary()},  // a byte-order mark is accepted
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<Variant> v = Json::parse(c.text, &error);
        ASSERT_TRUE(v.has_value()) << c.text << ": " << error;
        // The type needs its own check because equality compares numbers by value: 3 and 3.0 would
        // pass the next line alike.
        EXPECT_EQ(v->type(), c.type) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
    }
}

TEST(Json, ObjectsKeepTheirOrderAndTheLastOfARepeatedKey) {
    const std::optional<Variant> v = Json::parse(R"({"b": 1, "a": {"z": [], "y": {}}, "b": 3})");
    ASSERT_TRUE(v.has_value());
    const Dictionary& d = v->as_dictionary();
    // "b" keeps the place of its first appearance while taking the value of its last, as
    // Dictionary::set does.
    EXPECT_EQ(d.keys(), (Array{"b", "a"}));
    EXPECT_EQ(d.get("b"), Variant(3));
    EXPECT_EQ(d.get("a").as_dictionary().keys(), (Array{"z", "y"}));
}

TEST(Json, BrokenTextReportsWhere) {
    // Covers empty and cut-off text, missing values, trailing commas and text, single quotes, NaN,
    // a bare exponent, a byte that is not UTF-8, a raw tab in a string, and comments.
    const char* broken[] = {
        "",    "{",    "{\"a\":}", "[1,]",          "{} x",     "{'a': 1}",
        "NaN", "[1e]", "\"\xff\"", "\"tab\there\"", "// c\n{}",
    };
    for (const char* text : broken) {
        std::string error;
        EXPECT_FALSE(Json::parse(text, &error).has_value()) << text;
        EXPECT_NE(error.find("line "), std::string::npos) << text << " -> " << error;
        EXPECT_NE(error.find("byte "), std::string::npos) << text << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(Json::parse("{\n  \"a\": 1,\n  \"b\": ]\n}", &error));
    // rfind with position 0 is a prefix test. The first line takes 2 bytes and the second 10,
    // newlines included; the stray bracket is the 8th byte of the third line, so it is byte 20.
    EXPECT_EQ(error.rfind("line 3, column 8 (byte 20): ", 0), 0u) << error;
    EXPECT_FALSE(Json::parse("{").has_value());  // no error string requested: still safe
}

TEST(Json, ReadsEveryEscapeAndRefusesBrokenOnes) {
    const std::pair<const char*, const char*> read[] = {
        {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},  // a surrogate pair is one character
        {R"("\/\\\"\b\f\r\t")", "/\\\"\b\f\r\t"},
        {"\"caf\xc3\xa9 \xe2\x82\xac\"", "caf\xc3\xa9 \xe2\x82\xac"},
        {R"("\u0041\u00E9")", "A\xc3\xa9"},
    };
    for (const auto& [text, expected] : read) {
        std::string error;
        const std::optional<Variant> v = Json::parse(text, &error);
        ASSERT_TRUE(v.has_value()) << text << ": " << error;
        EXPECT_EQ(v->str(), expected) << text;
    }
    const char* refused[] = {
        R"("\ud83d")", R"("\ude00x")", R"("\u12")",   R"("\x")", "\"\xc3\"", "\"\xed\xa0\x80\"",
        "-",           "1.",           "01",          "tru",     "[1 2]",    R"({"a" 1})",
        "{1: 2}",      "[\"a\",]",     "{\"a\": 1,}",
    };
    for (const char* text : refused) {
        std::string error;
        EXPECT_FALSE(Json::parse(text, &error).has_value()) << text;
        EXPECT_EQ(error.rfind("line 1, column ", 0), 0u) << text << " -> " << error;
    }
}

TEST(Json, RefusalsSayWhatAndWhereToTheByte) {
    // The messages and offsets the reader has always given: a position counts what was read up to
    // and including the offending byte, the end of the text counting as one byte more.
    struct Case {
        std::string text;
        std::string error;
    };
    // In "[1, tru]" the reader wants an 'e' at byte 8 and finds the bracket, so that byte is
    // reported. An unexpected string is reported at its closing quote: in the third case "b" spans
    // bytes 9 to 11. Columns count bytes and restart after a newline, so column 9 of the second
    // line is byte 7 + 9 = 16. Number overflow gives just a byte, the last one of the number: 1
    // sign and 400 digits make 401.
    const Case cases[] = {
        {"",
         "line 1, column 1 (byte 1): syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {"[1, tru]",
         "line 1, column 8 (byte 8): syntax error while parsing value - invalid literal; last "
         "read: '1, tru]'"},
        {"{\"a\": 1 \"b\"}",
         "line 1, column 11 (byte 11): syntax error while parsing object - unexpected "
         "string literal; expected '}'"},
        {"[\"ok\",\n \"\\ud83dx\"]",
         "line 2, column 9 (byte 16): syntax error while parsing value - invalid string: surrogate "
         "U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: '\"\\ud83dx'"},
        {"\"ab\xe2\x82\"",
         "line 1, column 6 (byte 6): syntax error while parsing value - invalid string: "
         "ill-formed UTF-8 byte; last read: '\"ab\xe2\x82\"'"},
        {"\"a\x01\"",
         "line 1, column 3 (byte 3): syntax error while parsing value - invalid string: "
         "control character U+0001 (SOH) must be escaped to \\u0001; last read: '\"a<U+0001>'"},
        {"\"abc",
         "line 1, column 5 (byte 5): syntax error while parsing value - invalid string: missing "
         "closing quote; last read: '\"abc'"},
        {"[-x]",
         "line 1, column 3 (byte 3): syntax error while parsing value - invalid number; expected "
         "digit after '-'; last read: '-x'"},
        {"\xef\xbb{}",
         "line 1, column 3 (byte 3): syntax error while parsing value - invalid BOM; must be "
         "0xEF 0xBB 0xBF if given; last read: '\xef\xbb{'"},
        {"[1e999]", "byte 6: number overflow parsing '1e999'"},
        {"-" + std::string(400, '9'), "byte 401: number overflow parsing '-" + std::string(400, '9') + "'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Json::parse(c.text, &error).has_value()) << c.text;
        // Compares the whole message, so any change of wording, offset or quoted excerpt fails
        // here.
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(Json, ReadsWhatTheOldReaderRead) {
    struct Case {
        std::string text;
        const char* written;  // the value read, written compactly
    };
    // The explicit length in the first case carries the text past its NUL. "-0" is an integer and
    // loses its sign, while "-0.0" is real and keeps it. 18446744073709551615 does not fit int64,
    // and the nearest double is one higher, which is what gets written.
    const Case cases[] = {
        {std::string("{\"a\": 1}\0garbage", 17), R"({"a":1})"},  // a NUL ends the text
        {"1e-400", "0.0"},                                       // too small for a double: zero
        {"[0, -0, -0.0, 0e0, 1E+2, 12.50]", "[0,0,-0.0,0.0,100.0,12.5]"},
        {"18446744073709551615", "18446744073709551616.0"},
        {"1" + std::string(30, '0'), "1e+30"},
        // An escaped key is the same key as its plain spelling: the last value wins, in the first place.
        {R"({"ab": 1, "c": 2, "a\u0062": 3})", R"({"ab":3,"c":2})"},
        {" \t\r\n[ \"\\u00e9\u00e9\", \"caf\xc3\xa9\" ] \n", "[\"\xc3\xa9\xc3\xa9\",\"caf\xc3\xa9\"]"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<Variant> v = Json::parse(c.text, &error);
        ASSERT_TRUE(v.has_value()) << c.text << ": " << error;
        // Comparing written text instead of values shows the number kind and the key order, both
        // of which equality would overlook.
        EXPECT_EQ(Json::stringify(*v), c.written) << c.text;
    }
}

TEST(Json, EveryKindOfByteIsFoundWhereverItFallsInAString) {
    // The reader looks at plain text several bytes at a time: a quote, escape, control character
    // or multi-byte character must be found at any offset, and the text around it kept whole.
    for (size_t before = 0; before < 20; ++before) {
        const std::string lead(before, 'a');
        const std::string tail(before % 7, 'z');
        SCOPED_TRACE(before);
        EXPECT_EQ(Json::parse("\"" + lead + "\"")->str(), lead);
        EXPECT_EQ(Json::parse("\"" + lead + "\\n" + tail + "\"")->str(), lead + "\n" + tail);
        EXPECT_EQ(Json::parse("\"" + lead + "\xc3\xa9" + tail + "\"")->str(), lead + "\xc3\xa9" + tail);
        // 0x7f is allowed unescaped in JSON. 0x1f, tested next, is the highest control character
        // that is not.
        EXPECT_EQ(Json::parse("\"" + lead + "\x7f" + tail + "\"")->str(), lead + "\x7f" + tail);
        std::string error;
        EXPECT_FALSE(Json::parse("\"" + lead + "\x1f" + tail + "\"", &error));
        // The opening quote is column 1 and the lead fills the next columns, so the bad byte is at
        // before + 2: with a lead of 3 it is column 5.
        EXPECT_EQ(error.rfind("line 1, column " + std::to_string(before + 2) + " (byte ", 0), 0u) << error;
        EXPECT_FALSE(Json::parse("\"" + lead + "\xff" + tail + "\"", &error));
        EXPECT_EQ(error.rfind("line 1, column " + std::to_string(before + 2) + " (byte ", 0), 0u) << error;
        EXPECT_FALSE(Json::parse("\"" + lead + tail, &error));
        EXPECT_NE(error.find("missing closing quote"), std::string::npos) << error;
    }
}

TEST(Json, RefusesNestingBeyondTheLimit) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The limit is inclusive: MAX_DEPTH nested arrays are read, and one more is refused with a
    // message that carries no position.
    EXPECT_TRUE(Json::parse(nested(Json::MAX_DEPTH)).has_value());
    std::string error;
    EXPECT_FALSE(Json::parse(nested(Json::MAX_DEPTH + 1), &error).has_value());
    EXPECT_EQ(error, "nesting deeper than 256 levels");
    EXPECT_FALSE(Json::parse(nested(200000)).has_value());  // would overflow the stack if accepted
    // These objects are never closed, so the depth error has to come while reading, before the
    // missing end is noticed. Objects count towards the limit just as arrays do.
    std::string objects;
    for (int i = 0; i < 200000; ++i) {
        objects += "{\"a\":";
    }
    EXPECT_FALSE(Json::parse(objects, &error).has_value());
    EXPECT_EQ(error, "nesting deeper than 256 levels");
}

TEST(Json, TokensOfAnyLengthAndSiblingsOfAnyShapeReadBackWhole) {
    // Long texts and keys outgrow the parser's token buffer; a short number read after a longer
    // token must not pick up the tail of it.
    const std::string long_text(5000, 'x');
    const std::string long_key(700, 'k');
    const std::string text = "[\"" + long_text + "\", 7, 123456789012, 5, 2.5e3, 1.5, {\"" + long_key +
                             "\": 3}, \"" + long_text + "\\n\"]";
    const std::optional<Variant> v = Json::parse(text);
    ASSERT_TRUE(v.has_value());
    // The 7 follows a 5000-character text and the 5 a twelve-digit number, so leftover characters
    // in the token buffer would change their values.
    EXPECT_EQ(*v, (Variant(Array{long_text, 7, int64_t{123456789012}, 5, 2500.0, 1.5,
                                 Dictionary{{long_key, 3}}, long_text + "\n"})));

    // Containers at one depth of every size and kind, each following a sibling of another shape.
    Array siblings;
    // With 400 members this is far bigger than its neighbours. It appears twice, with empty and
    // small containers between, so sizes or members carried over from an earlier sibling would
    // show.
    Dictionary large;
    for (int i = 0; i < 400; ++i) {
        large.set("m" + std::to_string(i), Array{i});
    }
    siblings.push_back(large);
    siblings.push_back(Dictionary());
    siblings.push_back(Array{1, 2, 3});
    siblings.push_back(Dictionary{{"a", Dictionary{{"b", Array{}}}}, {"c", Array{Dictionary()}}});
    siblings.push_back(large);
    siblings.push_back(Array());
    const std::optional<Variant> back = Json::parse(Json::stringify(siblings));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, Variant(siblings));
    // Index 4 is the second copy of the large dictionary. Its keys are compared as an array
    // because dictionary equality ignores order.
    EXPECT_EQ(back->as_array()[4].as_dictionary().keys(), large.keys()) << "order kept";
}

TEST(Json, ParseObjectLogsOneLineNamingTheSource) {
    struct Case {
        const char* text;
        const char* line_start;
    };
    const Case cases[] = {
        {"[1, 2]", "Json: expected an object at the top of items/ball.json, found Array"},
        {"\"text\"", "Json: expected an object at the top of items/ball.json, found string"},
        {"{\"a\":\n}", "Json: failed to parse items/ball.json: line 2, column 1"},
    };
    for (const Case& c : cases) {
        test::ScopedLogCapture log;
        EXPECT_TRUE(Json::parse_object(c.text, "items/ball.json").empty());
        ASSERT_EQ(log.lines.size(), 1u) << c.text;
        EXPECT_EQ(log.lines[0].rfind(c.line_start, 0), 0u) << log.lines[0];
        EXPECT_EQ(log.levels[0], eng::LogLevel::ERROR);
    }
    // A successful parse must log nothing, so callers can take any line as a failure.
    test::ScopedLogCapture quiet;
    EXPECT_EQ(Json::parse_object(R"({"a": 1})", "x").get("a"), Variant(1));
    EXPECT_TRUE(quiet.lines.empty());
}

TEST(Json, ReadFileNeverFailsLoudly) {
    test::ScopedTempDir dir;
    write_text(dir.file("good.json"), R"({"score": 12, "name": "peg"})");
    write_text(dir.file("broken.json"), "{\"score\": 1");
    write_text(dir.file("list.json"), "[]");
    write_text(dir.file("empty.json"), "");
    // A folder with a file's name exists but cannot be read as text, which is a different failure
    // from a missing file.
    std::filesystem::create_directories(dir.file("folder.json"));

    // Every kind of failure must give an empty Dictionary and exactly one line with the full path,
    // so the caller can carry on and the log still tells which file was at fault.
    for (const char* name : {"missing.json", "broken.json", "list.json", "empty.json", "folder.json"}) {
        test::ScopedLogCapture log;
        EXPECT_TRUE(Json::read_file(dir.file(name)).empty()) << name;
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_NE(log.lines[0].find(dir.file(name)), std::string::npos) << log.lines[0];
    }
    test::ScopedLogCapture log;
    const Dictionary good = Json::read_file(dir.file("good.json"));
    EXPECT_EQ(good, (Dictionary{{"score", 12}, {"name", "peg"}}));
    EXPECT_TRUE(log.lines.empty());
}

TEST(Json, WritesCompactOrTabIndented) {
    const Variant value = Dictionary{{"b", 1}, {"a", Array{2.5, Dictionary(), Array()}}, {"c", "x"}};
    // By default keys are written in insertion order: b, a, c.
    EXPECT_EQ(Json::stringify(value), R"({"b":1,"a":[2.5,{},[]],"c":"x"})");
    // Empty containers stay on one line even when indenting, and there is no newline after the
    // last brace.
    EXPECT_EQ(Json::stringify(value, {.indent_tabs = true}),
              "{\n\t\"b\": 1,\n\t\"a\": [\n\t\t2.5,\n\t\t{},\n\t\t[]\n\t],\n\t\"c\": \"x\"\n}");
    EXPECT_EQ(Json::stringify(value, {.sort_keys = true}), R"({"a":[2.5,{},[]],"b":1,"c":"x"})");
    // Sorting reaches nested dictionaries too: the inner x comes before y, although y was set
    // first.
    EXPECT_EQ(
        Json::stringify(Dictionary{{"z", Dictionary{{"y", 1}, {"x", 2}}}, {"m", 0}}, {.sort_keys = true}),
        R"({"m":0,"z":{"x":2,"y":1}})");
}

TEST(Json, WritesScalarsInTheirReadableForms) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Variant value;
        const char* json;
    };
    // -9007199254740993 is one past what a double holds exactly, so it must be written as an
    // integer. Real numbers get the shortest digits that read back the same, and a float component
    // is shortened as a float: 0.1f gives 0.1. JSON has no NaN or infinity, so those become null.
    // ObjectId(2, 1) is 1 * 4294967296 + 2. Keys that are not text are written in their text form,
    // and each byte that is not valid UTF-8 becomes one U+FFFD.
    const Case cases[] = {
        {3, "3"},
        {int64_t{-9007199254740993}, "-9007199254740993"},
        {3.0, "3.0"},
        {-0.0, "-0.0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e20, "1e+20"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {inf, "null"},
        {Array{-inf, 1}, "[null,1]"},
        {eng::Vector2(1.5, 2), "[1.5,2.0]"},
        {eng::Vector2::unset(), "[null,null]"},
        {eng::Color(0.1f, 1, 0, 0.5f), "[0.1,1.0,0.0,0.5]"},
        {eng::Float32Array{0.2f, 3}, "[0.2,3.0]"},
        {eng::Float32Array{}, "[]"},
        {eng::ObjectId(2, 1), "4294967298"},
        {Dictionary{{1, "int key"}, {eng::Vector2(1, 2), true}}, R"x({"1":"int key","(1, 2)":true})x"},
        {"quote\" back\\ nl\n ctl\x01 tab\t \xe4\xb8\xad", R"("quote\" back\\ nl\n ctl\u0001 tab\t 中")"},
        {"bad \xff utf8 \xe4\xb8", "\"bad \xef\xbf\xbd utf8 \xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // an encoded surrogate is not UTF-8
    };
    test::ScopedLogCapture log;
    for (const Case& c : cases) {
        const std::string text = Json::stringify(c.value);
        EXPECT_EQ(text, c.json);
        // Whatever the input, even invalid UTF-8 or infinity, the output must be text the reader
        // accepts.
        EXPECT_TRUE(Json::parse(text).has_value()) << text;
    }
    EXPECT_TRUE(log.lines.empty());
    // Float components travel through decimal text and a double, and must come back as the same
    // float.
    EXPECT_EQ(Json::parse(Json::stringify(eng::Color(0.1f, 0.2f, 0.3f, 0.4f)))->as_color(),
              eng::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(Json::parse(Json::stringify(eng::Vector2(0.1, -7)))->as_vector2(), eng::Vector2(0.1, -7));
}

TEST(Json, NestedValuesRoundTripExactly) {
    // 1 << 62 needs more than a double's range of consecutive whole numbers, so it shows that
    // integers keep their kind. The reals include thirds, a tiny value and the largest finite
    // double.
    Dictionary inner{{"ints", Array{0, -1, int64_t{1} << 62}},
                     {"reals", Array{0.1, 1.0 / 3.0, 1e-300, 1.7976931348623157e308, 2.0, -1e21}},
                     {"text", "\xe4\xb8\xad\xe6\x96\x87 \"quoted\"\n"},
                     {"empty", Dictionary()},
                     {"flags", Array{true, false, Variant()}}};
    Dictionary big;
    for (int i = 0; i < 30; ++i) {
        // The keys run from k29 down to k0, so a writer or reader that sorted them would change
        // the text.
        big.set("k" + std::to_string(29 - i), i);
    }
    const Variant value = Dictionary{{"inner", inner}, {"list", Array{inner, Array{Array{}}}}, {"big", big}};
    for (const JsonStyle style : {JsonStyle{}, JsonStyle{.indent_tabs = true}}) {
        const std::string text = Json::stringify(value, style);
        const std::optional<Variant> back = Json::parse(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, value);
        // Written again it must be byte-identical: catches 3 turning into 3.0 and reordered keys.
        EXPECT_EQ(Json::stringify(*back, style), text);
    }
}

}  // namespace
