/*
 * Covers rules described as data: a dictionary becomes a RuleDefinition with conditions, a target
 * selector and a contribution or an executor. Some tests run a definition directly, others
 * register it through a DataDrivenRule and call the executor of the binding the registry returns.
 * Either way the action must be bound to an owner first, and the outcome is read from the
 * settlement's trace or from the run's rule value store. The rest deal with falling back: unknown
 * kinds, missing targets, a missing run state and missing texts.
 */
#include "game/items/rules/rule_definition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/score_lane.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/rules/action_role.h"
#include "game/items/rules/action_type.h"
#include "game/items/rules/data_driven_rule.h"
#include "game/items/rules/rule_factory.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/run_state.h"
#include "tests/support/log_capture.h"
#include "tests/support/rules_fixtures.h"

namespace {

using game::ActionRole;
using game::ActionTarget;
using game::Item;
using game::RuleCondition;
using game::RuleDefinition;

TEST(RuleCondition, ComparatorsAreApproximateWhereEqualityCounts) {
    struct Case {
        double value;
        const char* comparator;
        double threshold;
        bool holds;
    };
    // Values 0.0000001 apart count as equal. So 0.29999999 passes "gte" against 0.3 and 2.0000001
    // passes "lte" and "eq" against 2, while "neq" fails. "gt" and "lt" refuse equal values. A
    // comparator outside the known ones, "between", does not block: 5 against 0 holds.
    const std::vector<Case> cases = {
        {0.29999999, "gte", 0.3, true}, {0.3, "gt", 0.3, false},        {2.0, "lt", 2.0, false},
        {1.0, "lt", 2.0, true},         {2.0000001, "lte", 2.0, true},  {2.0000001, "eq", 2.0, true},
        {2.1, "eq", 2.0, false},        {2.0000001, "neq", 2.0, false}, {3.0, "gt", 2.0, true},
        {1.0, "gte", 2.0, false},       {5.0, "between", 0.0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RuleCondition::compare(c.value, c.comparator, c.threshold), c.holds)
            << c.value << " " << c.comparator << " " << c.threshold;
    }
}

// A peg hit with a gem peg as target 0 and a sports ball as target 1. Members are initialised in
// the order they are declared, so the items must stay above the action that takes them.
struct PegHitFixture {
    std::shared_ptr<game::PegItem> peg = test::rules_item<game::PegItem>("peg_1", {Item::Tag::GEM});
    std::shared_ptr<game::BallItem> ball = test::rules_item<game::BallItem>("ball_1", {Item::Tag::SPORTS});
    test::RulesActionFixture action{game::ActionType::PEG_HIT,
                                    {ActionTarget::from_item(ActionRole::TARGET_PEG, peg),
                                     ActionTarget::from_item(ActionRole::SOURCE_BALL, ball)}};
    std::shared_ptr<game::DataDrivenRule> rule = std::make_shared<game::DataDrivenRule>();
    game::RunState run;

    PegHitFixture() {
        // The peg becomes the owner, since bind() takes the index of the target. A test that wants
        // the ball as owner binds again with 1.
        action.bind(0, rule, 0);
        action.ctx.run_state = &run;
    }

