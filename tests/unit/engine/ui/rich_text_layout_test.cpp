#include "engine/ui/rich_text_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/font_library.h"
#include "engine/ui/font_library_metrics.h"
#include "engine/ui/rich_text_markup.h"
#include "tests/support/fixed_advance_metrics.h"
#include "tests/support/missing_facility.h"

namespace {

using eng::RichTextLayout;
using eng::WrapMode;

// Size 20: Latin glyphs advance 10 (bold 12), Chinese 20; ascent 16; line height 25.
RichTextLayout lay_out(const std::string& markup, float width, WrapMode wrap = WrapMode::WORD,
                       RichTextLayout::Params params = {}) {
    test::FixedAdvanceMetrics metrics;
    params.max_width = width;
    params.wrap = wrap;
    RichTextLayout layout;
    layout.build(eng::RichTextMarkup::parse(markup), params, metrics);
    return layout;
}

std::string line_text(const RichTextLayout& layout, int line) {
    std::u32string text;
    for (const eng::RichTextPlacedRun& run : layout.runs()) {
        if (run.line == line) {
            for (const eng::TextGlyph& g : run.run.glyphs) {
                text += g.codepoint;
            }
        }
    }
    std::string out;
    for (char32_t c : text) {
        out += c < 0x80 ? static_cast<char>(c) : '#';
    }
    return out;
}

TEST(RichTextLayoutTest, WrapModesBreakWhereAllowed) {
    struct Case {
        const char* markup;
        float width;
        WrapMode wrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 75, WrapMode::WORD, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 0, WrapMode::WORD, {"aaa bbb ccc"}},
        {"aaa bbb ccc", 75, WrapMode::NONE, {"aaa bbb ccc"}},
        {"abcdefgh", 35, WrapMode::ANY_CHAR, {"abc", "def", "gh"}},
        {"one\ntwo", 500, WrapMode::WORD, {"one", "two"}},
        // Chinese: each character may start a line even in word mode (# marks a Chinese glyph).
        {"中文中文中文", 70, WrapMode::WORD, {"###", "###"}},
        // Markup between words does not glue or split them.
        {"[b]aa[/b] [color=#ff0000]bb[/color] cc", 60, WrapMode::WORD, {"aa bb", "cc"}},
    };
    for (const Case& c : cases) {
        const RichTextLayout layout = lay_out(c.markup, c.width, c.wrap);
        ASSERT_EQ(layout.line_count(), static_cast<int>(c.lines.size())) << c.markup;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(line_text(layout, static_cast<int>(i)), c.lines[i]) << c.markup;
        }
    }
}

TEST(RichTextLayoutTest, AMinimumFontSizeShrinksAWordTooWideInsteadOfCuttingIt) {
    struct Case {
        const char* markup;
        int min_font_size;
        int font_size;
        std::vector<std::string> lines;
    };
    // Twenty letters at size 20 take 200 pixels of a 150 pixel line; at size 15 they fit.
    const Case cases[] = {
        {"aaaaaaaaaaaaaaaaaaaa", 0, 20, {"aaaaaaaaaaaaaaa", "aaaaa"}},
        {"aaaaaaaaaaaaaaaaaaaa", 10, 15, {"aaaaaaaaaaaaaaaaaaaa"}},
        {"bb aaaaaaaaaaaaaaaaaaaa cc", 10, 15, {"bb", "aaaaaaaaaaaaaaaaaaaa", "cc"}},
        // Words that only wrap keep the size.
        {"aaaaaaaaaa bbbbbbbbbb", 10, 20, {"aaaaaaaaaa", "bbbbbbbbbb"}},
        // Too wide even at the minimum: cut there rather than overflow.
        {"aaaaaaaaaaaaaaaaaaaa", 18, 18, {"aaaaaaaaaaaaaaaa", "aaaa"}},
    };
    for (const Case& c : cases) {
        RichTextLayout::Params params;
        params.min_font_size = c.min_font_size;
        const RichTextLayout layout = lay_out(c.markup, 150, WrapMode::WORD, params);
        EXPECT_EQ(layout.font_size(), c.font_size) << c.markup;
        ASSERT_EQ(layout.line_count(), static_cast<int>(c.lines.size())) << c.markup;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(line_text(layout, static_cast<int>(i)), c.lines[i]) << c.markup;
        }
    }
}

