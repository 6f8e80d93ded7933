/*
 * Pins the text an item shows: its title line, rule lines, supplements, badges and keyword cards,
 * in light and dark colours and in card and detail view. A stub rule supplies chosen texts and
 * badges, and the fixture switches to a private locale with short marker texts, so the expected
 * strings show which message went where. Most tests set fields on a bare item and compare whole
 * rendered strings, which makes order, separators and colours part of the check. The last tests go
 * to the badge renderer and its zero check directly.
 */
#include "game/itemtext/item_description.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.h"
#include "game/items/ball_item.h"
#include "game/items/item_rule.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_state_badge.h"
#include "game/items/rules/state_badge_source.h"
#include "game/items/run_state.h"
#include "game/itemtext/badge_text.h"
#include "game/itemtext/keyword_text.h"

namespace {

using game::BadgeText;
using game::ItemDescription;
using game::RuleStateBadge;
using Key = game::RuleStateBadge::StatKey;
using Mode = game::RuleTextContext::Mode;

/// A rule whose class name, texts, badges and tunables the test chooses.
class DescribedRule : public game::ItemRule, public game::StateBadgeSource {
public:
    // rule_class hands out a pointer into this string, so the pointer holds only while the rule
    // lives and the name is left unchanged.
    std::string class_name = "DescribedRule";
    std::string rich;
    std::string supplemental;
    std::string card_rich;  // used in the card view when set
    bool visible = true;
    // Decides whether the tunable below is announced. The keyword card for hit score layers comes
    // from that tunable, not from the class name.
    bool has_hit_layers = false;
    int64_t hit_score_layers_per_level = 1;
    std::vector<game::RuleStateBadgeRef> badges;

    // Copies all fields by the copy constructor, so a clone gives the same texts and class name as
    // its source.
    std::shared_ptr<game::ItemRule> clone() const override { return std::make_shared<DescribedRule>(*this); }
    const char* rule_class() const override { return class_name.c_str(); }
    // The base class adds its own tunables first. The entry added here holds the address of this
    // object's field, so it must not outlive the rule.
    void describe_tunables(game::RuleTunables& tunables) override {
        ItemRule::describe_tunables(tunables);
        if (has_hit_layers)
            tunables.add("hit_score_layers_per_level", &hit_score_layers_per_level);
    }
    // The context may be null, so it is tested before use, and without one the full text is
    // returned. A card view with no card text set also falls back to the full text.
    std::string render_rich_description(game::RuleTextContext* context) override {
        if (context != nullptr && context->is_card_view() && !card_rich.empty())
            return card_rich;
        return rich;
    }
    std::string render_supplemental_rich_description(game::RuleTextContext*) override { return supplemental; }
    bool is_visible_in_item_text(game::RuleTextContext*) const override { return visible; }
    std::vector<game::RuleStateBadgeRef> get_state_badges(game::RuleTextContext&) override { return badges; }
};

std::shared_ptr<DescribedRule> rule_with(std::string rich, std::string class_name = "DescribedRule") {
    auto rule = std::make_shared<DescribedRule>();
    rule->rich = std::move(rich);
    rule->class_name = std::move(class_name);
    return rule;
}

// A locale of our own, so the texts below never leak into other suites' lookups.
constexpr const char* TEST_LOCALE = "xt";

// The locale is global state in a singleton, so it is saved before each test and put back after
// it. The messages stay behind, but under the test locale, where SetUp writes them again for the
// next test.
class ItemDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& t = eng::Translation::instance();
        _previous_locale = t.get_locale();
        t.set_locale(TEST_LOCALE);
        t.add_message(TEST_LOCALE, "rule.no_special_rule", "No special rule");
        t.add_message(TEST_LOCALE, "rule.no_bucket_settlement", "Scores nothing in buckets");
        t.add_message(TEST_LOCALE, "rule.board_slot_empty", "An empty slot");
        // Titles read "T_" plus the id and details "D_" plus the id, so a mixed-up keyword or
        // field is visible in the failing string.
        for (const auto& definition : game::KeywordText::KEYWORD_DEFINITIONS) {
            const std::string id = definition.id;
            t.add_message(TEST_LOCALE, "keyword." + id + ".title", "T_" + id);
            t.add_message(TEST_LOCALE, "keyword." + id + ".detail", "D_" + id);
        }
        t.add_message(TEST_LOCALE, "badge.level", "Level");
        t.add_message(TEST_LOCALE, "badge.imperishable", "Imperishable");
        t.add_message(TEST_LOCALE, "badge.echo", "Echo");
        t.add_message(TEST_LOCALE, "badge.progress", "Progress");
        t.add_message(TEST_LOCALE, "badge.stacks", "Stacks");
        t.add_message(TEST_LOCALE, "badge.bonus_score", "Bonus");
        t.add_message(TEST_LOCALE, "badge.bonus_mult", "Mult");
        // Carries outer spaces, a blank line and a markup pair, to show that manual texts are
        // trimmed, split and coloured.
        t.add_message(TEST_LOCALE, "item_description_test.manual", "  first <kw>line</kw> \n\n second  ");
        t.add_message(TEST_LOCALE, "item_description_test.blank", "   ");
    }
    // Runs after a failed test too, so other suites get their locale back in any case.
    void TearDown() override { eng::Translation::instance().set_locale(_previous_locale); }

    std::string _previous_locale;
};