    // Parses the condition anew for each call and evaluates it against the shared action, so
    // changes a test makes to the run or the items are seen by the next call.
    bool holds(const eng::Dictionary& data) {
        return RuleCondition::from_dictionary(data)->evaluate(action.ctx);
    }
};

TEST(RuleCondition, TagAndValueConditionsReadTheirTargets) {
    PegHitFixture f;
    // No target role is given, so the current target is meant, here the gem peg.
    EXPECT_TRUE(f.holds({{"kind", "target_has_tag"}, {"tag", "gem"}}));
    // A tag may be given as a number as well as by its text; 1 matches the ball's SPORTS tag.
    EXPECT_TRUE(f.holds({{"kind", "target_has_tag"}, {"tag", 1}, {"target_role", "source_ball"}}));
    // No bucket takes part in this action. A role that nobody fills makes the condition false
    // rather than falling back to the peg.
    EXPECT_FALSE(f.holds({{"kind", "target_has_tag"}, {"tag", "gem"}, {"target_role", "landed_bucket"}}));
    EXPECT_FALSE(f.holds({{"kind", "owner_has_tag"}, {"tag", "money"}}));
    EXPECT_FALSE(f.holds({{"kind", "owner_has_tag"}}));  // no tag never matches
    // An unknown kind holds, so a condition the code does not know never blocks its rule.
    EXPECT_TRUE(f.holds({{"kind", "something_new"}}));

    // A rule value resolved from base 0 for the target item.
    f.run.ensure_rule_value_store().add_modifier("charge", f.peg.get(), nullptr, "charge", "flat_add",
                                                 0.29999999);
    // 0 + 0.29999999 still passes "gte" 0.3, because the comparison is approximate.
    EXPECT_TRUE(f.holds(
        {{"kind", "value_compare"}, {"value_key", "charge"}, {"comparator", "gte"}, {"threshold", 0.3}}));
    // The modifier belongs to the peg alone. For the ball the value stays at its base 0, which is
    // below 0.3.
    EXPECT_FALSE(f.holds({{"kind", "value_compare"},
                          {"value_key", "charge"},
                          {"target_role", "source_ball"},
                          {"comparator", "gte"},
                          {"threshold", 0.3}}));
    // A stat of the target item.
    f.ball->multiplier_value = 3.0;
    // With stat_id in place of value_key the number comes from the item's stat and not from the
    // rule value store.
    EXPECT_TRUE(f.holds({{"kind", "value_compare"},
                         {"stat_id", "multiplier"},
                         {"target_role", "source_ball"},
                         {"comparator", "eq"},
                         {"threshold", 3.0}}));
}

TEST(RuleDefinition, OncePerActionWithoutKeyLetsOnlyTheFirstDefinitionMetContribute) {
    auto peg_a = test::rules_item<game::PegItem>("peg_a");
    auto peg_b = test::rules_item<game::PegItem>("peg_b");
    test::RulesActionFixture action{game::ActionType::PEG_HIT,
                                    {ActionTarget::from_item(ActionRole::TARGET_PEG, peg_a),
                                     ActionTarget::from_item(ActionRole::TARGET_PEG, peg_b)}};
    game::RuleFactory factory;
    // Both pegs get a rule from this same data, each with a definition object of its own. The
    // limit must therefore be kept by the action, as a flag inside a definition would let both
    // contribute.
    eng::Dictionary data = {
        {"action_type", "peg_hit"},
        {"phase", "modify"},
        {"role", "target_peg"},
        {"conditions", eng::Array{eng::Dictionary{{"kind", "once_per_action"}}}},
        {"contribution",
         eng::Dictionary{{"kind", "score_modifier"}, {"lane", "hit_base_score_add"}, {"value", 4.0}}}};
    game::RuleRegistry registry;
    // Keeps the rules alive past the loop, while their bindings are run.
    std::vector<std::shared_ptr<game::DataDrivenRule>> rules;
    for (const auto& peg : {peg_a, peg_b}) {
        auto rule = std::make_shared<game::DataDrivenRule>();
        rule->definitions.push_back(RuleDefinition::from_dictionary(data, factory));
        rule->setup_rules(registry, peg.get(), 0);
        rules.push_back(rule);
    }
    // The bindings come back in the order the rules were set up, peg_a first, which is also the
    // order of the action's targets. That is why one index serves for both in the loop below.
    auto bindings = registry.bindings_for("peg_hit", "modify", "target_peg");
    ASSERT_EQ(bindings->size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        action.bind(i, (*bindings)[i]->owner_rule, (*bindings)[i]->owner_rule_index);
        (*bindings)[i]->executor(action.ctx);
    }
    const auto& entries = action.frame->settlement->trace->entries;
    // The second binding did run, but its condition failed: one entry of 4, not two that make 8.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->source_item, peg_a);
    EXPECT_DOUBLE_EQ(entries[0]->value, 4.0);
}

TEST(RuleDefinition, ContributionsTargetTheSelectedItemAndCarryTheirKeys) {
    PegHitFixture f;
    game::RuleFactory factory;
    auto definition = RuleDefinition::from_dictionary(
        {{"action_type", "peg_hit"},
         {"phase", "modify"},
         {"once_key", "gem_once"},
         {"trace_key", "dsl.trace"},
         {"selector", eng::Dictionary{{"selector", "current_target"}, {"item_type", "peg"}}},
         {"contribution", eng::Dictionary{{"kind", "score_modifier"},
                                          {"lane", "hit_extra_multiplier"},
                                          {"value", 1.5},
                                          {"value_key", "gain"},
                                          {"priority", 3}}}},
        factory);
    // Stored for the peg, so it counts only if the value is resolved for the selected target and
    // not for the owner: 1.5 + 0.5 = 2.
    f.run.ensure_rule_value_store().add_modifier("gain", f.peg.get(), nullptr, "gain", "flat_add", 0.5);
    // Owner and target must differ here, or the source and target checks could not tell them
    // apart.
    f.action.bind(1, f.rule, 0);  // owner: the ball
    definition->run(f.action.ctx, *f.rule);
    const auto& entries = f.action.frame->settlement->trace->entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->target_item, f.peg);
    EXPECT_EQ(entries[0]->source_item, f.ball);
    EXPECT_DOUBLE_EQ(entries[0]->value, 2.0);
    // The once_key travels with the entry as its consume key, so the limit is known to whoever
    // settles the entries.
    EXPECT_EQ(entries[0]->consume_key, "gem_once");
    EXPECT_EQ(entries[0]->priority, 3);
    EXPECT_EQ(entries[0]->trace_note, "item_rule");  // no description: the binding id
    // The trace_key adds a line to the frame's own trace, which is separate from the settlement's
    // entries.
    ASSERT_EQ(f.action.frame->trace.size(), 1u);
    EXPECT_EQ(f.action.frame->trace[0].get("key").as_string(), "dsl.trace");
}