// A fixed box (a card's text area): text taller than the box, or a line wider than it when
// nothing wraps, shrinks until it fits, and stops at the minimum size.
TEST(RichTextLayoutTest, TextShrinksToFitItsBox) {
    struct Case {
        const char* markup;
        WrapMode wrap;
        float fit_width;
        float fit_height;
        int min_font_size;
        int font_size;
    };
    // At size 20 a line is 25 tall and a letter 10 wide; the box is 100 wide.
    const Case cases[] = {
        // Four lines of two words take 100 of 60; at 14 three words share a line and three
        // lines of 17.5 fit.
        {"aaaa bbbb cccc dddd eeee ffff gggg hhhh", WrapMode::WORD, 0, 60, 10, 14},
        {"aaaa bbbb", WrapMode::WORD, 0, 60, 10, 20},                                // fits already
        {"aaaa bbbb cccc dddd eeee ffff gggg hhhh", WrapMode::WORD, 0, 60, 16, 16},  // floor
        {"aaaa bbbb cccc dddd eeee ffff gggg hhhh", WrapMode::WORD, 0, 60, 0, 20},   // no floor: no shrink
        // Unwrapped, the line must fit the width: 16 letters take 160 at 20, 96 at 12.
        {"aaaaaaaaaaaaaaaa", WrapMode::NONE, 100, 0, 8, 12},
    };
    for (const Case& c : cases) {
        RichTextLayout::Params params;
        params.min_font_size = c.min_font_size;
        params.fit_width = c.fit_width;
        params.fit_height = c.fit_height;
        const RichTextLayout layout = lay_out(c.markup, c.wrap == WrapMode::NONE ? 0 : 100, c.wrap, params);
        EXPECT_EQ(layout.font_size(), c.font_size) << c.markup << " floor " << c.min_font_size;
        if (c.font_size > c.min_font_size && c.min_font_size > 0) {
            if (c.fit_height > 0) {
                EXPECT_LE(layout.content_height(), c.fit_height) << c.markup;
            }
            if (c.fit_width > 0) {
                EXPECT_LE(layout.content_width(), c.fit_width) << c.markup;
            }
        }
    }
}

TEST(RichTextLayoutTest, FitContentHeightSumsLineHeightsOfTheFontsUsed) {
    RichTextLayout::Params params;
    params.font_sizes = {20, 40, 20, 20, 20};  // bold is 40: line height 50
    const RichTextLayout layout = lay_out("plain\n[b]big[/b] small\n\nend", 0, WrapMode::WORD, params);
    ASSERT_EQ(layout.line_count(), 4);
    EXPECT_FLOAT_EQ(layout.lines()[0].height, 25.0f);
    EXPECT_FLOAT_EQ(layout.lines()[1].height, 50.0f);
    EXPECT_FLOAT_EQ(layout.lines()[2].height, 25.0f) << "an empty line keeps its height";
    EXPECT_FLOAT_EQ(layout.content_height(), 125.0f);
    // Runs on the mixed line share one baseline: the larger ascent.
    for (const eng::RichTextPlacedRun& run : layout.runs()) {
        if (run.line == 1) {
            EXPECT_FLOAT_EQ(static_cast<float>(run.origin.y), 25.0f + 32.0f);
        }
    }
    EXPECT_FLOAT_EQ(layout.content_width(), 22.0f * 3 + 10.0f * 6);
}