TEST_F(ItemDescriptionTest, FallbackTextOnlyForItemsWithoutRulesAndWithoutLines) {
    game::Item plain;
    EXPECT_EQ(ItemDescription::describe_rich(&plain, nullptr), "[center]No special rule[/center]");
    EXPECT_EQ(ItemDescription::describe_rich_dark(&plain, nullptr), "No special rule");

    game::Item all_empty;
    // Three rules that show nothing: an empty text, a null and a hidden one. The item still counts
    // as having rules, so the text stays empty and the fallback is not used.
    all_empty.rules = {rule_with(""), nullptr};
    auto hidden = rule_with("hidden text");
    hidden->visible = false;
    all_empty.rules.push_back(hidden);
    EXPECT_EQ(ItemDescription::describe_rich(&all_empty, nullptr), "");

    // A level badge is a line, so the fallback gives way to it in the detail view only.
    game::Item levelled;
    // With no rules the fallback would be due, but level 2 yields a badge in the detail view. The
    // card view shows no badges, so there the fallback remains. In the markup, [lb] and [rb] stand
    // for literal square brackets.
    levelled.level = 2;
    EXPECT_EQ(ItemDescription::describe_rich_dark(&levelled, nullptr),
              "[color=#63E0F2][lb][/color] Level: [color=#FFD166]2[/color] [color=#63E0F2][rb][/color]");
    EXPECT_EQ(ItemDescription::card_text_rich_left(&levelled, nullptr), "No special rule");

    // A null item gives empty results from the text and keyword calls instead of the fallback.
    EXPECT_EQ(ItemDescription::describe_rich(nullptr, nullptr), "");
    EXPECT_TRUE(ItemDescription::keyword_ids_for_item(nullptr).empty());
    EXPECT_TRUE(ItemDescription::keyword_explanations_rich_dark(nullptr).empty());
}

TEST_F(ItemDescriptionTest, LinesComeInOrderAndSplitWithoutEmptyPieces) {
    game::BallItem ball;
    ball.bucket_score_enabled = false;
    ball.immune_to_peg_destroy = true;
    // Pieces are dropped when empty before trimming, not after. The gap between "one" and "two"
    // vanishes, while the line of three spaces is kept and trimmed, which leaves one blank line
    // before "three".
    auto rule = rule_with("one\n\ntwo \n   \nthree");
    rule->supplemental = "extra";
    rule->card_rich = "short";
    ball.rules = {nullptr, rule};
    // The order is title line, bucket note, rule text, supplement. The null rule in front is
    // passed over.
    EXPECT_EQ(ItemDescription::describe_rich_left(&ball, nullptr, Mode::DETAIL),
              "[color=#6A2FA0][b]T_sturdy[/b][/color]\nScores nothing in buckets\none\ntwo\n\nthree\nextra");
    // The card text replaces the rule's full text, but the supplement still follows, and this
    // variant wraps the whole in a center tag.
    EXPECT_EQ(
        ItemDescription::card_text_rich(&ball, nullptr),
        "[center][color=#6A2FA0][b]T_sturdy[/b][/color]\nScores nothing in buckets\nshort\nextra[/center]");
}

