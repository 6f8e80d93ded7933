/*
 * Pins the exact strings, colours and counts that ItemText produces: styled names, rounded
 * numbers, score feedback, remaining charges and the two-part stats line. Styled results are
 * compared as whole markup strings, so a change in tag order or in one colour digit fails here.
 * Text lookups follow what has been added to the scoped texts so far, so a line added halfway
 * through a test changes the calls after it. Items are changed in place between checks, which
 * makes the order of the statements matter.
 */
#include "game/itemtext/item_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "tests/support/rules_fixtures.h"

namespace {

using game::ItemText;

TEST(ItemTextNames, NamesAreStyledByRarityAndEscaped) {
    test::RulesScopedTexts texts;
    // The name holds square brackets, the markup's own delimiters, so they must come out as [lb]
    // and [rb] or the 7 would read as a tag.
    texts.add("item.name", "Lucky [7] coin");
    auto item = test::rules_item("coin_1");
    item->display_name = "item.name";
    EXPECT_EQ(ItemText::item_name_rich(nullptr), "");

    item->rarity = game::Item::Rarity::COMMON;
    EXPECT_EQ(ItemText::item_name_rich(item.get()), "[color=#1F1712][b]Lucky [lb]7[rb] coin[/b][/color]");
    // The third argument picks a second palette: the same common item goes from #1F1712 to
    // #FFFFFF.
    EXPECT_EQ(ItemText::item_name_rich(item.get(), false, true),
              "[color=#FFFFFF][b]Lucky [lb]7[rb] coin[/b][/color]");
    item->rarity = game::Item::Rarity::UNCOMMON;
    // Upper case applies to the name but not to the escapes: "Lucky" becomes "LUCKY" while [lb]
    // and [rb] stay lower case, since they must remain valid tags.
    EXPECT_EQ(ItemText::item_name_rich(item.get(), true),
              "[color=#1457DB][b]LUCKY [lb]7[rb] COIN[/b][/color]");
    item->rarity = game::Item::Rarity::EPIC;
    EXPECT_EQ(ItemText::item_name_rich(item.get(), false, true),
              "[color=#D49BFF][b]Lucky [lb]7[rb] coin[/b][/color]");
    item->rarity = game::Item::Rarity::GOD;
    const std::string mythic = ItemText::item_name_rich(item.get());
    EXPECT_EQ(mythic,
              "[outline_size=3][outline_color=#ffffff88][rainbow freq=0.45 sat=0.95 val=0.76][b]Lucky "
              "[lb]7[rb] coin"
              "[/b][/rainbow][/outline_color][/outline_size]");
    // This style has no single text colour to swap, so the palette argument changes nothing.
    EXPECT_EQ(ItemText::item_name_rich(item.get(), false, true), mythic);

    // Upper case reaches beyond ASCII and leaves Chinese alone.
    EXPECT_EQ(ItemText::to_upper("straße é ж 金币"), "STRASSE É Ж 金币");
}

TEST(ItemTextNumbers, OneDecimalNumbersAndFeedbackTexts) {
    struct NumberCase {
        double value;
        const char* text;
    };
    // One decimal is kept unless the value is whole within a small tolerance: 2.9999999 prints
    // "3", but 0.04 is too far from zero and prints "0.0". Negative zero loses its sign.
    for (const NumberCase& c : std::vector<NumberCase>{{3.0, "3"},
                                                       {2.9999999, "3"},
                                                       {1.26, "1.3"},
                                                       {-2.0, "-2"},
                                                       {0.04, "0.0"},
                                                       {-1.5, "-1.5"},
                                                       {-0.0, "0"}}) {
        EXPECT_EQ(ItemText::format_number(c.value), c.text) << c.value;
    }
    // Rounding to a whole number comes before the choice of sign, so -0.4 becomes "+0" and -0.6
    // becomes "-1". 999 is written out, while 1234 is shortened to two decimals and a K.
    for (const NumberCase& c : std::vector<NumberCase>{{0.4, "+0"},
                                                       {-0.6, "-1"},
                                                       {-0.4, "+0"},
                                                       {999.0, "+999"},
                                                       {1234.0, "+1.23K"},
                                                       {-1234.0, "-1.23K"}}) {
        EXPECT_EQ(ItemText::feedback_base_score_text(c.value), c.text) << c.value;
    }

    test::RulesScopedTexts texts;
    EXPECT_EQ(ItemText::feedback_multiplier_text(2.0), "x2");  // no template: the number still shows
    texts.add("feedback.multiplier", "×%s!");
    EXPECT_EQ(ItemText::feedback_multiplier_text(1.5), "×1.5!");
    texts.add("feedback.multiplier", "%d%s%n");  // a broken template never reaches a format function
    // Only the first placeholder is replaced: %d takes the whole part of 1.5, and the rest stays
    // as literal text.
    EXPECT_EQ(ItemText::feedback_multiplier_text(1.5), "1%s%n");

    EXPECT_EQ(ItemText::feedback_multiplier_color(), eng::Color::from_rgba8(180, 35, 24));
    EXPECT_EQ(ItemText::feedback_negative_color(), eng::Color::from_rgba8(106, 47, 160));
}

TEST(ItemTextNames, DisplayedImperishableChargesPreferLiveCharges) {
    EXPECT_EQ(ItemText::displayed_imperishable_charges(nullptr), 0);
    auto definition = test::rules_item("shield_def");
    definition->initial_imperishable_charges = 2;
    EXPECT_EQ(ItemText::displayed_imperishable_charges(definition.get()), 2);
    definition->initial_imperishable_charges = -3;
    // A negative initial count is shown as zero.
    EXPECT_EQ(ItemText::displayed_imperishable_charges(definition.get()), 0);

    auto owned = test::rules_item("shield_1");
    owned->initial_imperishable_charges = 2;
    // Turns the configured 2 into live charges, which the two consume calls then bring down to 1
    // and 0.
    owned->apply_initial_runtime_values();
    ASSERT_TRUE(owned->consume_imperishable_charge());
    EXPECT_EQ(ItemText::displayed_imperishable_charges(owned.get()), 1);
    ASSERT_TRUE(owned->consume_imperishable_charge());
    EXPECT_EQ(ItemText::displayed_imperishable_charges(owned.get()), 0);  // spent: not the initial 2 again
}

// The result is split in two: "left" holds the price and "right" the stats that suit the kind of
// item, empty when there is nothing to show.
TEST(ItemTextStats, StatsLineByItemKind) {
    test::RulesScopedTexts texts;
    auto relic = test::rules_item<game::RelicItem>("relic_1");
    // Prices drop their fraction instead of rounding, so 12.9 shows as $12.
    relic->shop_cost = 12.9;
    eng::Dictionary relic_line = ItemText::stats_summary_split(*relic, nullptr);
    EXPECT_EQ(relic_line.get("left").as_string(), "Price: [color=#2ebd59]$12[/color]");
    EXPECT_EQ(relic_line.get("right").as_string(), "");
    // A price passed in replaces the item's own cost, and zero counts as a real price.
    EXPECT_EQ(ItemText::stats_summary_split(*relic, nullptr, 0.0).get("left").as_string(),
              "Price: [color=#2ebd59]$0[/color]");

    auto peg = test::rules_item<game::PegItem>("peg_1");
    EXPECT_EQ(ItemText::stats_summary_split(*peg, nullptr).get("right").as_string(), "");
    peg->multiplier_value = 1.26;
    EXPECT_EQ(ItemText::stats_summary_split(*peg, nullptr).get("right").as_string(),
              "Mult: [color=#ff5b5b]x1.3[/color]");

    auto ball = test::rules_item<game::BallItem>("ball_1");
    ball->ensure_stat_block();
    // The expected score is read back from the ball, so the check holds whatever score a new ball
    // starts with.
    const double score = ball->get_stat_value("score", nullptr, 0.0);
    EXPECT_EQ(ItemText::stats_summary_split(*ball, nullptr).get("right").as_string(),
              "Score: [color=#54b3ff]" + ItemText::format_number(score) + "[/color]");
    ball->multiplier_value = 2.0;
    // Labels are text keys too: "Mult" is now translated, while "Score" has no entry and shows as
    // it is.
    texts.add("Mult", "倍率");
    EXPECT_EQ(ItemText::stats_summary_split(*ball, nullptr).get("right").as_string(),
              "Score: [color=#54b3ff]" + ItemText::format_number(score) +
                  "[/color] | 倍率: [color=#ff5b5b]x2[/color]");
}

}  // namespace
