/*
 * Checks the store of modifiers that change a rule's numbers. A modifier is filed under its own
 * key and names the value it changes, with optional targets, source, duration and priority.
 * Resolving starts from a base value, picks the modifiers whose value key and targets fit, and
 * combines them by operation. The other tests cover how entries are replaced, where their ids come
 * from, and how they are cleared by duration or source. Stored order matters throughout, since it
 * settles ties between overrides.
 */
#include "game/items/rule_value_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "tests/support/item_builders.h"
#include "tests/support/log_capture.h"

namespace {

using game::RuleValueModifier;
using game::RuleValueStore;

// One modifier in short form; its place in a list is also its place in the store.
struct Mod {
    const char* operation;
    double value;
    int64_t priority = 0;
};

// Builds a store whose modifiers name no target or source, so they apply whichever item and rule
// are asked for. The generated keys m0, m1 and so on differ, because a repeated key would replace
// the earlier entry instead of adding one.
RuleValueStore store_of(const std::vector<Mod>& mods, const std::string& value_key = "v") {
    RuleValueStore store;
    int n = 0;
    for (const Mod& mod : mods) {
        store.add_modifier("m" + std::to_string(n++), nullptr, nullptr, value_key, mod.operation, mod.value,
                           "run", nullptr, nullptr, mod.priority);
    }
    return store;
}

TEST(RuleValueStoreResolve, CombinesModifiersByOperation) {
    struct Case {
        const char* name;
        eng::Variant base;
        std::vector<Mod> mods;
        eng::Variant expected;
    };
    // Adds are summed before the multipliers, wherever they were stored: (10 + 2 + 3) * 2 * 0.5 =
    // 15, where going in stored order would give 13.5. An override gives the final value, so the
    // multiply by 2 does not turn 7 into 14. Integer results are rounded with halves going away
    // from zero: 3.5 becomes 4, 1.5 becomes 2 and -1.5 becomes -2.
    const std::vector<Case> cases = {
        {"no modifiers", 10.0, {}, 10.0},
        {"adds then multiplies",
         10.0,
         {{"flat_add", 2}, {"multiply", 2}, {"flat_add", 3}, {"multiply", 0.5}},
         15.0},
        {"override wins", 10.0, {{"flat_add", 2}, {"override", 7}, {"multiply", 2}}, 7.0},
        {"higher priority first", 0.0, {{"override", 5, 5}, {"override", 1, 1}}, 5.0},
        {"higher priority last", 0.0, {{"override", 1, 1}, {"override", 5, 5}}, 5.0},
        {"equal priority: stored later", 0.0, {{"override", 1}, {"override", 2}}, 2.0},
        {"unknown operation ignored", 3.0, {{"cap_max", 1}}, 3.0},
        {"integer rounds half up", 3, {{"flat_add", 0.5}}, 4},
        {"integer rounds half away", 3, {{"multiply", 0.5}}, 2},
        {"negative integer rounds away", -3, {{"multiply", 0.5}}, -2},
        {"text unchanged", "x", {{"flat_add", 1}}, "x"},
        {"flag unchanged", true, {{"flat_add", 1}}, true},
        {"null unchanged", eng::Variant(), {{"flat_add", 1}}, eng::Variant()},
    };
    for (const Case& c : cases) {
        const RuleValueStore store = store_of(c.mods);
        const eng::Variant result = store.resolve(c.base, nullptr, nullptr, "v");
        EXPECT_EQ(result, c.expected) << c.name;
        // The type is checked apart from the value: an integer base has to come back as an
        // integer, even when a fractional modifier was applied.
        EXPECT_EQ(result.type(), c.expected.type()) << c.name;
    }
}

TEST(RuleValueStoreResolve, ListsResolveEachNumberUnderItsIndexKey) {
    RuleValueStore store;
    store.add_modifier("a", nullptr, nullptr, "k.0", "flat_add", 1);
    store.add_modifier("b", nullptr, nullptr, "k.2", "multiply", 3);
    // Index 1 is text in the first list and a number in the packed one, so this override is passed
    // over in one and applies in the other.
    store.add_modifier("c", nullptr, nullptr, "k.1", "override", 9);
    store.add_modifier("d", nullptr, nullptr, "k", "override",
                       100);  // the list key itself changes no element

    // Element 0 becomes 1 + 1 = 2 and element 2 becomes 2 * 3 = 6. Unlike a lone integer, an
    // integer inside a list comes back as a float.
    const eng::Variant list = store.resolve(eng::Array{1, "text", 2.0}, nullptr, nullptr, "k");
    ASSERT_TRUE(list.is_array());
    EXPECT_EQ(list.as_array()[0], eng::Variant(2.0));
    EXPECT_TRUE(list.as_array()[0].is_float());
    EXPECT_EQ(list.as_array()[1], eng::Variant("text"));
    EXPECT_EQ(list.as_array()[2], eng::Variant(6.0));

    // A packed array keeps its own type and follows the same index keys: 1.5 + 1 = 2.5, 0.25 is
    // overridden to 9, and 2 * 3 = 6.
    const eng::Variant packed = store.resolve(eng::Float32Array{1.5f, 0.25f, 2.0f}, nullptr, nullptr, "k");
    ASSERT_TRUE(packed.is_float32_array());
    EXPECT_EQ(packed.as_float32_array(), (eng::Float32Array{2.5f, 9.0f, 6.0f}));
}

TEST(RuleValueStoreResolve, FiltersByRuleAndItem) {
    auto rule = std::make_shared<test::PlainTestRule>();
    rule->rule_id = "split_rule";
    auto other_rule = std::make_shared<test::PlainTestRule>();
    auto ball = std::make_shared<game::BallItem>();
    ball->catalog_id = "ball.split";
    // The twin shares the ball's catalogue id but is a separate instance, which tells matching by
    // item from matching by catalogue.
    auto twin = std::make_shared<game::BallItem>();
    twin->catalog_id = "ball.split";
    auto peg = std::make_shared<game::PegItem>();

    RuleValueStore store;
    // Each amount is a different power of ten, so the digits of a sum show which modifiers took
    // part: 1101 means all but the one aimed at the rule.
    store.add_modifier("any", nullptr, nullptr, "n", "flat_add", 1);
    store.add_modifier("rule", nullptr, rule.get(), "n", "flat_add", 10);
    // Made from an item, this modifier is bound to that one instance: the twin, with the same
    // catalogue id, gets 1001 and not 1101.
    store.add_modifier("item", ball.get(), nullptr, "n", "flat_add", 100);
    auto by_catalog = RuleValueModifier::make("catalog", nullptr, nullptr, "n", "flat_add", 1000);
    by_catalog->target_catalog_id = "ball.split";
    store.set_modifier(by_catalog);
    // With a target item id set, its catalogue id is not looked at.
    auto by_id = RuleValueModifier::make("id_wins", nullptr, nullptr, "n", "flat_add", 10000);
    by_id->target_item_id = "nobody_1";
    by_id->target_catalog_id = "ball.split";
    store.set_modifier(by_id);

    struct Case {
        const char* name;
        const game::Item* item;
        const game::ItemRule* rule;
        double expected;
    };
    // A modifier aimed at a rule or an item is left out when the caller passes null for it, so the
    // first case gets just the untargeted 1.
    const Case cases[] = {
        {"no rule, no item", nullptr, nullptr, 1},
        {"the rule", nullptr, rule.get(), 11},
        {"another rule", nullptr, other_rule.get(), 1},
        {"the item", ball.get(), nullptr, 1101},
        {"same catalogue, other instance", twin.get(), nullptr, 1001},
        {"other item", peg.get(), nullptr, 1},
        {"rule and item", ball.get(), rule.get(), 1111},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(store.resolve_real(0, c.item, c.rule, "n"), c.expected) << c.name;
    }
    EXPECT_DOUBLE_EQ(store.resolve_real(0, ball.get(), rule.get(), "n.0"), 0);  // exact key only
}

TEST(RuleValueStore, ReplacesInPlaceAndRefusesEmptyKeys) {
    RuleValueStore store;
    store.add_modifier("a", nullptr, nullptr, "v", "override", 1);
    store.add_modifier("b", nullptr, nullptr, "v", "override", 2);
    store.add_modifier("a", nullptr, nullptr, "v", "override", 3);
    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store.modifiers().entries()[0]->key, "a");
    // "a" keeps its first place, so the later-stored "b" still wins among equals.
    EXPECT_DOUBLE_EQ(store.resolve_real(0, nullptr, nullptr, "v"), 2);

