/*
 * Checks what the item kinds share: ids, cloning, charges, stats, rule state and tags. An id is
 * drawn from one counter the first time it is read. clone_item makes a new item from authored
 * values, while clone_runtime_item duplicates a played item with its id, modifiers and state. Both
 * leave board actors and listeners behind. The counter is shared by the whole process, so the
 * tests compute expected ids from its current value instead of assuming a start.
 */
#include "game/items/item.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/run_state.h"
#include "game/items/stat_block.h"
#include "game/items/stat_id.h"
#include "tests/support/fake_board.h"
#include "tests/support/item_builders.h"
#include "tests/support/log_capture.h"

namespace {

using game::BallItem;
using game::Item;
using game::PegItem;

// Words split at a lower-to-upper change, before the last capital of a run ("HTTPServer"), and
// between letters and digits in most cases, though "3d" stays whole. Spaces become underscores,
// while dots, hyphens and non-ASCII bytes pass through unchanged.
TEST(ItemId, SnakeCasesTheDisplayName) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Standard Ball", "standard_ball"},
        {"standardBall", "standard_ball"},
        {"HTTPServer", "http_server"},
        {"Ball2", "ball_2"},
        {"Ball 2", "ball_2"},
        {"2nd Peg", "2_nd_peg"},
        {"3d", "3d"},
        {"peg.relay", "peg.relay"},
        {"Gold-Ore", "gold-ore"},
        {"ABC", "abc"},
        {"", ""},
        {"\xE5\xAE\x9D\xE7\x9F\xB3", "\xE5\xAE\x9D\xE7\x9F\xB3"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(Item::to_snake_case(input), expected) << input;
    }
}

TEST(ItemId, IsAssignedLazilyFromOneCounter) {
    auto definition = std::make_shared<BallItem>();
    auto first = definition->clone_item();
    auto second = definition->clone_item();
    EXPECT_TRUE(first->item_instance_id.empty());

    // Reading the next number does not use it up: the first id() call below still receives exactly
    // this value.
    const int64_t next = Item::next_id_number();
    EXPECT_EQ(first->id(), "standard_ball_" + std::to_string(next));
    // Numbers follow the order in which ids are read, not the order in which the clones were made.
    EXPECT_EQ(second->id(), "standard_ball_" + std::to_string(next + 1));
    EXPECT_EQ(first->id(), "standard_ball_" + std::to_string(next));  // assigned once

    // A definition whose id was read still yields clones without it.
    definition->id();
    EXPECT_TRUE(definition->clone_item()->item_instance_id.empty());
}

// Ids loaded from a save were not drawn from this process's counter, so the counter has to be
// moved past them or a new item could receive the same id.
TEST(ItemId, RestoredIdsAreNeverHandedOutAgain) {
    const int64_t next = Item::next_id_number();
    // With next = 10 the restored suffix is 510 and the counter moves to 511, the first number
    // still free.
    const std::string restored = "standard_ball_" + std::to_string(next + 500);
    Item::ensure_id_counter_above(restored);
    EXPECT_EQ(Item::next_id_number(), next + 501);

    auto fresh = std::make_shared<BallItem>();
    EXPECT_NE(fresh->id(), restored);
    EXPECT_EQ(fresh->id(), "standard_ball_" + std::to_string(next + 501));

    // Lower suffixes and ids without a number leave the counter alone.
    const int64_t now = Item::next_id_number();
    // The counter only moves up, so "standard_ball_1" has no effect. "peg_12a" and "ball_-4" do
    // not end in a plain number after the underscore and are ignored too.
    for (const char* id : {"standard_ball_1", "relic", "peg_", "peg_12a", "ball_-4", ""}) {
        Item::ensure_id_counter_above(id);
    }
    EXPECT_EQ(Item::next_id_number(), now);

    test::ScopedLogCapture log;
    // This suffix does not fit in 64 bits. It is logged and the counter keeps its value, because a
    // wrapped number could bring old ids back.
    Item::ensure_id_counter_above("ball_99999999999999999999999");
    EXPECT_EQ(Item::next_id_number(), now);
    EXPECT_TRUE(log.contains("Item: "));
}

