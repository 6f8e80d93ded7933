#include "game/items/item_rule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/itemtext/item_text.h"
#include "game/items/rule_value_store.h"
#include "game/items/rules/rule_definition.h"
#include "game/items/rules/rule_text_context.h"
#include "game/run/run_state.h"
#include "tests/support/rules_fixtures.h"

namespace {

using game::ItemRule;

TEST(ItemRuleFormat, NumbersAndPercents) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{3.0, "3"}, {2.5, "2.5"}, {1.25, "1.25"}, {-2.0, "-2"}, {1.999999, "2"},
                                           {1.26, "1.26"}, {0.333333, "0.33"}}) {
        EXPECT_EQ(ItemRule::_format_number(c.value), c.text) << c.value;
    }
    EXPECT_EQ(ItemRule::_format_percent(0.25), 25);
    EXPECT_EQ(ItemRule::_format_percent(0.125), 13);
    EXPECT_EQ(ItemRule::_format_percent(-0.125), -13);
}

TEST(ItemRuleText, TextKeyFallsBackToTheMissingTemplateThenTheKey) {
    test::RulesScopedTexts texts;
    auto rule = std::make_shared<test::RulesTextRule>();
    rule->text_key = "rule.gain";
    EXPECT_EQ(rule->render_description(nullptr), "rule.gain");
    texts.add("rule.missing_detail", "<kw>missing</kw> %s");
    EXPECT_EQ(rule->render_description(nullptr), "missing rule.gain");
    // The base rich text renders the plain description, whose markup is already gone; kinds that
    // want colour override it with _format_rich_detail.
    EXPECT_EQ(rule->render_rich_description(nullptr), "missing rule.gain");

    texts.add("rule.gain", "Gain <score>%s</score> score , %d times .");
    rule->args = eng::Array{eng::Variant("2.5"), eng::Variant(3)};
    EXPECT_EQ(rule->render_description(nullptr), "Gain 2.5 score, 3 times.");
    EXPECT_EQ(test::RulesTextRule::_format_rich_detail("rule.gain", rule->args),
              "Gain [color=#1559A8][b]2.5[/b][/color] score, 3 times.");
    // A template that looks like a printf format is filled, never formatted.
    texts.add("rule.gain", "%n%s%x %s");
    rule->args = eng::Array{eng::Variant("a")};
    EXPECT_EQ(rule->render_description(nullptr), "%na%x %s");

    texts.add("rule.tag.gem", "Gem");
    EXPECT_EQ(test::RulesTextRule::_tag_display_name(game::Item::Tag::GEM), "Gem");
}

TEST(ItemRuleText, NoteWinsInPlainTextDefinitionsWinInRichText) {
    test::RulesScopedTexts texts;
    auto rule = std::make_shared<test::RulesTextRule>();
    auto definition = std::make_shared<game::RuleDefinition>();
    definition->action_type = "peg_hit";
    definition->phase = "modify";
    definition->contribution = std::make_shared<game::RuleContributionDefinition>();
    definition->contribution->kind = "score_modifier";
    definition->contribution->lane = "hit_base_score_add";
    definition->contribution->value = 2.0;
    rule->definitions.push_back(definition);

    const std::string plain = rule->render_description(nullptr);
    EXPECT_FALSE(plain.empty());
    rule->note = "A fixed note.";
    EXPECT_EQ(rule->render_description(nullptr), "A fixed note.");
    EXPECT_EQ(rule->render_rich_description(nullptr), game::ItemText::format_rule_rich(plain));
}

TEST(ItemRuleValues, HitScoreLayersFollowTheRunsModifiers) {
    game::RunState run;
    auto item = test::rules_item("ball_1");
    auto rule = std::make_shared<test::RulesTextRule>();
    auto context = game::RuleTextContext::make(item.get(), rule, 0, &run);

    EXPECT_DOUBLE_EQ(rule->_hit_score_ball_score_factor(context.get(), 2.0), 0.2);
    EXPECT_DOUBLE_EQ(rule->_hit_score_layers(context.get(), 0.5), 1.0);
    EXPECT_DOUBLE_EQ(rule->_hit_score_ball_score_factor(context.get(), 0.5), 0.1);

    run.ensure_rule_value_store().add_modifier("double_x", nullptr, nullptr, "x_effect", "multiply", 2.0);
    EXPECT_DOUBLE_EQ(rule->_hit_score_layers(context.get(), 2.0), 4.0);
    // Without any context the base comes back unchanged.
    EXPECT_EQ(rule->resolve_rule_value({}, "x_effect", eng::Variant(2.0)).as_float(), 2.0);
    EXPECT_DOUBLE_EQ(rule->_hit_score_layers({}, 2.0), 2.0);
}

TEST(ItemRuleText, TextContextStateIsTheItemsOwnSlot) {
    auto item = test::rules_item("peg_1");
    item->ensure_state_slot(1).set("count", 4);
    auto rule = std::make_shared<test::RulesTextRule>();
    auto inside = game::RuleTextContext::make(item.get(), rule, 1, nullptr, game::RuleTextContext::Mode::CARD);
    EXPECT_TRUE(inside->is_card_view());
    EXPECT_EQ(inside->get_state("count").as_int(), 4);
    inside->state().set("seen", true);
    EXPECT_TRUE(item->rule_state[1].get("seen").as_bool());

    auto outside = game::RuleTextContext::make(item.get(), rule, 5, nullptr);
    outside->state().set("seen", true);
    EXPECT_EQ(item->rule_state.size(), 2u);
    EXPECT_EQ(outside->get_state("missing", 9).as_int(), 9);
    EXPECT_EQ(outside->stat_registry(), nullptr);
}

}  // namespace