    // A refused modifier is reported by a null return and leaves the store unchanged, so a caller
    // has to check the result before using it.
    EXPECT_EQ(store.add_modifier("", nullptr, nullptr, "v", "flat_add", 1), nullptr);
    EXPECT_EQ(store.set_modifier(nullptr), nullptr);
    EXPECT_EQ(store.size(), 2u);
}

TEST(RuleValueStore, MakeTakesIdsFromItemsAndRules) {
    auto target = std::make_shared<game::BallItem>();
    target->catalog_id = "ball.target";
    auto source = std::make_shared<game::PegItem>();
    auto rule = std::make_shared<test::PlainTestRule>();
    // Target and source are different items, so swapping the two would show in the ids below.
    auto modifier = RuleValueModifier::make("k", target.get(), rule.get(), "x_effect", "multiply", 2,
                                            "launch", source.get(), rule.get(), 4);
    EXPECT_EQ(modifier->target_item_id, target->id());
    EXPECT_EQ(modifier->target_catalog_id, "ball.target");
    // The test sets no rule_id, so the modifier takes the id that the rule reports by itself.
    EXPECT_EQ(modifier->target_rule_id, "plain_test_rule");
    EXPECT_EQ(modifier->source_item_id, source->id());
    EXPECT_EQ(modifier->source_rule_id, "plain_test_rule");
    EXPECT_EQ(modifier->duration, "launch");
    EXPECT_EQ(modifier->priority, 4);
}

