#include "engine/render/line_breaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/utf8.h"

namespace {

using eng::BreakGlyph;
using eng::LineBreaker;
using eng::WrapMode;

// Every glyph 10 px wide, so widths read as character counts times ten.
std::vector<BreakGlyph> glyphs_of(const std::string& text) {
    std::vector<BreakGlyph> out;
    for (char32_t cp : eng::Utf8::decode(text)) {
        out.push_back({cp, cp == U'\n' ? 0.0f : 10.0f});
    }
    return out;
}

std::vector<std::string> lines_of(const std::string& text, float max_width, WrapMode mode) {
    const std::u32string cps = eng::Utf8::decode(text);
    std::vector<std::string> out;
    for (const eng::LineRange& r : LineBreaker::break_glyphs(glyphs_of(text), max_width, mode)) {
        out.push_back(eng::Utf8::encode(std::u32string_view(cps).substr(r.begin, r.end - r.begin)));
    }
    return out;
}

struct Case {
    const char* text;
    float max_width;
    WrapMode mode;
    std::vector<std::string> lines;
};

TEST(LineBreaker, BreaksByTheTable) {
    const Case cases[] = {
        {"ab cd ef", 50, WrapMode::WORD, {"ab cd", "ef"}},
        {"ab cd ef", 40, WrapMode::WORD, {"ab", "cd", "ef"}},
        {"ab   cd", 30, WrapMode::WORD, {"ab", "cd"}},           // spaces at the wrap vanish
        {"abcdefgh", 30, WrapMode::WORD, {"abc", "def", "gh"}},  // a too-long word is cut
        {"ab cdefgh", 30, WrapMode::WORD, {"ab", "cde", "fgh"}},
        {"ab cd", 30, WrapMode::ANY_CHAR, {"ab", "cd"}},
        {"abcdef", 40, WrapMode::ANY_CHAR, {"abcd", "ef"}},
        {"ab cd ef", 0, WrapMode::WORD, {"ab cd ef"}},  // no width: no wrapping
        {"ab cd ef", 20, WrapMode::NONE, {"ab cd ef"}},
        {"ab\ncd", 100, WrapMode::WORD, {"ab", "cd"}},
        {"ab\n\ncd", 100, WrapMode::NONE, {"ab", "", "cd"}},
        {"a\n  b", 100, WrapMode::WORD, {"a", "  b"}},  // an indent after a newline stays
        {"", 100, WrapMode::WORD, {""}},
        {"x", 5, WrapMode::WORD, {"x"}},  // one glyph wider than the line
        // Chinese breaks between characters even in word mode, but not before a closing mark.
        {"你好世界", 20, WrapMode::WORD, {"你好", "世界"}},
        {"你好，世界", 20, WrapMode::WORD, {"你", "好，", "世界"}},
        {"得分 x2", 40, WrapMode::WORD, {"得分", "x2"}},
        {"ab(cd", 30, WrapMode::ANY_CHAR, {"ab", "(cd"}},  // an opening mark stays with what follows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines_of(c.text, c.max_width, c.mode), c.lines) << c.text << " @" << c.max_width;
    }
}

// A number is one run however narrow the card: sign or currency, digits, decimal point and a
// short suffix move to the next line together, in any-character mode (Chinese cards) as well.
TEST(LineBreaker, NumbersNeverBreakInside) {
    const Case cases[] = {
        {"得分+0.5分", 40, WrapMode::ANY_CHAR, {"得分", "+0.5", "分"}},
        {"获得x1.5倍", 40, WrapMode::ANY_CHAR, {"获得", "x1.5", "倍"}},
        {"获得$+3现金", 40, WrapMode::ANY_CHAR, {"获得", "$+3现", "金"}},
        {"共1.23K分", 50, WrapMode::ANY_CHAR, {"共", "1.23K", "分"}},
        {"进度0/5", 40, WrapMode::ANY_CHAR, {"进度", "0/5"}},
        {"机率10%", 40, WrapMode::ANY_CHAR, {"机率", "10%"}},
        {"得1.2e+45分", 70, WrapMode::ANY_CHAR, {"得", "1.2e+45", "分"}},
        {"score +0.5", 80, WrapMode::ANY_CHAR, {"score", "+0.5"}},
        {"得分+0.5分", 40, WrapMode::WORD, {"得分", "+0.5", "分"}},
        // Not numbers: a word that ends in x before a digit, a long word after one, a lone point.
        {"max2", 30, WrapMode::ANY_CHAR, {"max", "2"}},
        {"3balls", 30, WrapMode::ANY_CHAR, {"3ba", "lls"}},
        {"ab.cd", 30, WrapMode::ANY_CHAR, {"ab.", "cd"}},
        // A number wider than the whole line is still cut rather than overflow.
        {"123456", 30, WrapMode::ANY_CHAR, {"123", "456"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines_of(c.text, c.max_width, c.mode), c.lines) << c.text << " @" << c.max_width;
    }
    const auto cut = LineBreaker::break_glyphs(glyphs_of("123456"), 30, WrapMode::ANY_CHAR);
    EXPECT_TRUE(cut.front().cut);
}

TEST(LineBreaker, WidthsLeaveOutTrailingSpacesAndNeverExceedTheLimit) {
    const auto glyphs = glyphs_of("one two  three four five six seven");
    for (float limit : {45.0f, 60.0f, 95.0f, 130.0f}) {
        for (const eng::LineRange& line : LineBreaker::break_glyphs(glyphs, limit, WrapMode::WORD)) {
            EXPECT_LE(line.width, limit);
            EXPECT_NE(glyphs[line.end - 1].codepoint, U' ');
            EXPECT_FLOAT_EQ(line.width, 10.0f * (line.end - line.begin));
        }
    }
}

}  // namespace