TEST_F(ItemDescriptionTest, DarkVariantRecoloursRuleTexts) {
    game::Item item;
    item.rules = {rule_with("gain [color=#1559A8]3[/color]")};
    item.rules[0]->rule_id = "r";
    // The cast holds because rule_with makes nothing but DescribedRule objects. Both the rule text
    // and its supplement are written in light colours here and must come out in the dark ones.
    static_cast<DescribedRule&>(*item.rules[0]).supplemental = "[color=#D97706]x2[/color]";
    EXPECT_EQ(ItemDescription::detail_text_rich_dark(&item, nullptr),
              "gain [color=#7DB7FF]3[/color]\n[color=#FFD166]x2[/color]");
}

// The manual text takes the place of "rule line", while the supplement and the level badge still
// follow. Its blank middle line is dropped, and the keyword markup becomes a bold, coloured span.
TEST_F(ItemDescriptionTest, ManualDescriptionReplacesRuleLinesButNotSupplementsOrBadges) {
    game::Item item;
    item.description_key = "item_description_test.manual";
    item.level = 3;
    auto rule = rule_with("rule line");
    rule->supplemental = "supplement";
    item.rules = {rule};
    EXPECT_EQ(
        ItemDescription::player_detail_lines_rich(&item, nullptr, Mode::DETAIL),
        (std::vector<std::string>{
            "first [color=#5A3B00][b]line[/b][/color]", "second", "supplement",
            "[color=#006B83][lb][/color] Level: [color=#D97706]3[/color] [color=#006B83][rb][/color]"}));

    // A manual text that trims to nothing falls back to the rule lines; a missing key shows itself.
    item.description_key = "item_description_test.blank";
    EXPECT_EQ(ItemDescription::manual_detail_lines_rich(&item, false), std::vector<std::string>{});
    // The level is still 3, but card mode leaves the badge out.
    EXPECT_EQ(ItemDescription::player_detail_lines_rich(&item, nullptr, Mode::CARD),
              (std::vector<std::string>{"rule line", "supplement"}));
    // A failed lookup yields the key itself, so a forgotten message shows up on screen as one line
    // instead of vanishing.
    item.description_key = "item_description_test.missing";
    EXPECT_EQ(ItemDescription::manual_detail_lines_rich(&item, false),
              std::vector<std::string>{"item_description_test.missing"});
}

TEST_F(ItemDescriptionTest, ImperishableChargesTitleInCardViewBadgeInDetailView) {
    game::Item definition;
    // The runtime values have not been applied yet, so the initial charges of 2 are what counts.
    // The card puts them in the title as "x2"; the detail view shows them as a badge at the end
    // instead, so they do not appear twice.
    definition.initial_imperishable_charges = 2;
    definition.rules = {rule_with("text")};
    EXPECT_EQ(ItemDescription::card_text_rich_left(&definition, nullptr),
              "[color=#6A2FA0][b]T_imperishable x2[/b][/color]\ntext");
    EXPECT_EQ(ItemDescription::detail_text_rich_dark(&definition, nullptr),
              "text\n[color=#63E0F2][lb][/color] Imperishable: [color=#FFD35A]2[/color] "
              "[color=#63E0F2][rb][/color]");
    EXPECT_EQ(ItemDescription::keyword_ids_for_item(&definition), std::vector<std::string>{"imperishable"});

    game::Item spent;
    spent.initial_imperishable_charges = 2;
    // Once the runtime values are applied, the current charges decide. They are 0 here, so title,
    // badge and keyword card all go, although the initial value is still 2.
    spent.initial_runtime_values_applied = true;
    spent.imperishable_charges = 0;
    spent.rules = {rule_with("text")};
    EXPECT_EQ(ItemDescription::card_text_rich_left(&spent, nullptr), "text");
    EXPECT_EQ(ItemDescription::detail_text_rich_dark(&spent, nullptr), "text");
    EXPECT_TRUE(ItemDescription::keyword_ids_for_item(&spent).empty());
}