// An owned ball that has been played with: changed fields, modifiers, spent charges, rule state.
std::shared_ptr<BallItem> played_ball(std::shared_ptr<test::PlainTestRule>* rule_out = nullptr) {
    auto definition = std::make_shared<BallItem>();
    definition->catalog_id = "ball.test";
    definition->initial_imperishable_charges = 2;
    definition->tags = {Item::Tag::SPORTS};
    auto rule = std::make_shared<test::PlainTestRule>();
    rule->tunable = 4;
    rule->nested_content = std::make_shared<eng::Dictionary>(eng::Dictionary{{"k", 1}});
    // The null second rule keeps its place, since rule state is matched to rules by index.
    definition->rules = {rule, nullptr};
    if (rule_out != nullptr) {
        *rule_out = rule;
    }

    // Cloning the definition applies its initial charges, so the ball starts with 2 and has 1 left
    // after the one consumed below.
    auto owned = std::static_pointer_cast<BallItem>(definition->clone_item());
    owned->level = 3;
    owned->times_used = 7;
    owned->multiplier_value = 2.5;
    owned->score_value = 12;
    owned->damage = 4;
    // On top of the base score of 12 this gives 17, which lets the clone tests tell a copied
    // modifier (17) from a dropped one (12).
    owned->add_stat_flat(game::StatId::SCORE, 5, "growth");
    owned->consume_imperishable_charge();
    owned->ensure_state_slot(0).set("hits", 3);
    owned->shop_purchase_price = 9;
    owned->destroyed = true;
    owned->pending_regeneration_refires = 2;
    owned->regeneration_refires_this_round = 5;
    owned->split_settlement_source_ball_id = "other_ball_1";
    return owned;
}

// The source is itself a played item, so everything it gained at run time has to be left out
// explicitly. Authored fields, level and times_used carry over.
TEST(ItemClone, CloneItemCarriesAuthoredValuesButNoRuntimeState) {
    auto owned = played_ball();
    owned->id();
    auto copy = std::static_pointer_cast<BallItem>(owned->clone_item());

    EXPECT_TRUE(copy->item_instance_id.empty());
    EXPECT_EQ(copy->level, 3);
    EXPECT_EQ(copy->times_used, 7);
    EXPECT_DOUBLE_EQ(copy->multiplier_value, 2.5);
    EXPECT_DOUBLE_EQ(copy->score_value, 12);
    EXPECT_DOUBLE_EQ(copy->damage, 4);
    EXPECT_EQ(copy->tags, owned->tags);
    EXPECT_EQ(copy->catalog_id, "ball.test");

    ASSERT_TRUE(copy->stat_block);
    // The copy needs a stat block of its own; sharing one would let a modifier on either item
    // change both.
    EXPECT_NE(copy->stat_block, owned->stat_block);
    EXPECT_TRUE(copy->stat_block->get_modifiers().empty());
    EXPECT_DOUBLE_EQ(copy->get_stat_value(game::StatId::SCORE), 12);

    EXPECT_EQ(copy->imperishable_charges, 2);  // the definition's charges again
    EXPECT_TRUE(copy->initial_runtime_values_applied);
    // State gets one empty slot per rule, including the missing one, so slot indices still match
    // the rules.
    ASSERT_EQ(copy->rule_state.size(), 2u);
    EXPECT_TRUE(copy->rule_state[0].empty());
    EXPECT_DOUBLE_EQ(copy->shop_purchase_price, -1);
    EXPECT_FALSE(copy->destroyed);
    EXPECT_EQ(copy->pending_regeneration_refires, 0);
    EXPECT_EQ(copy->regeneration_refires_this_round, 0);
    EXPECT_TRUE(copy->split_settlement_source_ball_id.empty());
}

// A clone owns its rule objects, so tuning one on the copy leaves the original alone. What a rule
// points to is shared, so changing nested content would show in both items.
TEST(ItemClone, RulesAreCopiedOneByOneAndMissingOnesStayMissing) {
    std::shared_ptr<test::PlainTestRule> original_rule;
    auto owned = played_ball(&original_rule);
    auto copy = owned->clone_item();

    ASSERT_EQ(copy->rules.size(), 2u);
    EXPECT_EQ(copy->rules[1], nullptr);
    auto copied_rule = std::dynamic_pointer_cast<test::PlainTestRule>(copy->rules[0]);
    ASSERT_TRUE(copied_rule);
    EXPECT_NE(copied_rule, owned->rules[0]);
    EXPECT_EQ(copied_rule->tunable, 4);
    EXPECT_EQ(copied_rule->nested_content, original_rule->nested_content);  // nested content shared
    copied_rule->tunable = 9;
    EXPECT_EQ(std::static_pointer_cast<test::PlainTestRule>(owned->rules[0])->tunable, 4);
}

