/*
 * Pins down the score lane table, the texts built from it, and the modifier entries that refer to
 * its lanes. A lane id leads to a settlement type, an operation, an order and translation keys;
 * entries use these when they describe themselves and take their source and stack data from items
 * and stat modifiers. Ids outside the table are covered as well and must give usable fallbacks.
 * Translations live in one shared instance, so tests that add messages run in a fixture that
 * clears it.
 */
#include "game/core/score_lane.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/translation.h"
#include "game/actions/score/score_modifier_entry.h"
#include "game/items/stat_modifier.h"
#include "game/items/stat_operation.h"
#include "tests/support/actions_fakes.h"
#include "tests/support/log_capture.h"

namespace {

using game::ScoreLane;

TEST(ScoreLane, TableHoldsTheSixteenLanes) {
    struct Row {
        const char* id;
        const char* type;
        const char* operation;
        int64_t order;
        const char* value_key;
    };
    // Orders are unique within a settlement type but repeat across types: 20 appears under
    // peg_hit_score, bucket_land_score and destroy_growth. A new lane needs a number still free in
    // its own type.
    const Row rows[] = {
        {"hit_base_score_add", "peg_hit_score", "add", 30, "score_lane.value.add"},
        {"peg_multiplier_add", "peg_hit_score", "add", 20, "score_lane.value.mult_delta"},
        {"hit_base_multiplier", "peg_hit_score", "multiply", 35, "score_lane.value.multiplier"},
        {"hit_stat_multiply", "peg_hit_score", "multiply", 37, "score_lane.value.multiplier"},
        {"hit_extra_multiplier", "peg_hit_score", "multiply", 40, "score_lane.value.multiplier"},
        {"hit_base_score_override", "peg_hit_score", "override", 50, "score_lane.value.override"},
        {"temp_ball_saturation", "peg_hit_score", "multiply", 60, "score_lane.value.multiplier"},
        {"bucket_base_score_add", "bucket_land_score", "add", 10, "score_lane.value.add"},
        {"bucket_money_value_add", "bucket_land_score", "add", 20, "score_lane.value.add"},
        {"bucket_base_multiplier", "bucket_land_score", "multiply", 25, "score_lane.value.multiplier"},
        {"bucket_extra_multiplier", "bucket_land_score", "multiply", 30, "score_lane.value.multiplier"},
        {"capped_cash_gain", "bucket_land_score", "add", 90, "score_lane.value.money_add"},
        {"uncapped_cash_gain", "bucket_land_score", "add", 100, "score_lane.value.money_add"},
        {"bucket_base_score_override", "bucket_land_score", "override", 110, "score_lane.value.override"},
        {"bucket_money_value_override", "bucket_land_score", "override", 111, "score_lane.value.override"},
        {"destroy_growth_multiplier", "destroy_growth", "multiply", 20, "score_lane.value.multiplier"},
    };
    // Ties this list to the table's size: a lane added to the table without a row here stops the
    // build instead of going untested.
    static_assert(sizeof(rows) / sizeof(rows[0]) == ScoreLane::LANE_COUNT);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const game::ScoreLaneDefinition definition = ScoreLane::require_definition(row.id);
        EXPECT_EQ(definition.settlement_type, row.type);
        EXPECT_EQ(definition.operation, row.operation);
        EXPECT_EQ(definition.order, row.order);
        // The label key is derived from the id, as in score_lane.temp_ball_saturation, while value
        // keys are shared between lanes and so are written out in each row.
        EXPECT_EQ(definition.label_key, std::string("score_lane.") + row.id);
        EXPECT_EQ(definition.value_key, row.value_key);
    }
}

TEST(ScoreLane, UnknownLanesGiveEmptyAnswersAndOneError) {
    test::ScopedLogCapture log;
    EXPECT_EQ(ScoreLane::require_definition("nope").lane_id, "");
    EXPECT_TRUE(log.contains("ScoreLane: unregistered lane nope"));
    // The neutral answers are 0 and an empty text, but the breakdown name is still the prefix plus
    // the id, so an unknown lane stays recognisable on screen.
    EXPECT_EQ(ScoreLane::order("nope"), 0);
    EXPECT_EQ(ScoreLane::operation("nope"), "");
    EXPECT_EQ(ScoreLane::breakdown_name("nope"), "score_lane.nope");
}

class ScoreLaneText : public testing::Test {
protected:
    // Without this, messages added by one test would turn the plain-number expectations of another
    // into templated text.
    void TearDown() override { eng::Translation::instance().clear(); }
};

