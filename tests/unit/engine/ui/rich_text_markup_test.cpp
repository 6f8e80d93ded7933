/*
 * Checks how markup is split into styled spans, and which bracketed text is shown as it stands
 * instead of being read as a tag. The fixed cases compare the visible text, then the style on each
 * span as tags open, nest and close. The last test joins random fragments and sends them through
 * the parser and then the layout, checking only properties that must hold for any input.
 */
#include "engine/ui/rich_text_markup.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/ui/rich_text_layout.h"
#include "tests/support/fixed_advance_metrics.h"

namespace {

using eng::Color;
using eng::RichTextMarkup;
using eng::RichTextSpan;

TEST(RichTextMarkupTest, PlainTextOfMarkup) {
    struct Case {
        const char* markup;
        const char* shown;
    };
    // An opening tag with an unknown name, wrong case or bad value stays as text. A closing tag
    // with a known name is dropped even when nothing is open, so "[color=banana]x[/color]" keeps
    // its opening tag but loses the closing one. The brackets made by [lb] and [rb] are not read
    // again as tags, which is why "[lb]b[rb]" shows "[b]" and does not turn bold on.
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"[b]bold[/b] then [color=#ff0000]red[/color]", "bold then red"},
        {"[lb]x[rb] and [lb]b[rb]", "[x] and [b]"},
        {"[unknown]tag[/unknown]", "[unknown]tag[/unknown]"},
        {"[B]upper[/B]", "[B]upper[/B]"},
        {"[color=banana]x[/color]", "[color=banana]x"},
        {"[color=#12345]bad length[/color]", "[color=#12345]bad length"},
        {"open [b]never closed", "open never closed"},
        {"stray [/b]close", "stray close"},
        {"no close [b", "no close [b"},
        {"[[b]x[/b]]", "[x]"},
        {"a]b", "a]b"},
        {"two\nlines", "two\nlines"},
        {"[outline_size=3][outline_color=#ffffff88][rainbow freq=0.45 sat=0.95 val=0.76][b]Myth[/b][/rainbow]"
         "[/outline_color][/outline_size]",
         "Myth"},
        {"[rainbow speed=3]x[/rainbow]", "[rainbow speed=3]x"},
        {"[outline_size=-2]x", "[outline_size=-2]x"},
        {"中文[b]粗体[/b]", "中文粗体"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RichTextMarkup::plain_text(c.markup), c.shown) << c.markup;
    }
}

TEST(RichTextMarkupTest, StylesNestAndCloseByName) {
    const std::vector<RichTextSpan> spans =
        RichTextMarkup::parse("a[color=#1457DB][b]B[/b]c[/color][center]d[color=#FF000080]e");
    // A new span starts where the style changes, and neighbouring tags with no text between them
    // give no empty span. That leaves five: a, B, c, d and e.
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].text, "a");
    EXPECT_EQ(spans[0].style, eng::RichTextStyle());

    EXPECT_EQ(spans[1].text, "B");
    EXPECT_TRUE(spans[1].style.bold);
    EXPECT_TRUE(spans[1].style.has_color);
    // Six hex digits give red, green and blue with full alpha; eight digits put the alpha byte
    // last.
    EXPECT_EQ(spans[1].style.color, Color::from_rgba8(0x14, 0x57, 0xDB));

    EXPECT_EQ(spans[2].text, "c");
    EXPECT_FALSE(spans[2].style.bold);
    EXPECT_TRUE(spans[2].style.has_color);

    EXPECT_EQ(spans[3].text, "d");
    EXPECT_TRUE(spans[3].style.center);
    EXPECT_FALSE(spans[3].style.has_color);

    // An unclosed tag runs to the end; the alpha byte is honoured.
    EXPECT_EQ(spans[4].text, "e");
    EXPECT_TRUE(spans[4].style.center);
    EXPECT_EQ(spans[4].style.color, Color::from_rgba8(0xFF, 0x00, 0x00, 0x80));
}

TEST(RichTextMarkupTest, ClosingAnOuterTagKeepsInnerOnesOpen) {
    // Badly nested: [/color] closes the colour only, bold goes on.
    const std::vector<RichTextSpan> spans = RichTextMarkup::parse("[color=#00ff00][b]x[/color]y[/b]z");
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_TRUE(spans[0].style.has_color && spans[0].style.bold);
    EXPECT_EQ(spans[1].text, "y");
    EXPECT_FALSE(spans[1].style.has_color);
    EXPECT_TRUE(spans[1].style.bold);
    // With both tags closed the style must equal a default one in every field, so nothing may
    // linger from the crossed closing tags.
    EXPECT_EQ(spans[2].style, eng::RichTextStyle());
}