// Unlike clone_item, this keeps the id, modifiers, remaining charges, purchase price and rule
// state. The link to the actor on the board and the split settlement source are still dropped.
TEST(ItemClone, RuntimeCloneIsAFaithfulIndependentDuplicate) {
    auto owned = played_ball();
    test::FakeBall actor;
    // The ball is rolled first so that an actor is involved before copying; the copy must come out
    // without one.
    owned->on_roll(&actor);
    const std::string id = owned->id();
    auto copy = std::static_pointer_cast<BallItem>(owned->clone_runtime_item());

    EXPECT_EQ(copy->id(), id);
    EXPECT_DOUBLE_EQ(copy->get_stat_value(game::StatId::SCORE), 17);
    EXPECT_EQ(copy->imperishable_charges, 1);
    EXPECT_DOUBLE_EQ(copy->shop_purchase_price, 9);
    EXPECT_TRUE(copy->destroyed);
    EXPECT_EQ(copy->pending_regeneration_refires, 2);
    EXPECT_EQ(copy->regeneration_refires_this_round, 5);
    EXPECT_EQ(copy->rule_state[0].get("hits"), eng::Variant(3));
    EXPECT_FALSE(copy->active_ball);
    EXPECT_TRUE(copy->split_settlement_source_ball_id.empty());

    // Later changes to either copy do not show in the other.
    copy->stat_block->get_modifier("growth")->set_value(100);
    copy->ensure_state_slot(0).set("hits", 99);
    owned->add_stat_flat(game::StatId::SCORE, 1, "growth");
    EXPECT_DOUBLE_EQ(owned->get_stat_value(game::StatId::SCORE), 18);
    EXPECT_DOUBLE_EQ(copy->get_stat_value(game::StatId::SCORE), 112);
    EXPECT_EQ(owned->rule_state[0].get("hits"), eng::Variant(3));
}

// Neither id has been read when the copy is made. The id has to be settled during cloning,
// otherwise the two calls below would each draw a number of their own.
TEST(ItemClone, RuntimeCloneOfAnUnreadItemSharesItsId) {
    auto owned = std::make_shared<BallItem>()->clone_item();
    auto copy = owned->clone_runtime_item();
    EXPECT_EQ(copy->id(), owned->id());
}

// Cloning through a base pointer has to produce the derived kind, so each result is cast back to
// it. Fields that belong to one kind, such as peg health and the relic's bag flag, are checked for
// both sorts of copy where they differ.
TEST(ItemClone, EveryKindClonesToItsOwnKind) {
    auto peg = std::make_shared<PegItem>();
    peg->health = 5;
    // Syncing turns the changed health into live state: max_health becomes 5 and has_health true.
    // The fresh clone keeps the authored health of 5 but returns to a max_health of 1 until it is
    // synced itself.
    peg->sync_health_state();
    test::FakeBoard board;
    peg->board = &board;
    peg->temp = true;

    auto fresh = std::dynamic_pointer_cast<PegItem>(peg->clone_item());
    ASSERT_TRUE(fresh);
    EXPECT_DOUBLE_EQ(fresh->health, 5);
    EXPECT_DOUBLE_EQ(fresh->max_health, 1);
    EXPECT_FALSE(fresh->has_health);
    EXPECT_EQ(fresh->board, nullptr);
    EXPECT_FALSE(fresh->temp);

    auto duplicate = std::dynamic_pointer_cast<PegItem>(peg->clone_runtime_item());
    ASSERT_TRUE(duplicate);
    EXPECT_DOUBLE_EQ(duplicate->max_health, 5);
    EXPECT_TRUE(duplicate->has_health);
    EXPECT_EQ(duplicate->board, nullptr);
    EXPECT_FALSE(duplicate->temp);

    auto relic = std::make_shared<game::RelicItem>();
    relic->set_active_in_bag(true);
    game::RunState run;
    relic->on_equipped(&run);
    EXPECT_EQ(relic->run_state, &run);
    int fired = 0;
    // The handler captures a local by reference. If the copy took over the listeners, emitting on
    // it would raise the count.
    relic->triggered.connect([&] { ++fired; });
    auto relic_copy = std::dynamic_pointer_cast<game::RelicItem>(relic->clone_runtime_item());
    ASSERT_TRUE(relic_copy);
    EXPECT_TRUE(relic_copy->active_in_bag());
    EXPECT_EQ(relic_copy->run_state, nullptr);
    relic_copy->triggered.emit();
    EXPECT_EQ(fired, 0);  // listeners stay with the original

    EXPECT_TRUE(
        std::dynamic_pointer_cast<game::BucketItem>(std::make_shared<game::BucketItem>()->clone_item()));
    EXPECT_EQ(std::make_shared<Item>()->clone_item()->item_type, game::ItemType::Type::ANY);
}