TEST_F(ScoreLaneText, ValueTextFillsTheTemplateOrFallsBackToTheNumber) {
    // No messages are loaded yet, so the value stands alone, and a whole number drops its
    // decimals: 2.0 becomes 2.
    EXPECT_EQ(ScoreLane::value_text("peg_multiplier_add", 0.5), "0.5");
    EXPECT_EQ(ScoreLane::value_text("bucket_base_multiplier", 2.0), "2");
    EXPECT_EQ(ScoreLane::breakdown_name("hit_base_score_add"), "score_lane.hit_base_score_add");

    auto& translation = eng::Translation::instance();
    translation.add_message("en", "score_lane.value.multiplier", "x%s");
    translation.add_message("en", "score_lane.value.add", "+%s");
    translation.add_message("en", "score_lane.hit_base_score_add", "Hit score");
    // A stray printf directive in a translation must stay text.
    translation.add_message("en", "score_lane.value.override", "=%s %n%x");
    EXPECT_EQ(ScoreLane::value_text("hit_extra_multiplier", 1.25), "x1.25");
    // A lane outside the table borrows the add template, hence the plus sign.
    EXPECT_EQ(ScoreLane::value_text("unknown_lane", 3.0), "+3");
    // The value replaces %s and nothing else is interpreted, so 3.0 in "=%s %n%x" gives "=3 %n%x".
    EXPECT_EQ(ScoreLane::value_text("hit_base_score_override", 3.0), "=3 %n%x");
    EXPECT_EQ(ScoreLane::breakdown_name("hit_base_score_add"), "Hit score");
}

TEST_F(ScoreLaneText, EntryDescriptionWithoutItems) {
    auto entry = game::ScoreModifierEntry::make("hit_extra_multiplier", "multiply", 2.0);
    const eng::Dictionary description = entry->describe();
    const char* keys[] = {"lane",
                          "label",
                          "operation",
                          "value",
                          "value_text",
                          "source",
                          "source_item_id",
                          "source_catalog_id",
                          "source_rule_index",
                          "target",
                          "target_item_id",
                          "target_catalog_id",
                          "order",
                          "note",
                          "stack_count",
                          "stack_unit_value"};
    // The size is asserted first so that entry_at stays in range below. Comparing by index makes
    // the order of the keys part of the contract, not just their presence.
    ASSERT_EQ(description.size(), std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(description.entry_at(i).key().str(), keys[i]);
    }
    EXPECT_EQ(description.get("source").str(), "");
    EXPECT_EQ(description.get("target").str(), "");
    // -1 stands for no source rule, since 0 could be a real index.
    EXPECT_EQ(description.get("source_rule_index").as_int(), -1);
    // The order was not passed to make; 40 is the table's value for hit_extra_multiplier.
    EXPECT_EQ(description.get("order").as_int(), 40);
    EXPECT_EQ(description.get("value_text").str(), "2");
}

TEST(ScoreModifierEntry, SourcesAndStacksAreInheritedFromStatModifiers) {
    auto entry = game::ScoreModifierEntry::make("hit_extra_multiplier", "multiply", 8.0);
    auto relic = test::make_actions_item("relic_2", "relic.lens");
    // The catalog id is not passed either; the item id comes from the relic and 3 is the rule
    // index.
    entry->set_source_item(relic, 3);
    EXPECT_EQ(entry->source_item_id, "relic_2");
    EXPECT_EQ(entry->source_rule_index, 3);

    game::StatModifier modifier;
    modifier.source_item_id = "peg_4";
    modifier.source_catalog_id = "peg.magnet";
    modifier.source_rule_index = 1;
    // Takes over the modifier's ids and rule index but leaves the item pointer alone, so
    // afterwards the ids name peg_4 while source_item is still the relic.
    entry->inherit_source_from_modifier(&modifier);
    EXPECT_EQ(entry->source_item, relic);  // the item itself is kept
    EXPECT_EQ(entry->source_item_id, "peg_4");
    EXPECT_EQ(entry->source_catalog_id, "peg.magnet");
    EXPECT_EQ(entry->source_rule_index, 1);
    // A null modifier changes nothing; the ids inherited before stay.
    entry->inherit_source_from_modifier(nullptr);
    EXPECT_EQ(entry->source_item_id, "peg_4");

    struct Case {
        const char* operation;
        double value;
        int64_t stacks;
        int64_t expected_count;
        double expected_unit;
    };
    // The unit is what one stack contributes. Multiplying takes the root, so 8 over 3 stacks is 2
    // because 2*2*2 = 8; adding divides, so 6 over 3 is also 2. A single stack is not worth
    // showing and leaves both fields 0. A negative product and an override have no per-stack unit,
    // so the count is kept and the unit is 0.
    const Case cases[] = {
        {game::StatOperation::MULTIPLY, 8.0, 3, 3, 2.0}, {game::StatOperation::FLAT_ADD, 6.0, 3, 3, 2.0},
        {game::StatOperation::MULTIPLY, 8.0, 1, 0, 0.0}, {game::StatOperation::MULTIPLY, -8.0, 3, 3, 0.0},
        {game::StatOperation::OVERRIDE, 9.0, 3, 3, 0.0},
    };
    for (const Case& c : cases) {
        auto stacked = game::ScoreModifierEntry::make("hit_base_score_add", "add", 0.0);
        game::StatModifier source;
        source.set_operation(c.operation);
        source.set_value(c.value);
        source.stacks = c.stacks;
        stacked->inherit_trace_stack_from_modifier(&source);
        EXPECT_EQ(stacked->trace_stack_count, c.expected_count) << c.operation << " " << c.stacks;
        // The unit of a multiplied stack comes from floating-point root arithmetic, so it is
        // compared with a tolerance.
        EXPECT_NEAR(stacked->trace_stack_unit_value, c.expected_unit, 1e-12)
            << c.operation << " " << c.stacks;
    }
}

}  // namespace