TEST_F(ItemDescriptionTest, TitleLineFollowsPrimaryOrderButCardsNeedTheKeywordList) {
    game::PegItem peg;
    // Being unsellable gives the title "eternal" and the unique flag gives "unique"; neither is in
    // the keyword list.
    peg.sellable = false;
    peg.unique = true;
    peg.keyword_ids = {"once_seen"};
    peg.rules = {rule_with("text")};
    // The titles come from flags and list alike and are joined by a middle dot, written as its two
    // UTF-8 bytes.
    EXPECT_EQ(
        ItemDescription::keyword_title_line_rich(&peg, Mode::DETAIL, false),
        "[color=#9A3D00][b]T_eternal[/b][/color] \xC2\xB7 [color=#9A3D00][b]T_unique[/b][/color] \xC2\xB7 "
        "[color=#9A3D00][b]T_once_seen[/b][/color]");
    // Cards leave out what the flags alone imply, so just the listed id remains.
    EXPECT_EQ(ItemDescription::keyword_ids_for_item(&peg), std::vector<std::string>{"once_seen"});

    // A keyword without a text shows its key.
    eng::Translation::instance().add_message(TEST_LOCALE, "keyword.once_seen.title",
                                             "keyword.once_seen.title");
    // With the message set to its own key, the title is that key, still in the colour and bold of
    // the keyword.
    EXPECT_EQ(ItemDescription::keyword_explanations_rich_dark(&peg)[0].get("title_rich").as_string(),
              "[color=#FFB36B][b]keyword.once_seen.title[/b][/color]");
}

TEST_F(ItemDescriptionTest, KeywordCardIdsFromListRulesAndOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> keywords;
        std::vector<std::string> rule_classes;
        std::vector<std::string> expected;
    };
    // Known ids are sorted into a fixed order and unknown ones follow as first seen, so "copy"
    // moves ahead of "zeta", and "zeta" stays ahead of "alpha". Empty ids are dropped and repeated
    // ones appear once. "isolated" goes behind even the unknown "x", though it was listed first. A
    // rule class may add several keywords, and two classes may share one, which then gives a
    // single card.
    const std::vector<Case> cases = {
        {"line destroy is in two sets", {}, {"LineDestroyOnFirstHit"}, {"self_destroy", "eliminate"}},
        {"two self-destroy rules, one card",
         {},
         {"RandomDestroyOnPegHit", "SpikePegBehavior"},
         {"self_destroy"}},
        {"isolated is outside the order", {"isolated", "x", "remove"}, {}, {"remove", "x", "isolated"}},
        {"unknown ids keep their first-seen place",
         {"zeta", "copy", "", "alpha", "zeta"},
         {},
         {"copy", "zeta", "alpha"}},
        {"class names match exactly", {}, {"LineDestroyOnFirstHitX"}, {}},
    };
    for (const Case& c : cases) {
        game::Item item;
        item.keyword_ids = c.keywords;
        for (const std::string& name : c.rule_classes)
            item.rules.push_back(rule_with("", name));
        EXPECT_EQ(ItemDescription::keyword_ids_for_item(&item), c.expected) << c.name;
    }

    game::Item layered;
    auto scorer = rule_with("");
    scorer->has_hit_layers = true;
    auto hidden_destroyer = rule_with("", "AreaDestroyOnFirstHit");
    // A hidden rule adds no keyword, so neither "self_destroy" nor "eliminate" may appear,
    // whatever its class name would give.
    hidden_destroyer->visible = false;
    layered.rules = {hidden_destroyer, scorer};
    layered.keyword_ids = {"zeta", "teleport"};
    EXPECT_EQ(ItemDescription::keyword_ids_for_item(&layered),
              (std::vector<std::string>{"hit_score_layer", "teleport", "zeta"}));
    const std::vector<eng::Dictionary> cards = ItemDescription::keyword_explanations_rich_dark(&layered);
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(cards.size(), 2U);  // "zeta" has no row
    EXPECT_EQ(cards[0].get("id").as_string(), "hit_score_layer");
    EXPECT_EQ(cards[0].get("title_rich").as_string(), "[color=#7DB7FF][b]T_hit_score_layer[/b][/color]");
    EXPECT_EQ(cards[0].get("detail_rich").as_string(), "D_hit_score_layer");
    EXPECT_EQ(cards[1].get("title_rich").as_string(), "[color=#FFD466][b]T_teleport[/b][/color]");
}

