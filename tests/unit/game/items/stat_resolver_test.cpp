/*
 * Pins how a stat's value is worked out from a base and a list of modifiers, and how reads on
 * items gather that list. The first tests hand lists straight to resolve; the later ones read
 * through items, where the base comes from a field, a stored base or the passed default, and the
 * modifiers come from the item's own stat block followed by the registry, if one is given. Several
 * tests change one store step by step and read after each change, so each expected number builds
 * on the steps before it.
 */
#include "game/items/stat_resolver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/stat_block.h"
#include "game/items/stat_id.h"
#include "game/items/stat_modifier_registry.h"

namespace {

using game::StatModifier;
using game::StatModifierRef;
using game::StatResolver;

// Short form of a modifier for the tables. Priority may be left out and is then 0, which makes
// overrides tie and lets list order decide.
struct Mod {
    const char* operation;
    double value;
    int64_t priority = 0;
};

struct ResolveCase {
    const char* name;
    double base;
    std::vector<Mod> modifiers;
    double expected;
};

// Keeps the order of the table, which matters when two overrides have equal priority. The running
// number gives each modifier its own key, and the stat name is the same for all.
std::vector<StatModifierRef> build(const std::vector<Mod>& mods) {
    std::vector<StatModifierRef> list;
    int n = 0;
    for (const Mod& mod : mods) {
        StatModifierRef modifier =
            StatModifier::make("k" + std::to_string(n++), "score", mod.operation, mod.value);
        modifier->set_priority(mod.priority);
        list.push_back(modifier);
    }
    return list;
}

// Sums come first, then the product: (10 + 5 + 10 * 0.5) * 2 = 40. An override then replaces that
// result, the one with the highest priority winning, and caps come last, so they bound an override
// too: 7 with a lower cap of 9 gives 9. With caps crossed at 5 and 3, a result of 4 is below the
// lower cap and becomes 5, and is not cut to 3 afterwards; 6 is not below 5 and is cut to 3.
TEST(StatResolver, ResolvesEveryOperationInItsFixedOrder) {
    const std::vector<ResolveCase> cases = {
        {"no modifiers", 10, {}, 10},
        {"flat, percent of base, multiply",
         10,
         {{"flat_add", 5}, {"base_percent_add", 0.5}, {"multiply", 2}},
         40},
        {"order in the list does not matter for sums",
         10,
         {{"multiply", 2}, {"base_percent_add", 0.5}, {"flat_add", 5}},
         40},
        {"percent is of the base, not the running sum",
         10,
         {{"flat_add", 10}, {"base_percent_add", 1.0}},
         30},
        {"multiplies compound", 3, {{"multiply", 2}, {"multiply", 0.5}, {"multiply", 4}}, 12},
        {"upper cap", 10, {{"flat_add", 5}, {"base_percent_add", 0.5}, {"multiply", 2}, {"cap_max", 30}}, 30},
        {"override replaces the rest", 10, {{"flat_add", 5}, {"override", 7}, {"multiply", 2}}, 7},
        {"override is still clamped", 10, {{"override", 7}, {"cap_min", 9}}, 9},
        {"equal priorities: the later override", 0, {{"override", 3}, {"override", 4}}, 4},
        {"higher priority first", 0, {{"override", 3, 1}, {"override", 4, 0}}, 3},
        {"higher priority last", 0, {{"override", 4, 0}, {"override", 3, 1}}, 3},
        {"crossed caps, result below both", 1, {{"cap_min", 5}, {"cap_max", 3}}, 5},
        // Lower cap first: any result below it takes it, even one that also lies above the upper cap.
        {"crossed caps, result between", 4, {{"cap_min", 5}, {"cap_max", 3}}, 5},
        {"crossed caps, result above both", 6, {{"cap_min", 5}, {"cap_max", 3}}, 3},
        {"the tightest caps win", 50, {{"cap_max", 30}, {"cap_max", 20}, {"cap_max", 40}}, 20},
        {"highest lower cap wins", -5, {{"cap_min", 1}, {"cap_min", 2}}, 2},
        {"unknown operation ignored", 10, {{"exponent", 3}}, 10},
        {"names one letter off are unknown",
         10,
         {{"cap_mix", 1}, {"cap_maz", 1}, {"flat_adz", 3}, {"overrida", 1}},
         10},
    };
    for (const ResolveCase& c : cases) {
        EXPECT_DOUBLE_EQ(StatResolver::resolve(c.base, build(c.modifiers)), c.expected) << c.name;
    }
}

TEST(StatResolver, SkipsMissingModifiers) {
    std::vector<StatModifierRef> list = build({{"flat_add", 2}});
    // The null goes in front, so the resolver has to pass over it and go on to the flat 2 behind
    // it: 1 + 2 = 3.
    list.insert(list.begin(), nullptr);
    EXPECT_DOUBLE_EQ(StatResolver::resolve(1, list), 3);
}

// The field gives 10 and the flat modifier makes it 15, but the local override of 100 hides both
// until it is removed.
TEST(StatResolver, GetValueReadsFieldsLocalThenRegistryModifiers) {
    auto ball = std::make_shared<game::BallItem>();
    ball->score_value = 10;
    ball->add_stat_flat(game::StatId::SCORE, 5, "local");
    ball->set_stat_modifier_value(game::StatId::SCORE, "override", 100, "local_override");

    game::StatModifierRegistry registry;
    registry.set_global_modifier_value("run_override", game::StatId::SCORE, "override", 200);

    EXPECT_DOUBLE_EQ(StatResolver::get_value(ball.get(), game::StatId::SCORE), 100);
    // Same priority: the registry's override comes later in the list and wins.
    EXPECT_DOUBLE_EQ(StatResolver::get_value(ball.get(), game::StatId::SCORE, &registry), 200);

    // Nothing is cached: a changed field shows in the next read.
    ball->stat_block->remove_modifier("local_override");
    // This read gets no registry, so the override of 200 stored there plays no part: 10 + 5 = 15.
    EXPECT_DOUBLE_EQ(StatResolver::get_value(ball.get(), game::StatId::SCORE), 15);
    ball->score_value = 20;
    EXPECT_DOUBLE_EQ(StatResolver::get_value(ball.get(), game::StatId::SCORE), 25);
}

// The ball's multiplier rises from 1 to 2 through "all_balls". The entry with scope "self" reaches
// neither item when it sits in a registry; its 100 would stand out in either sum.
TEST(StatResolver, RegistryModifiersApplyOnlyWhereTheirScopeMatches) {
    auto ball = std::make_shared<game::BallItem>();
    auto peg = std::make_shared<game::PegItem>();
    game::StatModifierRegistry registry;
    registry.increment_global_modifier("balls", game::StatId::MULTIPLIER, "flat_add", 1, "global_run",
                                       nullptr, -1, "all_balls");
    registry.increment_global_modifier("self", game::StatId::MULTIPLIER, "flat_add", 100, "global_run",
                                       nullptr, -1, "self");

    EXPECT_DOUBLE_EQ(ball->get_multiplier_value(&registry), 2);
    EXPECT_DOUBLE_EQ(peg->get_multiplier_value(&registry), 1);
}

// Reads find modifiers through an index of their stores kept by every change of the entries; the
// modifiers' own fields are read as they are. Each step changes one thing and reads once.
TEST(StatResolver, EveryChangeOfTheStoresShowsInTheNextRead) {
    auto ball = std::make_shared<game::BallItem>();
    ball->score_value = 10;
    game::StatModifierRegistry registry;
    // Reads through both stores at once, the ball's own block and the registry, so a stale entry
    // in either shows in the sum.
    const auto score = [&] { return ball->get_stat_value(game::StatId::SCORE, &registry); };

    ball->add_stat_flat("score", 5, "a");
    EXPECT_DOUBLE_EQ(score(), 15);
    ball->add_stat_flat("damage", 100, "d");
    EXPECT_DOUBLE_EQ(score(), 15);
    // The key "d" held a damage modifier. Replacing it must take the entry out from under damage
    // and put it under score: 15 + 2 = 17.
    ball->ensure_stat_block().set_modifier(StatModifier::make("d", "score", "flat_add", 2, "launch"));
    EXPECT_DOUBLE_EQ(score(), 17) << "a replacement of another stat";
    registry.increment_global_modifier("r", "score", "flat_add", 3);
    EXPECT_DOUBLE_EQ(score(), 20);
    // The same move the other way round: "r" leaves score for damage, so its 3 drops out of the
    // sum.
    registry.set_global_modifier(
        StatModifier::make("r", "damage", "flat_add", 3, "global_run", nullptr, -1, "all"));
    EXPECT_DOUBLE_EQ(score(), 17) << "a registry replacement of another stat";
    // Incrementing by 0 creates the entry, and the real factor is written into it before the next
    // read: 17 * 2 = 34.
    registry.increment_global_modifier("r2", "score", "multiply", 0);
    registry.get_global_modifier("r2")->set_value(2);
    EXPECT_DOUBLE_EQ(score(), 34) << "a value written straight into a stored modifier";
    registry.get_global_modifier("r2")->set_target_scope("all_pegs");
    EXPECT_DOUBLE_EQ(score(), 17) << "a scope written straight into a stored modifier";
    // The 5 of "a" turns from a summand into a factor, while "d" still adds 2: (10 + 2) * 5 = 60.
    ball->stat_block->get_modifier("a")->set_operation("multiply");
    EXPECT_DOUBLE_EQ(score(), 60) << "an operation written straight into a stored modifier";
    // Removes "d", which was made with the duration "launch", and keeps "a": 10 * 5 = 50.
    ball->stat_block->clear_modifiers_by_duration("launch");
    EXPECT_DOUBLE_EQ(score(), 50);
    ball->stat_block->remove_modifier("a");
    EXPECT_DOUBLE_EQ(score(), 10);
    ball->add_stat_flat("score", 1, "b");
    // "r2" was a multiply for pegs. Writing to its key replaces operation, value and scope
    // together, so the ball gets 10 + 1 + 4 = 15.
    registry.set_global_modifier_value("r2", "score", "flat_add", 4, "global_run", nullptr, -1, "all");
    EXPECT_DOUBLE_EQ(score(), 15);

    // Copies resolve as their originals and then on their own.
    auto copy = std::static_pointer_cast<game::BallItem>(ball->clone_runtime_item());
    auto registry_copy = registry.duplicate_with_modifiers();
    EXPECT_DOUBLE_EQ(copy->get_stat_value(game::StatId::SCORE, registry_copy.get()), 15);
    // Both originals are emptied, yet the copies still give 15. Clearing the registry copy then
    // takes away its 4 and leaves the cloned ball's 10 + 1 = 11.
    registry.remove_global_modifier("r2");
    ball->stat_block->clear_runtime_modifiers();
    EXPECT_DOUBLE_EQ(score(), 10);
    EXPECT_DOUBLE_EQ(copy->get_stat_value(game::StatId::SCORE, registry_copy.get()), 15);
    registry_copy->clear_all();
    EXPECT_DOUBLE_EQ(copy->get_stat_value(game::StatId::SCORE, registry_copy.get()), 11);
}

// A modifier's operation reads as its text says however the text was written: made with it, set
// over another one, or copied from a modifier that holds it. Texts that name no operation, however
// close, change nothing.
TEST(StatResolver, AnOperationReadsAsItsTextWhicheverWayItWasWritten) {
    // With value 4 the operations mostly part: percent gives 10 + 10 * 4 = 50, multiply 40. A
    // lower cap of 4 leaves 10 alone, just as an unknown name does.
    struct Case {
        const char* operation;
        double expected;
    };
    // Base 10, one modifier of value 4.
    const std::vector<Case> cases = {
        {"flat_add", 14}, {"base_percent_add", 50}, {"multiply", 40}, {"override", 4},   {"cap_min", 10},
        {"cap_max", 4},   {"Flat_add", 10},         {"cap_mid", 10},  {"overrides", 10}, {"", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        const StatModifierRef made = StatModifier::make("k", "score", c.operation, 4);
        EXPECT_DOUBLE_EQ(StatResolver::resolve(10, {made}), c.expected);

        // Starts out as a multiply, so an operation left over from before would show as 40.
        const StatModifierRef set = StatModifier::make("k", "score", "multiply", 4);
        set->set_operation(c.operation);
        EXPECT_DOUBLE_EQ(StatResolver::resolve(10, {set}), c.expected);

        // Starts out as an override, which would give 4 if assignment copied the text but not what
        // is read from it.
        const StatModifierRef assigned = StatModifier::make("k", "score", "override", 4);
        *assigned = *made;
        EXPECT_DOUBLE_EQ(StatResolver::resolve(10, {assigned}), c.expected);
        EXPECT_DOUBLE_EQ(StatResolver::resolve(10, {made->duplicate()}), c.expected);

        // And back: the copy follows its own text from then on, not its source's.
        assigned->set_operation("flat_add");
        // Changing the assigned modifier must not reach back into its source: it now gives 10 + 4
        // = 14, while the source still gives its own result.
        EXPECT_DOUBLE_EQ(StatResolver::resolve(10, {assigned}), 14);
        EXPECT_DOUBLE_EQ(StatResolver::resolve(10, {made}), c.expected);
    }
}

// Names outside the listed stats share one shelf of the index and are told apart by their text.
TEST(StatResolver, UnlistedStatsAreToldApartByName) {
    auto ball = std::make_shared<game::BallItem>();
    ball->ensure_stat_block().set_base_value("luck", 2);
    ball->add_stat_flat("luck", 1, "l");
    ball->add_stat_flat("lucky", 10, "ly");
    game::StatModifierRegistry registry;
    registry.increment_global_modifier("g", "luck", "multiply", 0);
    registry.get_global_modifier("g")->set_value(3);
    registry.increment_global_modifier("g2", "", "flat_add", 100);

    EXPECT_DOUBLE_EQ(ball->get_stat_value("luck", &registry), 9);
    EXPECT_DOUBLE_EQ(ball->get_stat_value("lucky", &registry, 1), 11);
    EXPECT_DOUBLE_EQ(ball->get_stat_value("", &registry), 100);
    EXPECT_DOUBLE_EQ(ball->get_stat_value("Luck", &registry, 5), 5);
}

// The typed reads answer as the named ones, a peg's "score" included.
TEST(StatResolver, TypedReadsMatchNamedReads) {
    auto ball = std::make_shared<game::BallItem>();
    auto peg = std::make_shared<game::PegItem>();
    game::StatModifierRegistry registry;
    registry.increment_global_modifier("all", "score", "flat_add", 2);
    registry.increment_global_modifier("dmg", "damage", "multiply", 0);
    registry.get_global_modifier("dmg")->set_value(3);
    ball->damage = 2;
    // The casts give both pointers one type, which the braced list needs.
    for (game::Item* item : {static_cast<game::Item*>(ball.get()), static_cast<game::Item*>(peg.get())}) {
        // Walks the keys from 0 up to OTHER, so it relies on the listed stats being numbered
        // without gaps before it. The default of 0.5 makes a read that falls back to it easy to
        // tell from one that finds a base.
        for (size_t i = 0; i < static_cast<size_t>(game::StatKey::OTHER); ++i) {
            const auto key = static_cast<game::StatKey>(i);
            const std::string name(game::stat_key_name(key));
            EXPECT_DOUBLE_EQ(item->get_stat_value(key, &registry, 0.5),
                             item->get_stat_value(name, &registry, 0.5))
                << name;
        }
    }
    // The 2 added to "score" is stored for all items, but a peg's "score" comes back as the plain
    // default, not as 2.5.
    EXPECT_DOUBLE_EQ(peg->get_stat_value("score", &registry, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(ball->get_stat_value(game::StatKey::SCORE, &registry), 2);
    EXPECT_DOUBLE_EQ(ball->get_damage_value(&registry), 6);
}

// The default comes back in both cases: when there is no item to read, and when the item has no
// base for the stat and no modifier touches it.
TEST(StatResolver, MissingItemOrBaseGivesTheDefault) {
    EXPECT_DOUBLE_EQ(StatResolver::get_value(nullptr, "score", nullptr, 7), 7);
    auto ball = std::make_shared<game::BallItem>();
    EXPECT_DOUBLE_EQ(StatResolver::get_value(ball.get(), "hit_score_multiplier", nullptr, 1), 1);
}

}  // namespace