namespace {

// An entry's lane is the table's row for a known id and the text itself for any other, and reads
// as that id either way; the operation stays whatever the entry was given.
TEST(ScoreModifierEntry, ALaneReadsAsItsIdInOrOutOfTheTable) {
    // The lane's own operation is multiply; the entry is given add on purpose to show that the
    // table does not overrule it.
    auto entry = game::ScoreModifierEntry::make(ScoreLane::HIT_EXTRA_MULTIPLIER, "add", 2.0);
    // Compares pointers: the entry refers to the table's row itself, not to a copy of it.
    EXPECT_EQ(entry->lane_definition(), ScoreLane::find(ScoreLane::HIT_EXTRA_MULTIPLIER));
    EXPECT_EQ(entry->lane, ScoreLane::HIT_EXTRA_MULTIPLIER);
    EXPECT_EQ(entry->operation, "add");

    entry->lane = std::string("no_such_lane");
    EXPECT_EQ(entry->lane_definition(), nullptr);
    EXPECT_EQ(entry->lane, "no_such_lane");
    // The description must carry the unknown name too, although no row backs it.
    EXPECT_EQ(entry->describe().get("lane").str(), "no_such_lane");
    EXPECT_FALSE(entry->lane == ScoreLane::HIT_EXTRA_MULTIPLIER);

    // Put back on a row by a recycled settlement: the unknown name is gone.
    entry->reuse(*ScoreLane::find(ScoreLane::HIT_BASE_SCORE_ADD), 1.0, "custom_duration");
    EXPECT_EQ(entry->lane.text(), ScoreLane::HIT_BASE_SCORE_ADD);
    EXPECT_EQ(entry->operation, ScoreLane::OP_ADD);
    EXPECT_EQ(entry->duration, "custom_duration");
    entry->reuse("other_unknown_lane", "multiply", 3.0);
    EXPECT_EQ(entry->lane, "other_unknown_lane");
    EXPECT_EQ(entry->operation, "multiply");
    // No duration was passed this time, so the default replaces custom_duration; a reused entry
    // must not carry over the value of its previous use.
    EXPECT_EQ(entry->duration, game::ScoreModifierEntry::DURATION_INSTANT);
}

// The source ids are the item's own until they are given texts of their own; a copy of the entry
// holds the item too, so its ids stay readable after the original is put to another use.
TEST(ScoreModifierEntry, SourceIdsReadTheItemUntilGivenTheirOwn) {
    auto entry = game::ScoreModifierEntry::make(ScoreLane::HIT_BASE_SCORE_ADD, "add", 1.0);
    auto relic = test::make_actions_item("relic_9", "relic.prism");
    entry->set_source_item(relic);
    const game::ScoreModifierEntry copy = *entry;
    // Giving one id a text of its own leaves the other reading from the item.
    entry->source_item_id = "typed_in";
    EXPECT_EQ(entry->source_item_id, "typed_in");
    EXPECT_EQ(entry->source_catalog_id, "relic.prism");
    // Clearing the item also drops the typed-in text, so both ids become empty.
    entry->set_source_item(nullptr);
    // Drops the test's own handle, leaving the copy to keep the relic alive for the checks on its
    // ids.
    relic.reset();
    EXPECT_EQ(entry->source_item_id, "");
    EXPECT_EQ(entry->source_catalog_id, "");
    EXPECT_EQ(copy.source_item_id, "relic_9");
    EXPECT_EQ(copy.source_catalog_id, "relic.prism");
    EXPECT_EQ(copy.describe().get("source_item_id").str(), "relic_9");
}

}  // namespace