TEST_F(ItemDescriptionTest, BadgeLineOrderAndRuleBadgesOnlyWithARun) {
    game::BallItem ball;
    ball.level = 2;
    ball.pending_regeneration_refires = 3;
    auto rule = rule_with("r");
    // Of these three badges one is left: the null is passed over, and a stack count of 0 is hidden
    // by default.
    rule->badges = {nullptr, RuleStateBadge::make(Key::STATUS, "Ready"),
                    RuleStateBadge::make(Key::STACKS, 0)};
    ball.rules = {rule};
    game::RunState run;
    const std::string level =
        "[color=#63E0F2][lb][/color] Level: [color=#FFD166]2[/color] [color=#63E0F2][rb][/color]";
    const std::string echo =
        "[color=#63E0F2][lb][/color] Echo: [color=#5AF0D8]3[/color] [color=#63E0F2][rb][/color]";
    const std::string status =
        "[color=#63E0F2][lb][/color] [color=#FFD166]Ready[/color] [color=#63E0F2][rb][/color]";
    EXPECT_EQ(ItemDescription::badge_line_rich(&ball, nullptr, true), level + " " + echo);
    // Level and echo are read from the ball and need no run. Rule badges are added behind them
    // once a run is given.
    EXPECT_EQ(ItemDescription::badge_line_rich(&ball, &run, true), level + " " + echo + " " + status);
    // Hiding the rule takes its badges away too, even with a run at hand.
    rule->visible = false;
    EXPECT_EQ(ItemDescription::badge_line_rich(&ball, &run, true), level + " " + echo);
}

TEST_F(ItemDescriptionTest, BadgeBodiesByStatKey) {
    auto& t = eng::Translation::instance();
    t.add_message(TEST_LOCALE, "item_description_test.label", "Custom");
    const std::string l = "[color=#006B83][lb][/color] ";
    const std::string r = " [color=#006B83][rb][/color]";
    struct Case {
        game::RuleStateBadgeRef badge;
        std::string expected;
    };
    // The override label is a translation key, not the text itself, so the badge shows "Custom" in
    // place of "Stacks".
    auto labelled = RuleStateBadge::make(Key::STACKS, 4);
    labelled->override_label = "item_description_test.label";
    // The stat key picks label, colour and number form: a bonus score gets a plus sign, a bonus
    // multiplier an "x". A custom colour replaces the key's own. Progress is shown even at 0 of 5,
    // but a stack count of 0 shows only with hide_when_zero turned off. A status text of " x0 "
    // counts as zero and gives no badge.
    const std::vector<Case> cases = {
        {RuleStateBadge::make(Key::PROGRESS, 0, 5),
         l + "Progress: [color=#D97706]0[/color]/[color=#D97706]5[/color]" + r},
        {RuleStateBadge::make(Key::BONUS_SCORE, 2.0), l + "Bonus: [color=#D97706]+2.0[/color]" + r},
        {RuleStateBadge::make(Key::BONUS_MULT, 1.5)->with_custom_color("#ff5b5b"),
         l + "Mult: [color=#ff5b5b]x1.5[/color]" + r},
        {RuleStateBadge::make(Key::IMPERISHABLE, 1), l + "Imperishable: [color=#ffd700]1[/color]" + r},
        {RuleStateBadge::make(Key::ECHO, 1), l + "Echo: [color=#33ffcc]1[/color]" + r},
        {RuleStateBadge::make(Key::HIT_SCORE, 7), l + "T_hit_score_layer: [color=#1559A8]7[/color]" + r},
        {RuleStateBadge::make(Key::STACKS, 0)->with_hide_when_zero(false),
         l + "Stacks: [color=#D97706]0[/color]" + r},
        {labelled, l + "Custom: [color=#D97706]4[/color]" + r},
        {RuleStateBadge::make(Key::STACKS, 0), ""},
        {RuleStateBadge::make(Key::STATUS, " x0 "), ""},
    };
    for (const Case& c : cases) {
        // The expected text doubles as the label of a failing case.
        EXPECT_EQ(BadgeText::render(*c.badge, false), c.expected) << c.expected;
    }
}

// Needs no fixture, since the zero check looks up no messages.
TEST(ItemDescriptionBadge, ZeroTest) {
    struct Case {
        eng::Variant value;
        bool zero;
    };
    // Texts are matched by form, not parsed as numbers. Outer spaces and one leading sign or "x"
    // are taken off, so "- 0" and "X0.0" are zero, while "+-0" keeps its second sign and "0.00" is
    // not an accepted form. A missing value and blank text count as zero; a false flag and an
    // empty array do not, so badges holding them are not taken for empty ones.
    const std::vector<Case> cases = {
        {eng::Variant(), true}, {0, true},      {0.0, true},           {"", true},
        {"   ", true},          {" +0 ", true}, {" x0 ", true},        {" 00 ", true},
        {"X0.0", true},         {"- 0", true},  {"0.00", false},       {"+-0", false},
        {"1", false},           {0.5, false},   {eng::Array(), false}, {false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BadgeText::is_zero_value(c.value), c.zero) << c.value.as_string();
    }
}

}  // namespace
