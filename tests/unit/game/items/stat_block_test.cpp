/*
 * Checks how a stat block stores base values and keyed modifiers, and how both are updated,
 * listed, cleared and copied. A key names one modifier: the first call creates it, and later calls
 * change that same object, which the tests watch through the shared pointer they got back. Base
 * values and modifiers each keep the order in which they were first stored. The duplicates come in
 * two kinds, with and without modifiers, and neither may share anything with its source.
 */
#include "game/items/stat_block.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/items/ball_item.h"

namespace {

using game::StatBlock;

TEST(StatBlock, IncrementsOneKeyedModifierWithinItsStackLimit) {
    StatBlock block;
    block.increment_modifier("growth", "score", "flat_add", 2);
    // The second call finds the modifier by its key and adds to it: value 2 + 3 = 5 and stacks 1 +
    // 1 = 2.
    auto modifier = block.increment_modifier("growth", "score", "flat_add", 3);
    EXPECT_EQ(block.get_modifiers().size(), 1u);
    EXPECT_DOUBLE_EQ(modifier->value, 5);
    EXPECT_EQ(modifier->stacks, 2);

    StatBlock limited;
    auto capped = limited.get_or_create_modifier("cap", "score", "flat_add");
    // Writing through the returned pointer sets the limit on the stored modifier itself. The first
    // increment fills the one stack; the second is refused as a whole, so the value stays 2 and
    // does not become 5.
    capped->max_stacks = 1;
    limited.increment_modifier("cap", "score", "flat_add", 2);
    limited.increment_modifier("cap", "score", "flat_add", 3);
    EXPECT_DOUBLE_EQ(capped->value, 2);
    EXPECT_EQ(capped->stacks, 1);

    // A stack count past the room left is cut to it; the amount is still added once.
    auto wide = limited.get_or_create_modifier("wide", "score", "flat_add");
    wide->max_stacks = 3;
    // The last argument is the number of stacks. Five are asked for and three fit, so stacks
    // becomes 3 while the value rises by 1 and not by 3.
    limited.increment_modifier("wide", "score", "flat_add", 1, "run", nullptr, -1, 5);
    EXPECT_EQ(wide->stacks, 3);
    EXPECT_DOUBLE_EQ(wide->value, 1);
    limited.increment_modifier("wide", "score", "flat_add", 1, "run", nullptr, -1, 0);
    EXPECT_DOUBLE_EQ(wide->value, 1);
}

TEST(StatBlock, MultipliesPerStackAndNeverFromZero) {
    StatBlock block;
    // Multiplying does work per stack, unlike adding: a new modifier starts from a factor of 1, so
    // three stacks of 2 give 2 * 2 * 2 = 8.
    auto modifier = block.multiply_modifier("double", "multiplier", 2, "run", nullptr, -1, 3);
    EXPECT_EQ(modifier->operation, "multiply");
    EXPECT_DOUBLE_EQ(modifier->value, 8);
    EXPECT_EQ(modifier->stacks, 3);

    auto many = block.multiply_modifier("many", "multiplier", 1.001, "run", nullptr, -1, 1000);
    EXPECT_NEAR(many->value, 2.7169, 0.0001);
    EXPECT_EQ(many->stacks, 1000);

    // A stored 0 is treated as 1 before multiplying, giving 1 * 3 = 3. Otherwise the modifier
    // could never leave zero.
    auto zeroed = block.set_modifier_value("zero", "multiplier", "multiply", 0);
    block.multiply_modifier("zero", "multiplier", 3);
    EXPECT_DOUBLE_EQ(zeroed->value, 3);
}

TEST(StatBlock, KeyedUpdatesKeepTheExistingModifiersShape) {
    StatBlock block;
    auto source = std::make_shared<game::BallItem>();
    source->catalog_id = "ball.source";
    // Starts with value 2 and one stack. The increment below brings it to value 3 and two stacks,
    // and its own stat, operation, duration and source arguments are ignored.
    auto modifier = block.multiply_modifier("shared", "multiplier", 2, "round");
    // An increment that meets a multiply modifier adds to its value and keeps it a multiply.
    block.increment_modifier("shared", "score", "flat_add", 1, "run", source.get(), 4);
    EXPECT_EQ(modifier->operation, "multiply");
    EXPECT_EQ(modifier->stat_id, "multiplier");
    EXPECT_EQ(modifier->duration, "round");
    EXPECT_TRUE(modifier->source_item_id.empty());
    EXPECT_DOUBLE_EQ(modifier->value, 3);

    // set_modifier_value replaces operation, value, duration, source and rule index but not stacks.
    block.set_modifier_value("shared", "multiplier", "override", 9, "launch", source.get(), 4);
    EXPECT_EQ(modifier->operation, "override");
    EXPECT_DOUBLE_EQ(modifier->value, 9);
    EXPECT_EQ(modifier->duration, "launch");
    EXPECT_EQ(modifier->source_item_id, source->id());
    EXPECT_EQ(modifier->source_catalog_id, "ball.source");
    EXPECT_EQ(modifier->source_rule_index, 4);
    EXPECT_EQ(modifier->stacks, 2);
}

TEST(StatBlock, RefusesModifiersWithoutKey) {
    StatBlock block;
    // A refused modifier comes back as null and is not stored, so a caller that may pass an empty
    // key must check the result before using it.
    EXPECT_EQ(block.set_modifier(nullptr), nullptr);
    EXPECT_EQ(block.set_modifier(game::StatModifier::make("", "score", "flat_add", 1)), nullptr);
    EXPECT_EQ(block.increment_modifier("", "score", "flat_add", 1), nullptr);
    EXPECT_TRUE(block.get_modifiers().empty());
}

TEST(StatBlock, KeepsFirstInsertionOrderAndClearsByExactDuration) {
    StatBlock block;
    block.set_modifier_value("a", "score", "flat_add", 1, "round");
    block.set_modifier_value("b", "damage", "flat_add", 1, "run");
    block.set_modifier_value("c", "score", "flat_add", 1, "round");
    block.set_modifier_value("d", "score", "flat_add", 1, "global_run");
    // The new "a" has the duration "event" but keeps the first place in the list. That is why
    // clearing "round" below removes only "c".
    block.set_modifier(game::StatModifier::make("a", "score", "flat_add", 5, "event"));  // replaced in place

    auto keys = [&](std::string_view stat) {
        std::string joined;
        for (const auto& modifier : block.get_modifiers(stat)) {
            joined += modifier->key;
        }
        return joined;
    };
    EXPECT_EQ(keys(""), "abcd");
    EXPECT_EQ(keys("score"), "acd");

    block.clear_modifiers_by_duration("round");
    EXPECT_EQ(keys(""), "abd");
    block.clear_modifiers_by_duration("Run");  // exact text only
    EXPECT_EQ(keys(""), "abd");
    // Removes what is left here: "a" with event, "b" with run and "d" with global_run.
    block.clear_runtime_modifiers();
    EXPECT_EQ(keys(""), "");
}

TEST(StatBlock, DuplicatesAreIndependent) {
    StatBlock block;
    block.set_base_value("score", 3);
    block.increment_modifier("m", "score", "flat_add", 1);

    auto bare = block.duplicate_for_runtime();
    EXPECT_DOUBLE_EQ(bare->get_base_value("score"), 3);
    EXPECT_TRUE(bare->get_modifiers().empty());

    auto full = block.duplicate_with_modifiers();
    ASSERT_NE(full->get_modifier("m"), nullptr);
    // Compares pointers: the copy must hold its own modifier object, or the increment of 10 below
    // would reach the source as well.
    EXPECT_NE(full->get_modifier("m"), block.get_modifier("m"));
    full->increment_modifier("m", "score", "flat_add", 10);
    full->set_base_value("score", 9);
    EXPECT_DOUBLE_EQ(block.get_modifier("m")->value, 1);
    EXPECT_DOUBLE_EQ(block.get_base_value("score"), 3);
}

// Field writes find their entry by its remembered place; a value stored by name first (a restored
// save lists other stats before them) and a copy taken between writes must still get them.
TEST(StatBlock, FieldWritesShareTheEntriesOfNamedWrites) {
    StatBlock block;
    block.set_base_value("luck", 2);
    block.set_base_value("damage", 4);
    // SCORE is not there yet and goes to the end, while DAMAGE overwrites the 4 stored by name in
    // second place. The copy is taken at luck 2, damage 5, score 1, and from then on each block
    // must write to its own entries.
    block.set_field_value(StatBlock::FieldStat::SCORE, 1);
    block.set_field_value(StatBlock::FieldStat::DAMAGE, 5);
    auto copy = block.duplicate_for_runtime();
    block.set_field_value(StatBlock::FieldStat::SCORE, 7);
    copy->set_field_value(StatBlock::FieldStat::DAMAGE, 6);
    copy->set_base_value("score", 8);
    // HEALTH is first written after the copy was made, so it may appear in the copy's list only.
    copy->set_field_value(StatBlock::FieldStat::HEALTH, 3);

    const auto listed = [](const StatBlock& stats) {
        std::string text;
        for (const auto& [stat, value] : stats.base_values()) {
            text += stat + "=" + std::to_string(static_cast<int>(value)) + " ";
        }
        return text;
    };
    EXPECT_EQ(listed(block), "luck=2 damage=5 score=7 ");
    EXPECT_EQ(listed(*copy), "luck=2 damage=6 score=8 health=3 ");
}

}  // namespace