TEST(RichTextMarkupTest, OutlineAndRainbowValues) {
    const std::vector<RichTextSpan> spans = RichTextMarkup::parse(
        "[outline_size=3][outline_color=#ffffff88][rainbow freq=0.45 sat=0.95 val=0.76]M[/rainbow]n");
    ASSERT_EQ(spans.size(), 2u);
    const eng::RichTextStyle& m = spans[0].style;
    EXPECT_EQ(m.outline_size, 3);
    EXPECT_TRUE(m.has_outline_color);
    EXPECT_EQ(m.outline_color, Color::from_rgba8(0xff, 0xff, 0xff, 0x88));
    EXPECT_TRUE(m.rainbow);
    EXPECT_FLOAT_EQ(m.rainbow_freq, 0.45f);
    EXPECT_FLOAT_EQ(m.rainbow_sat, 0.95f);
    EXPECT_FLOAT_EQ(m.rainbow_val, 0.76f);
    // The closing tag ends the rainbow only. The outline size was never closed, so it carries on
    // into the next span.
    EXPECT_FALSE(spans[1].style.rainbow);
    EXPECT_EQ(spans[1].style.outline_size, 3);
}

TEST(RichTextMarkupTest, VariantsFollowBoldItalicsAndMono) {
    // Bold closes while italics is still open, so the letters step through normal, bold, both,
    // italics alone and then mono.
    const std::vector<RichTextSpan> spans = RichTextMarkup::parse("a[b]b[i]c[/b]d[/i][code]e");
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].style.variant(), eng::FontVariant::NORMAL);
    EXPECT_EQ(spans[1].style.variant(), eng::FontVariant::BOLD);
    EXPECT_EQ(spans[2].style.variant(), eng::FontVariant::BOLD_ITALICS);
    EXPECT_EQ(spans[3].style.variant(), eng::FontVariant::ITALICS);
    EXPECT_EQ(spans[4].style.variant(), eng::FontVariant::MONO);
}

TEST(RichTextMarkupTest, ArbitraryBracketSoupNeverBreaksParsingOrLayout) {
    // Fragments that stress the tag scanner: half tags, stray closers, bad values, UTF-8.
    const char* fragments[] = {"[",
                               "]",
                               "[/",
                               "b",
                               "color=",
                               "#ff00ff",
                               "#zz",
                               "[b]",
                               "[/b]",
                               "[color=#123456]",
                               "[/color]",
                               "[rainbow freq=",
                               "1 sat=0.5]",
                               "[lb]",
                               "[rb]",
                               "\n",
                               "\n",
                               "中",
                               "x",
                               " ",
                               "[outline_size=",
                               "9]",
                               "[center]",
                               "[/center]",
                               "=",
                               "\xE4"};
    // The fixed seed makes each run produce the same inputs, so a failure can be repeated.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The lowest bits of a generator like this repeat after a short cycle, so they are shifted
        // out before the remainder is taken. The multiplication wraps, which is well defined for
        // unsigned values.
        return seed >> 8;
    };
    test::FixedAdvanceMetrics metrics;
    eng::RichTextLayout::Params params;
    params.max_width = 50;
    params.wrap = eng::WrapMode::ANY_CHAR;
    for (int i = 0; i < 2000; ++i) {
        std::string markup;
        // From 0 to 11 fragments, so empty markup is tried as well.
        const int count = static_cast<int>(next() % 12);
        for (int k = 0; k < count; ++k) {
            // The pieces are joined without regard to sense, so a half tag may be completed by a
            // later piece: "[outline_size=" followed by "9]" forms a real tag. The last fragment
            // is a lone byte that starts a longer UTF-8 character, so the text may also be invalid
            // UTF-8.
            markup += fragments[next() % (sizeof(fragments) / sizeof(fragments[0]))];
        }
        const std::vector<RichTextSpan> spans = RichTextMarkup::parse(markup);
        size_t shown = 0;
        for (const RichTextSpan& span : spans) {
            EXPECT_FALSE(span.text.empty());
            shown += span.text.size();
        }
        // Both sizes are in bytes. Parsing may drop tags or shorten them, as [lb] turns four bytes
        // into one, but it must never show more than it was given.
        EXPECT_LE(shown, markup.size()) << markup;
        eng::RichTextLayout layout;
        // The same spans go on to the layout, which must also cope with whatever text and styles
        // come out of such input.
        layout.build(spans, params, metrics);
        EXPECT_GE(layout.content_height(), 0.0f);
    }
}

}  // namespace