TEST(ItemCharges, InitialChargesAreGivenOnce) {
    struct Case {
        int64_t initial;
        int64_t expected;
    };
    // A negative initial amount is treated as none, so -2 gives 0 charges.
    for (const Case c : {Case{3, 3}, Case{0, 0}, Case{-2, 0}}) {
        auto definition = std::make_shared<BallItem>();
        definition->initial_imperishable_charges = c.initial;
        auto owned = definition->clone_item();
        EXPECT_EQ(owned->imperishable_charges, c.expected) << c.initial;
        // Runs until a consume is refused, which happens at zero, so the count cannot become
        // negative.
        while (owned->consume_imperishable_charge()) {
        }
        // Applying the initial values again must not refill the charges. Otherwise a spent item
        // would regain them whenever this is called twice.
        owned->apply_initial_runtime_values();
        EXPECT_EQ(owned->imperishable_charges, 0) << c.initial;
    }
    // A definition never has its initial values applied.
    auto definition = std::make_shared<BallItem>();
    definition->initial_imperishable_charges = 3;
    definition->clone_item();
    EXPECT_FALSE(definition->initial_runtime_values_applied);
    EXPECT_EQ(definition->imperishable_charges, 0);
}

// Adding zero or a negative amount changes nothing, so charges cannot be taken away through the
// add call. Consuming reports whether there was one to spend.
TEST(ItemCharges, AddAndConsume) {
    Item item;
    EXPECT_EQ(item.add_imperishable_charges(0), 0);
    EXPECT_EQ(item.add_imperishable_charges(-3), 0);
    EXPECT_FALSE(item.consume_imperishable_charge());
    EXPECT_EQ(item.add_imperishable_charges(2), 2);
    EXPECT_TRUE(item.has_imperishable_charges());
    EXPECT_TRUE(item.consume_imperishable_charge());
    EXPECT_TRUE(item.consume_imperishable_charge());
    EXPECT_FALSE(item.has_imperishable_charges());
}

TEST(ItemStats, FieldsAreTheSourceOfTheirBaseValues) {
    BallItem ball;
    game::StatBlock& block = ball.ensure_stat_block();
    // A stat backed by a field reads that field, so this 50 is overridden by damage = 3. "custom"
    // has no field behind it and keeps the 2 written to the block.
    block.set_base_value(game::StatId::DAMAGE, 50);
    block.set_base_value("custom", 2);
    ball.damage = 3;
    EXPECT_DOUBLE_EQ(ball.get_damage_value(), 3);
    EXPECT_DOUBLE_EQ(ball.get_stat_value("custom"), 2);
    EXPECT_DOUBLE_EQ(ball.get_stat_value(game::StatId::SHOP_COST), 1);

    auto source = std::make_shared<PegItem>();
    // The modifier records the source's id and catalog id as values, and asking for the source's
    // id assigns one if it has none yet. The damage becomes 3 * 2 = 6.
    auto modifier = ball.multiply_stat(game::StatId::DAMAGE, 2, "double", "launch", source.get(), 3);
    EXPECT_EQ(modifier->source_item_id, source->id());
    EXPECT_EQ(modifier->source_catalog_id, "peg.empty");
    EXPECT_EQ(modifier->source_rule_index, 3);
    EXPECT_EQ(modifier->duration, "launch");
    EXPECT_DOUBLE_EQ(ball.get_damage_value(), 6);
}