TEST(RuleValueStore, ClearsByDurationAndBySource) {
    auto relic = std::make_shared<game::BallItem>();
    auto other = std::make_shared<game::BallItem>();
    auto rule = std::make_shared<test::PlainTestRule>();
    rule->rule_id = "aura";
    auto other_rule = std::make_shared<test::PlainTestRule>();

    RuleValueStore store;
    store.add_modifier("relic_aura", nullptr, nullptr, "v", "flat_add", 1, "run", relic.get(), rule.get());
    store.add_modifier("relic_plain", nullptr, nullptr, "v", "flat_add", 1, "round", relic.get(),
                       other_rule.get());
    store.add_modifier("other_aura", nullptr, nullptr, "v", "flat_add", 1, "launch", other.get(), rule.get());
    store.add_modifier("keyword", nullptr, nullptr, "v", "flat_add", 1, "run");
    // Joins the keys in stored order, so one comparison checks both which entries remain and that
    // their order held.
    auto keys = [&] {
        std::string joined;
        for (const auto& modifier : store.modifiers()) {
            joined += modifier->key + " ";
        }
        return joined;
    };

    // Taken before the first clearing, so it still has all four entries when it is checked further
    // down.
    auto snapshot = store.duplicate_runtime();

    EXPECT_EQ(keys(), "relic_aura relic_plain other_aura keyword ");
    // With an item and a rule given, both have to match: relic_plain shares the item and
    // other_aura the rule, and both stay.
    EXPECT_EQ(store.clear_modifiers_by_source(relic.get(), rule.get()), 1u);
    EXPECT_EQ(keys(), "relic_plain other_aura keyword ");
    // A null item leaves the item unchecked, so other_aura goes on its rule alone.
    EXPECT_EQ(store.clear_modifiers_by_source(nullptr, rule.get()), 1u);
    EXPECT_EQ(keys(), "relic_plain keyword ");
    // Leaving out the rule clears what remains from the relic under whichever rule. The keyword
    // entry has no source, so it stays.
    EXPECT_EQ(store.clear_modifiers_by_source(relic.get()), 1u);
    EXPECT_EQ(keys(), "keyword ");

    // The snapshot is a deep copy, untouched by any of this.
    ASSERT_EQ(snapshot->size(), 4u);
    // The two calls drop relic_plain and other_aura in turn, leaving the two entries that last for
    // the run.
    snapshot->clear_modifiers_by_duration("round");
    snapshot->clear_modifiers_by_duration("launch");
    ASSERT_EQ(snapshot->size(), 2u);
    // Writing through the snapshot's entry shows that the modifiers themselves were copied: with
    // shared ones the store would read 50 too.
    snapshot->get_modifier("keyword")->value = 50;
    EXPECT_DOUBLE_EQ(store.get_modifier("keyword")->value, 1);

    EXPECT_EQ(snapshot->clear_modifiers_by_source(nullptr, nullptr), 2u)
        << "no source at all empties the store";
    EXPECT_EQ(snapshot->size(), 0u);
}

}  // namespace