TEST(RichTextLayoutTest, RunsCarryStyleAndLabelDefaults) {
    RichTextLayout::Params params;
    params.default_color = eng::Color(0.5f, 0.5f, 0.5f);
    params.outline_size = 2;
    const RichTextLayout layout =
        lay_out("a[color=#ff0000]b[outline_size=5]c[/outline_size][/color]", 0, WrapMode::WORD, params);
    ASSERT_EQ(layout.runs().size(), 3u);
    EXPECT_EQ(layout.runs()[0].run.color, eng::Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(layout.runs()[0].run.outline_size, 2);
    EXPECT_EQ(layout.runs()[1].run.color, eng::Color(1, 0, 0));
    EXPECT_EQ(layout.runs()[2].run.outline_size, 5);
    EXPECT_DOUBLE_EQ(layout.runs()[2].origin.x, 20.0);
    EXPECT_FLOAT_EQ(layout.runs()[1].run.width, 10.0f);
}

TEST(RichTextLayoutTest, CentreTagCentresItsLinesOnly) {
    const RichTextLayout layout = lay_out("[center]ab[/center]\ncd", 100);
    ASSERT_EQ(layout.line_count(), 2);
    EXPECT_FLOAT_EQ(layout.lines()[0].x, 40.0f);
    EXPECT_FLOAT_EQ(layout.lines()[1].x, 0.0f);
    EXPECT_DOUBLE_EQ(layout.runs()[0].origin.x, 40.0);
    // Without a wrap width, centring is within the widest line.
    const RichTextLayout unwrapped = lay_out("[center]ab\nabcdef[/center]", 0);
    EXPECT_FLOAT_EQ(unwrapped.lines()[0].x, 20.0f);
}

TEST(RichTextLayoutTest, RainbowHueVariesPerGlyphAndOverTime) {
    RichTextLayout layout = lay_out("x[rainbow freq=0.5 sat=1 val=1]abc[/rainbow]", 0);
    ASSERT_TRUE(layout.has_rainbow());
    const eng::TextRun& plain = layout.runs()[0].run;
    EXPECT_FALSE(plain.glyphs[0].has_color);
    const auto colours = [&] {
        std::vector<eng::Color> out;
        for (const eng::TextGlyph& g : layout.runs()[1].run.glyphs) {
            EXPECT_TRUE(g.has_color);
            out.push_back(g.color);
        }
        return out;
    };
    const std::vector<eng::Color> at_start = colours();
    EXPECT_NE(at_start[0], at_start[1]);
    layout.update_rainbow(0.5);
    EXPECT_NE(colours()[0], at_start[0]);
    layout.update_rainbow(2.0);  // freq 0.5: one full turn
    EXPECT_NEAR(colours()[0].r, at_start[0].r, 1e-4);
}

TEST(RichTextLayoutTest, RealFontsLayOutChineseAndEnglishWithoutAGpu) {
    eng::FontLibrary fonts;
    if (!fonts.init()) {
        SKIP_WITHOUT_FACILITY("no font files on this machine");
    }
    eng::FontLibraryMetrics metrics(fonts);
    RichTextLayout::Params params;
    params.max_width = 120;
    params.wrap = WrapMode::ANY_CHAR;
    params.font_sizes.fill(24);
    RichTextLayout layout;
    layout.build(eng::RichTextMarkup::parse("[b]金币[/b]每次击中钉子时获得奖励 coins"), params, metrics);
    EXPECT_GE(layout.line_count(), 3);
    for (const eng::RichTextLineBox& line : layout.lines()) {
        EXPECT_LE(line.width, 120.0f);
        EXPECT_GT(line.height, 24.0f);
    }
    ASSERT_FALSE(layout.runs().empty());
    EXPECT_EQ(layout.runs()[0].run.font, fonts.get(24, true));
    EXPECT_EQ(layout.runs()[1].run.font, fonts.get(24, false));
}

TEST(RichTextLayoutTest, EmptyAndTagOnlyTextHaveNoLines) {
    for (const char* markup : {"", "[b][/b]", "[center]"}) {
        const RichTextLayout layout = lay_out(markup, 100);
        EXPECT_EQ(layout.line_count(), 0) << markup;
        EXPECT_FLOAT_EQ(layout.content_height(), 0.0f);
    }
}

}  // namespace
