#include "game/items/rules/rule_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::RuleMarkup;

TEST(RuleMarkup, SpacingPassDropsBlanksAroundBreaksAndBeforeClosingMarks) {
    struct Case {
        std::string in;
        std::string plain;
    };
    const std::vector<Case> cases = {
        {"First clause <br> second clause", "First clause\nsecond clause"},
        {"Gain 3 score .", "Gain 3 score."},
        {"Gain  3 score  :", "Gain  3 score :"},  // one blank per occurrence
        {"得分 。 再来 ）", "得分。 再来）"},
        {"a ( b ,c", "a ( b,c"},  // a blank before "(" or after a mark stays
        {"  padded text \t", "padded text"},
        {"ends with a break<br>", "ends with a break\n"},  // trimmed before the break turns into a newline
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RuleMarkup::strip_rule_markup(c.in), c.plain) << c.in;
    }
}

TEST(RuleMarkup, RichFormColoursTagsAndEscapesBrackets) {
    EXPECT_EQ(RuleMarkup::format_rule_rich("Add <score>+3</score> ."),
              "Add [color=#1559A8][b]+3[/b][/color].");
    EXPECT_EQ(RuleMarkup::format_rule_rich_dark("Add <score>+3</score> ."),
              "Add [color=#7DB7FF][b]+3[/b][/color].");
    EXPECT_EQ(RuleMarkup::format_rule_rich("[x] <kw>one</kw><br><x>two</x>"),
              "[lb]x[rb] [color=#5A3B00][b]one[/b][/color]\n[color=#D97706][b]two[/b][/color]");
    // The private-use stand-ins come out as brackets too; the plain form keeps brackets as typed.
    EXPECT_EQ(RuleMarkup::format_rule_rich("\xEE\x80\x80"
                                           "a"
                                           "\xEE\x80\x81"),
              "[lb]a[rb]");
    EXPECT_EQ(RuleMarkup::strip_rule_markup("[x] <kw>one</kw>"), "[x] one");
    // Unknown or upper-case tags stay visible in both forms; an unclosed tag leaves its span open.
    EXPECT_EQ(RuleMarkup::format_rule_rich("<KW>a</KW> <b>c</b>"), "<KW>a</KW> <b>c</b>");
    EXPECT_EQ(RuleMarkup::strip_rule_markup("<KW>a</KW>"), "<KW>a</KW>");
    EXPECT_EQ(RuleMarkup::format_rule_rich("<mult>x2"), "[color=#B42318][b]x2");
    EXPECT_EQ(RuleMarkup::format_rule_rich("x2</mult>"), "x2[/b][/color]");
    EXPECT_EQ(RuleMarkup::escape_rule_text("[a]<br>b"), "[lb]a[rb]\nb");
}

TEST(RuleMarkup, DarkRecolouringOfALightRenderingEqualsTheDarkRendering) {
    const std::string text =
        "<kw>k</kw><score>s</score><money>m</money><perm>p</perm><temp>t</temp>"
        "<destroy>d</destroy><mult>u</mult><x>x</x> [color=#5a3b00]";
    const std::string light = RuleMarkup::format_rule_rich(text);
    const std::string dark = RuleMarkup::format_rule_rich_dark(text);
    EXPECT_NE(light, dark);
    EXPECT_EQ(RuleMarkup::swap_to_dark_palette(light), dark);
    // A lower-case colour text is not a palette colour and is never recoloured.
    EXPECT_NE(dark.find("[lb]color=#5a3b00[rb]"), std::string::npos);
    EXPECT_EQ(RuleMarkup::swap_to_dark_palette("[color=#5a3b00]"), "[color=#5a3b00]");
}

}  // namespace