// Reading the score of a peg returns the caller's fallback, here 4. Attempts to modify it return
// null and store nothing, so callers must check the result before using it. Health still works: 1
// + 2 = 3.
TEST(ItemStats, APegHasNoScore) {
    PegItem peg;
    EXPECT_DOUBLE_EQ(peg.get_stat_value(game::StatId::SCORE, nullptr, 4), 4);
    EXPECT_EQ(peg.add_stat_flat(game::StatId::SCORE, 1, "k"), nullptr);
    EXPECT_EQ(peg.multiply_stat(game::StatId::SCORE, 2, "k"), nullptr);
    EXPECT_EQ(peg.set_stat_modifier_value(game::StatId::SCORE, "override", 3, "k"), nullptr);
    EXPECT_TRUE(peg.ensure_stat_block().get_modifiers().empty());
    EXPECT_NE(peg.add_stat_flat(game::StatId::HEALTH, 2, "k"), nullptr);
    EXPECT_DOUBLE_EQ(peg.get_stat_value(game::StatId::HEALTH), 3);
}

TEST(ItemState, SlotsGrowToTheAskedIndex) {
    Item item;
    // Asking for slot 2 creates slots 0 and 1 as well, so the size becomes 3.
    item.ensure_state_slot(2).set("x", 1);
    ASSERT_EQ(item.rule_state.size(), 3u);
    EXPECT_TRUE(item.rule_state[0].empty());
    EXPECT_EQ(item.ensure_state_slot(2).get("x"), eng::Variant(1));

    test::ScopedLogCapture log;
    // A bad index still yields a usable dictionary, so the caller's write does not crash. That
    // dictionary is not part of rule_state, and what was written is gone at the next call.
    item.ensure_state_slot(-1).set("lost", true);
    EXPECT_TRUE(log.contains("Item: "));
    EXPECT_EQ(item.rule_state.size(), 3u);
    EXPECT_FALSE(item.ensure_state_slot(-1).has("lost"));
    // MAX_RULE_STATE_SLOTS is itself out of range. The limit keeps a wild index from growing the
    // list without bound.
    item.ensure_state_slot(Item::MAX_RULE_STATE_SLOTS).set("lost", true);
    EXPECT_EQ(item.rule_state.size(), 3u);
}

// Text may be a tag's number or its exact lower-case name. "10" is the highest number accepted
// here, and "11", "MONEY" and empty text give no tag instead of a default.
TEST(ItemTags, NamedByNumberOrLowerCaseName) {
    EXPECT_EQ(Item::tag_from_text("money"), Item::Tag::MONEY);
    EXPECT_EQ(Item::tag_from_text("10"), Item::Tag::BOMB);
    EXPECT_EQ(Item::tag_from_text("11"), std::nullopt);
    EXPECT_EQ(Item::tag_from_text("MONEY"), std::nullopt);
    EXPECT_EQ(Item::tag_from_text(""), std::nullopt);
    EXPECT_STREQ(Item::tag_name(Item::Tag::SATANIC), "satanic");
    // These rarities are two names for one value, so code cannot tell them apart, and a switch
    // listing both names would not compile.
    EXPECT_EQ(Item::Rarity::UNCOMMON, Item::Rarity::RARE);
    EXPECT_EQ(Item::Rarity::GOD, Item::Rarity::MYTHIC);
}

TEST(ItemKinds, ConstructionDefaults) {
    PegItem peg;
    EXPECT_EQ(peg.display_name, "Empty");
    EXPECT_EQ(peg.catalog_id, "peg.empty");
    EXPECT_DOUBLE_EQ(peg.health, 1);
    // A new peg has a health of 1 but does not use health yet, so a nonzero value alone does not
    // mean that the peg can be worn down.
    EXPECT_FALSE(peg.uses_health());

    BallItem ball;
    EXPECT_EQ(ball.item_type, game::ItemType::Type::BALL);
    EXPECT_EQ(ball.display_name, "Standard Ball");
    EXPECT_DOUBLE_EQ(ball.shop_cost, 1);

    game::RelicItem relic;
    EXPECT_EQ(relic.display_name, "Relic");
    EXPECT_DOUBLE_EQ(relic.shop_cost, 30);

    game::BucketItem bucket;
    EXPECT_EQ(bucket.item_type, game::ItemType::Type::BUCKET);
    EXPECT_EQ(bucket.display_name, "Bucket");
}

}  // namespace
