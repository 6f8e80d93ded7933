/*
 * Follows rule content from its parsed form to finished rule objects and watches what is reported
 * on the way. A class is registered with the factory first; then an entry's "class" picks it and
 * the other fields set its tunables or definitions. Faults are logged with the source path and the
 * exact field, and as much of the entry as can be used is kept. Each log capture is opened before
 * the content is read, since it is the reports of that step that are checked.
 */
#include "game/items/rules/rule_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/items/rules/data_driven_rule.h"
#include "game/items/rules/rule_definition.h"
#include "tests/support/log_capture.h"
#include "tests/support/rules_fixtures.h"

namespace {

using game::RuleFactory;

TEST(RuleFactory, ContentSetsTypedTunablesAndClonesKeepThem) {
    RuleFactory factory;
    EXPECT_TRUE(factory.register_rule_class<test::RulesTunedRule>());
    EXPECT_FALSE(factory.register_rule_class<test::RulesTunedRule>());  // twice is refused
    test::ScopedLogCapture log;
    eng::Dictionary entry = {{"class", "RulesTunedRule"},
                             {"rule_id", "tuned"},
                             {"threshold", 2},  // an integer into a real
                             {"count", 4.0},    // a whole real into an integer
                             {"enabled", false},
                             {"label", "bold"},
                             {"weights", eng::Array{1, 2.5}}};
    // The factory returns the base type, so the cast is needed to reach the typed fields and also
    // proves that the right class was made.
    auto rule = std::dynamic_pointer_cast<test::RulesTunedRule>(
        factory.make_rule_from_content(entry, "items/balls/lucky/lucky.json", "rules[0]"));
    ASSERT_NE(rule, nullptr);
    // The two number conversions in the entry are accepted in silence: 2 becomes 2.0 and 4.0
    // becomes 4, since nothing is lost.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(rule->get_rule_id(), "tuned");
    EXPECT_DOUBLE_EQ(rule->threshold, 2.0);
    EXPECT_EQ(rule->count, 4);
    EXPECT_FALSE(rule->enabled);
    EXPECT_EQ(rule->weights, (std::vector<double>{1.0, 2.5}));

    // The copy is used through the base interface, by name, which shows that it kept its class and
    // its list of tunables along with the values.
    auto copy = rule->clone();
    EXPECT_TRUE(copy->is_rule_class("RulesTunedRule"));
    EXPECT_EQ(copy->get_tunable("label").as_string(), "bold");
    EXPECT_EQ(copy->get_tunable("count").as_int(), 4);
    // The tunables shared by all rules come first, followed by those of the class itself, so the
    // order is part of what is checked.
    EXPECT_EQ(copy->tunable_names(), (std::vector<std::string>{"rule_id", "note", "text_key", "threshold",
                                                               "count", "enabled", "label", "weights"}));
    // The copy has its own fields.
    copy->set_tunable("label", eng::Variant("other"));
    EXPECT_EQ(rule->label, "bold");
}

TEST(RuleFactory, UnknownClassesAndTunablesAreReportedWithFileAndField) {
    RuleFactory factory;
    factory.register_rule_class<test::RulesTunedRule>();
    test::ScopedLogCapture log;
    // Each entry is wrong in its own way: an unknown class, a known class with three bad fields, a
    // value that is no object, and an entry without a class. The misspelt "thresold" is intended.
    eng::Array list = {
        eng::Dictionary{{"class", "NoSuchRule"}},
        eng::Dictionary{{"class", "RulesTunedRule"}, {"thresold", 3}, {"count", 1.5}, {"label", 7}},
        eng::Variant("not an object"), eng::Dictionary{{"threshold", 1}}};
    auto rules = factory.make_rules_from_content(list, "items/pegs/odd/odd.json", "rules");
    // Bad fields do not cost the second entry its rule, while the other three entries yield none.
    // A null placeholder would make the size 4.
    ASSERT_EQ(rules.size(), 1u);  // the item keeps the one rule that could be made
    auto tuned = std::dynamic_pointer_cast<test::RulesTunedRule>(rules[0]);
    // 1.5 is refused because it would lose its fraction, whereas a whole real such as 4.0 is taken
    // for an integer.
    EXPECT_EQ(tuned->count, 2);  // a wrong type keeps the default
    EXPECT_EQ(tuned->label, "plain");
    EXPECT_TRUE(log.contains("items/pegs/odd/odd.json: rules[0].class: unknown rule class \"NoSuchRule\""));
    EXPECT_TRUE(
        log.contains("items/pegs/odd/odd.json: rules[1].thresold: unknown tunable of RulesTunedRule"));
    EXPECT_TRUE(log.contains("items/pegs/odd/odd.json: rules[1].count: wrong value type"));
    EXPECT_TRUE(log.contains("items/pegs/odd/odd.json: rules[1].label: wrong value type"));
    EXPECT_TRUE(log.contains("items/pegs/odd/odd.json: rules[2]: a rule entry must be an object"));
    // The index in a report is the place in the authored list, not among the rules made: this is
    // rules[3] although a single rule came out.
    EXPECT_TRUE(log.contains("items/pegs/odd/odd.json: rules[3].class: missing rule class"));
}

TEST(RuleFactory, DataDrivenRulesReadTheirDefinitions) {
    RuleFactory factory;
    // Registers the framework's own class, under the name "ItemRule", which the entry below asks
    // for.
    game::register_rule_framework_rules(factory);
    test::ScopedLogCapture log;
    // Of the two definitions, the one with the unknown executor is reported but kept, and the
    // number 5 is reported and dropped, which leaves one.
    eng::Dictionary entry = {{"class", "ItemRule"},
                             {"rule_id", "data_rule"},
                             {"definitions", eng::Array{eng::Dictionary{{"action_type", "peg_hit"},
                                                                        {"phase", "modify"},
                                                                        {"executor_script", "ghost"}},
                                                        eng::Variant(5)}}};
    auto rule = factory.make_rule_from_content(entry, "f.json", "rules[0]");
    ASSERT_NE(rule, nullptr);
    ASSERT_EQ(rule->definitions.size(), 1u);
    EXPECT_TRUE(log.contains("f.json: rules[0].definitions[0].executor_script: unknown executor \"ghost\""));
    EXPECT_TRUE(log.contains("f.json: rules[0].definitions[1]: a definition must be an object"));
    // The clone shares the authored definitions.
    EXPECT_EQ(rule->clone()->definitions[0], rule->definitions[0]);
    // Registering the framework's rules adds this one class name and no other.
    EXPECT_EQ(factory.rule_classes(), (std::vector<std::string>{"ItemRule"}));
}

TEST(RuleFactory, DefinitionsNamingNoActionTypePhaseOrRoleAreDroppedAndReportedWithFileAndField) {
    RuleFactory factory;
    game::register_rule_framework_rules(factory);
    struct Case {
        eng::Dictionary definition;
        const char* line;
    };
    const eng::Dictionary condition_role{{"kind", "target_has_tag"}, {"target_role", "source_bal"}};
    // Each case holds one unreadable name and the report it must cause. A role written as the
    // number 3 is reported as "3". In the last two the bad role sits inside a condition or the
    // contribution, and the path names that inner field, yet the whole definition is dropped.
    // Keeping it without the role could make it act on a different target than the content asked
    // for.
    const std::vector<Case> cases = {
        {{{"action_type", "peg_hti"}, {"phase", "modify"}},
         "items/pegs/odd/odd.json: rules[1].definitions[0].action_type: unknown action type \"peg_hti\""},
        {{{"action_type", "peg_hit"}, {"phase", "modfy"}},
         "items/pegs/odd/odd.json: rules[1].definitions[0].phase: unknown phase \"modfy\""},
        {{{"action_type", "peg_hit"}, {"phase", "modify"}, {"role", "board_pegs"}},
         "items/pegs/odd/odd.json: rules[1].definitions[0].role: unknown role \"board_pegs\""},
        {{{"action_type", "peg_hit"}, {"phase", "modify"}, {"role", 3}},
         "items/pegs/odd/odd.json: rules[1].definitions[0].role: unknown role \"3\""},
        {{{"action_type", "peg_hit"}, {"phase", "modify"}, {"conditions", eng::Array{condition_role}}},
         "items/pegs/odd/odd.json: rules[1].definitions[0].conditions[0].target_role: unknown role "
         "\"source_bal\""},
        {{{"action_type", "peg_hit"},
          {"phase", "modify"},
          {"contribution", eng::Dictionary{{"kind", "trace"}, {"target_role", "landed"}}}},
         "items/pegs/odd/odd.json: rules[1].definitions[0].contribution.target_role: unknown role "
         "\"landed\""},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that a line logged by an earlier case cannot satisfy
        // this one.
        test::ScopedLogCapture log;
        // The bad definition comes first and a good one second, which shows that reading goes on
        // after a fault.
        eng::Dictionary entry = {
            {"class", "ItemRule"},
            {"definitions", eng::Array{c.definition, eng::Dictionary{{"action_type", "bucket_land"},
                                                                     {"phase", "after"},
                                                                     {"role", "landed_bucket"}}}}};
        auto rule = factory.make_rule_from_content(entry, "items/pegs/odd/odd.json", "rules[1]");
        ASSERT_NE(rule, nullptr) << c.line;
        EXPECT_TRUE(log.contains(c.line)) << c.line;
        ASSERT_EQ(rule->definitions.size(), 1u) << "only the readable definition stays: " << c.line;
        // The survivor has moved up to index 0. Its type, phase and role show that it is the good
        // definition and not the faulty one with its bad field emptied.
        EXPECT_EQ(rule->definitions[0]->action_type, game::ActionType::BUCKET_LAND);
        EXPECT_EQ(rule->definitions[0]->phase, game::ActionPhase::AFTER);
        EXPECT_EQ(rule->definitions[0]->role, game::ActionRole::LANDED_BUCKET);
    }
}

}  // namespace