TEST(RuleDefinition, RuleValueModifierWithAMissingTargetRuleAppliesToEveryRule) {
    PegHitFixture f;
    game::RuleFactory factory;
    auto definition = RuleDefinition::from_dictionary(
        {{"rule_id", "boost"},
         {"action_type", "peg_hit"},
         {"phase", "after"},
         {"contribution", eng::Dictionary{{"kind", "rule_value_modifier"},
                                          {"value_key", "power"},
                                          {"value", 2.0},
                                          {"operation", "multiply"},
                                          {"target_role", "source_ball"},
                                          {"target_rule_id", "not_on_the_ball"}}}},
        factory);
    // Runs with the peg as owner, so the modifier has the peg as its source and the ball as its
    // target.
    definition->run(f.action.ctx, *f.rule);
    // The definition's rule_id serves as the key of the stored modifier.
    auto stored = f.run.ensure_rule_value_store().get_modifier("boost");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->target_item_id, "ball_1");
    // The ball has no rule of the id asked for, so the restriction is dropped and left empty. The
    // modifier then works for the whole item: a base of 1 with no rule named resolves to 2.
    EXPECT_EQ(stored->target_rule_id, "");
    EXPECT_EQ(stored->source_item_id, "peg_1");
    EXPECT_DOUBLE_EQ(f.run.ensure_rule_value_store().resolve_real(1.0, f.ball.get(), nullptr, "power"), 2.0);

    // Without a run state nothing is stored and nothing fails.
    f.action.ctx.run_state = nullptr;
    // The modifier from the first run is removed beforehand. Otherwise it would still be found,
    // and the check could not show that the second run stored nothing.
    f.run.ensure_rule_value_store().remove_modifier("boost");
    definition->run(f.action.ctx, *f.rule);
    EXPECT_EQ(f.run.ensure_rule_value_store().get_modifier("boost"), nullptr);
}

TEST(RuleDefinition, ExecutorReplacesConditionsAndContribution) {
    game::RuleFactory factory;
    // The name given here is what executor_script looks up, so it must be registered before the
    // definition is parsed below.
    factory.register_executor("counting", [] { return std::make_shared<test::RulesCountingExecutor>(); });
    eng::Dictionary data = {
        {"rule_id", "scripted"},
        {"action_type", "peg_hit"},
        {"phase", "modify"},
        {"priority", -4},
        {"executor_script", "counting"},
        {"conditions", eng::Array{eng::Dictionary{{"kind", "owner_has_tag"}, {"tag", "bomb"}}}}};
    auto rule = std::make_shared<game::DataDrivenRule>();
    rule->definitions.push_back(RuleDefinition::from_dictionary(data, factory));
    auto peg = test::rules_item<game::PegItem>("peg_1");
    game::RuleRegistry registry;
    // The index 2 must come out again as the binding's owner_rule_index, and bind() below takes
    // the same number so that context and binding agree.
    rule->setup_rules(registry, peg.get(), 2);
    auto bindings = registry.bindings_for("peg_hit", "modify");
    ASSERT_EQ(bindings->size(), 1u);
    EXPECT_EQ((*bindings)[0]->rule_id, "scripted");
    EXPECT_EQ((*bindings)[0]->priority, -4);
    EXPECT_EQ((*bindings)[0]->owner_rule_index, 2);
    test::RulesActionFixture action{game::ActionType::PEG_HIT,
                                    {ActionTarget::from_item(ActionRole::TARGET_PEG, peg)}};
    action.bind(0, rule, 2);
    // The counter is static and shared by all executors of this class, so it is set to zero before
    // counting.
    test::RulesCountingExecutor::runs = 0;
    (*bindings)[0]->executor(action.ctx);
    // The peg carries no bomb tag, so had the condition been asked, the count would be 0.
    EXPECT_EQ(test::RulesCountingExecutor::runs, 1);  // the failing condition is not looked at

    // An unknown executor kind is reported and the definition falls back to its contribution.
    test::ScopedLogCapture log;
    // Changes the data only for definitions parsed from now on. The capture is opened first, so it
    // catches the report whether it comes on parsing or on setup.
    data.set("executor_script", "nonexistent");
    auto fallback_rule = std::make_shared<game::DataDrivenRule>();
    fallback_rule->definitions.push_back(RuleDefinition::from_dictionary(data, factory));
    game::RuleRegistry other;
    fallback_rule->setup_rules(other, peg.get(), 0);
    EXPECT_TRUE(log.contains("RuleDefinition scripted executor_script must extend RuleExecutor"));
    // A bad executor name does not remove the definition: its binding is registered all the same.
    EXPECT_EQ(other.bindings_for("peg_hit", "modify")->size(), 1u);
}

TEST(RuleDefinition, DefinitionsWithoutTypeOrPhaseAreSkippedAndTextFallsBack) {
    test::RulesScopedTexts texts;
    game::RuleFactory factory;
    auto rule = std::make_shared<game::DataDrivenRule>();
    rule->definitions.push_back(RuleDefinition::from_dictionary({{"phase", "modify"}}, factory));
    rule->definitions.push_back(nullptr);
    rule->definitions.push_back(RuleDefinition::from_dictionary(
        {{"action_type", "peg_hit"},
         {"phase", "modify"},
         {"contribution",
          eng::Dictionary{{"kind", "score_modifier"}, {"lane", "hit_base_score_add"}, {"value", 3}}}},
        factory));
    rule->definitions.push_back(RuleDefinition::from_dictionary(
        {{"action_type", "peg_hit"},
         {"phase", "after"},
         {"description_spec", eng::Dictionary{{"key", "dsl.line"}, {"fallback_text", "Fallback line"}}}},
        factory));
    // Four definitions go in and two bindings come out: the one without an action type and the
    // null pointer are passed over.
    EXPECT_EQ(rule->get_rule_bindings(nullptr, -1).size(), 2u);

    // The lane's name and number are taken from ScoreLane, so the expected text follows its
    // wording and the test checks only how the parts are joined.
    const std::string lane_name = game::ScoreLane::breakdown_name("hit_base_score_add");
    const std::string value_text = game::ScoreLane::value_text("hit_base_score_add", 3.0);
    // Each usable definition gives a line, joined by line breaks. Without a template, lane and
    // value are parted by a blank, and the second line uses its fallback text.
    EXPECT_EQ(rule->render_description(nullptr), lane_name + " " + value_text + "\nFallback line");
    texts.add("rule.dsl.score_lane", "%s → %s");
    texts.add("dsl.line", "Translated line");
    // Once texts exist for the keys they win over both the built-in form and the fallback text,
    // without the rule being rebuilt.
    EXPECT_EQ(rule->render_description(nullptr), lane_name + " → " + value_text + "\nTranslated line");
}

TEST(TargetSelector, SelectorsScanParticipantsWithTheirFilters) {
    auto peg = test::rules_item<game::PegItem>("peg_1");
    auto gem_peg = test::rules_item<game::PegItem>("peg_2", {Item::Tag::GEM});
    auto ball = test::rules_item<game::BallItem>("ball_1");
    // The order matters, because a selector returns the first participant that fits. The plain peg
    // comes before the gem peg and also appears a second time as the target.
    test::RulesActionFixture action{game::ActionType::PEG_HIT,
                                    {ActionTarget::from_item(ActionRole::SOURCE_BALL, ball),
                                     ActionTarget::from_item(ActionRole::BOARD_PEG, peg),
                                     ActionTarget::from_item(ActionRole::BOARD_PEG, gem_peg),
                                     ActionTarget::from_item(ActionRole::TARGET_PEG, peg)}};
    // Makes the ball the owner, so "self" and "current_target" lead to different items.
    action.bind(0, std::make_shared<game::DataDrivenRule>());
    auto pick = [&](const eng::Dictionary& data) -> game::ItemRef {
        return game::TargetSelector::from_dictionary(data)->select_item(&action.ctx);
    };
    EXPECT_EQ(pick({{"selector", "self"}}), ball);
    EXPECT_EQ(pick({{"selector", "current_target"}}), peg);
    // The plain peg is first in this role, but the tag filter passes over it.
    EXPECT_EQ(pick({{"selector", "board_peg"}, {"tag", "gem"}}), gem_peg);
    // The item type filter skips the ball, which leaves the plain peg as the first match.
    EXPECT_EQ(pick({{"selector", "all"}, {"item_type", "peg"}}), peg);
    EXPECT_EQ(pick({{"selector", "landed_bucket"}}), nullptr);
    EXPECT_EQ(pick({{"selector", "equipped_relic"}}), nullptr);
    // An unknown selector falls back to the owner, unlike a known one that finds nobody, which
    // gives null.
    EXPECT_EQ(pick({{"selector", "unheard_of"}}), ball);
    // Without a context there is no owner to return, so even "self" gives null.
    EXPECT_EQ(game::TargetSelector::make("self")->select_item({}), nullptr);
}

}  // namespace
