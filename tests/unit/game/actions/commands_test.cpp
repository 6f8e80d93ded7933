/*
 * Checks command objects in isolation: tests build them through their make factories, mostly with
 * null targets or fakes, and read back fields, describe() output and keys without running a
 * command. The score command gets the closest look, because one object is reused across hits; a
 * helper dirties it, then two tests compare it with a newly made one after a reset and after a
 * re-arm. The remaining tests cover how a source is copied into a command and what is captured
 * from the arguments at creation.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/actions/action_source.h"
#include "game/actions/commands/add_score_command.h"
#include "game/actions/commands/apply_demon_contract_buckets_command.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/modify_value_command.h"
#include "game/actions/commands/queue_relay_chain_command.h"
#include "game/actions/commands/refire_ball_command.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/items/ball_item.h"
#include "game/items/hit_event.h"
#include "game/items/item_rule.h"
#include "game/items/relic_item.h"
#include "tests/support/resolver_fake_board.h"
#include "tests/support/scoped_shipped_texts.h"

namespace {

// The key is the modifier name, then "@" and an owner, then ":" and a rule. The item's instance id
// is preferred over its catalogue id as owner, so two copies of one relic can hold separate
// modifiers. With neither an index nor a rule id the last part is dropped, and with no source only
// "bonus" remains.
TEST(CommandsTest, StatModifierKeyNamesOneRuleOfOneItem) {
    auto relic = std::make_shared<game::RelicItem>();
    relic->item_instance_id = "lucky_relic_3";
    relic->catalog_id = "relic.lucky";
    struct Case {
        const char* label;
        game::ActionSourceRef source;
        int64_t rule_index;
        const char* expected;
    };
    auto catalog_only = std::make_shared<game::ActionSource>();
    catalog_only->catalog_id = "relic.lucky";
    catalog_only->rule_id = "lucky_bonus";
    for (const Case& c :
         {Case{"item and index", game::ActionSource::from_item(relic), 0, "bonus@lucky_relic_3:0"},
          Case{"no index, no rule id", game::ActionSource::from_item(relic), -1, "bonus@lucky_relic_3"},
          Case{"catalogue and rule id", catalog_only, -1, "bonus@relic.lucky:lucky_bonus"},
          Case{"no source", nullptr, -1, "bonus"}}) {
        auto command =
            game::ModifyValueCommand::make_stat(nullptr, "score", "flat_add", 1.0, "bonus", "run", c.source);
        // Set after creation so the case decides the index whatever the factory found. Index 0 is
        // a real rule and must appear as ":0"; -1 stands for no index.
        command->source_rule_index = c.rule_index;
        EXPECT_EQ(command->stat_modifier_key(), c.expected) << c.label;
        // Kept storage holding a longer key, and a shorter one, is written over whole.
        for (std::string kept : {std::string("an_earlier_much_longer_key@someone:12345"), std::string("x")}) {
            // The loop variable is a copy because this call writes into it, and the elements of an
            // initializer list are const.
            command->stat_modifier_key_into(kept);
            EXPECT_EQ(kept, c.expected) << c.label;
        }
    }
}

TEST(CommandsTest, SourcesAreCopiedOnlyWhenGiven) {
    test::ScopedShippedTexts shipped_texts;
    // No source is passed, so the three source fields must keep their empty defaults.
    auto bare = game::RefireBallCommand::make(nullptr);
    EXPECT_EQ(bare->source_item, nullptr);
    EXPECT_EQ(bare->source_catalog_id, "");
    EXPECT_EQ(bare->source_rule_id, "");
    EXPECT_EQ(bare->feedback_text, "Refire");

    auto relic = std::make_shared<game::RelicItem>();
    relic->catalog_id = "relic.echo";
    auto source = game::ActionSource::from_item(relic, "equipped_relic", "echo_rule", "regeneration");
    auto sourced = game::DestroyPegCommand::make(nullptr, game::DestroyKind::ROUND, source);
    EXPECT_EQ(sourced->source_item, relic);
    EXPECT_EQ(sourced->source_catalog_id, "relic.echo");
    EXPECT_EQ(sourced->source_rule_id, "echo_rule");
    const eng::Dictionary description = sourced->describe();
    EXPECT_EQ(description.get("type").as_string(), "destroy_peg");
    EXPECT_EQ(description.get("kind").as_string(), "round");
    // The command was made with a null peg, so describing it must work without one and give an
    // empty id.
    EXPECT_EQ(description.get("peg_catalog_id").as_string(), "");
    // A rule index is found only for a rule of the source item with that id.
    EXPECT_EQ(game::ModifyValueCommand::rule_index_of(source), -1);
}

TEST(CommandsTest, DescriptionsAndFieldsCarryWhatTheirReadersNeed) {
    auto speed = game::AddScoreCommand::make(eng::Variant(40.0), {1.0f, 2.0f});
    // Without attributions the key is absent, not present with an empty list, so readers can test
    // for it with has().
    EXPECT_FALSE(speed->describe().has("score_attribution_entries"));
    speed->score_attribution_entries = {eng::Dictionary{{"delta", 40.0}}};
    EXPECT_TRUE(speed->describe().has("score_attribution_entries"));
    EXPECT_DOUBLE_EQ(speed->describe().get("score_value").as_float(), 40.0);

    auto item = std::make_shared<game::BallItem>();
    item->catalog_id = "ball.slime";
    auto spawn = game::SpawnBallCommand::make(item);
    EXPECT_EQ(spawn->get_field("ball_item").item(), item);
    EXPECT_TRUE(spawn->get_field("is_temp").as_bool());
    // An unknown field name gives a none value, so a caller has to check for it.
    EXPECT_TRUE(spawn->get_field("no_such_field").is_none());
    EXPECT_FALSE(spawn->describe().get("has_initial_velocity").as_bool());

    eng::Dictionary counts{{"bucket.demon", int64_t{3}}};
    auto contract = game::ApplyDemonContractBucketsCommand::make(counts);
    // Changing the caller's dictionary from 3 to 9 after creation must not reach the command,
    // which still reads 3.
    counts.set("bucket.demon", int64_t{9});
    EXPECT_EQ(contract->replacement_catalog_counts.get("bucket.demon").as_int(), 3)
        << "the factory keeps its own copy";
    EXPECT_EQ(contract->minimum_removed, 15);
}

/// A score command as a relic's scoring leaves it: a source, a style, attributions, a crit.
game::AddScoreCommandRef used_score_command() {
    auto relic = std::make_shared<game::RelicItem>();
    relic->catalog_id = "relic.echo";
    auto used =
        game::AddScoreCommand::make(eng::Variant(40.0), {1.0f, 2.0f}, true,
                                    game::ActionSource::from_item(relic, "equipped_relic", "echo_rule"));
    // These fields are set to non-default values so that one missed by a reset shows up in the
    // comparisons.
    used->bypass_bucket_expression = true;
    used->feedback_style = "speed_score";
    used->score_attribution_entries = {eng::Dictionary{{"delta", 40.0}}};
    return used;
}

TEST(CommandsTest, AScoreCommandResetReadsAsANewOne) {
    // The resolver reuses one score command for every hit: nothing of the last use may show.
    auto used = used_score_command();
    used->reset_to_new();
    // The score is set after the reset, since it has to survive it. Both value and position differ
    // from the used command's 40 and (1, 2), so leftovers would be seen.
    used->set_score(eng::Variant(7.0), {3.0f, 4.0f});
    const auto fresh = game::AddScoreCommand::make(eng::Variant(7.0), {3.0f, 4.0f});
    EXPECT_EQ(used->describe(), fresh->describe());
    // Equal descriptions prove only what describe() reports, so the source and the other fields
    // are also compared directly.
    EXPECT_EQ(used->source, nullptr);
    EXPECT_EQ(used->source_item, nullptr);
    EXPECT_EQ(used->source_catalog_id, "");
    EXPECT_EQ(used->source_rule_id, "");
    EXPECT_EQ(used->feedback_style, "");
    EXPECT_TRUE(used->score_attribution_entries.empty());
    EXPECT_FALSE(used->bypass_bucket_expression);
    EXPECT_FALSE(used->is_crit);
}

TEST(CommandsTest, AScoreCommandReArmedReadsAsANewOneOfItsFigure) {
    // What the resolver does to its kept command for each hit's score: every field of the last
    // use goes, a figure that is no number reads as a new command's would.
    for (const double figure : {7.0, -2.5, std::numeric_limits<double>::quiet_NaN()}) {
        auto used = used_score_command();
        // One call has to both clear and refill the command; no reset_to_new() comes first.
        used->rearm_score(figure, {3.0f, 4.0f}, false);
        const auto fresh = game::AddScoreCommand::make(eng::Variant(figure), {3.0f, 4.0f});
        EXPECT_EQ(used->describe(), fresh->describe()) << figure;
        EXPECT_EQ(used->source, nullptr);
        EXPECT_EQ(used->source_item, nullptr);
        EXPECT_TRUE(used->score_attribution_entries.empty());
        EXPECT_EQ(used->canvas_position, fresh->canvas_position);
    }
}

TEST(CommandsTest, RelayChainIsFilledWhenMade) {
    test::ResolverFakePeg source;
    source.slot = 4;
    source.position = {10.0f, 20.0f};
    test::ResolverFakePeg first;
    first.slot = 7;
    first.position = {30.0f, 40.0f};
    test::ResolverFakeBall ball;
    ball.carried_item = std::make_shared<game::BallItem>();
    auto hit = std::make_shared<game::HitEvent>();
    // Depth and bumps get different numbers so that swapping them would fail the test.
    hit->effect_chain_depth = 2;
    hit->bumps_this_fire = 5;
    auto relay = game::QueueRelayChainCommand::make(&source, {&first}, &ball, hit);
    EXPECT_EQ(relay->source_peg_slot, 4);
    // Slots and positions are parallel lists: index 0 in both belongs to the same target peg.
    EXPECT_EQ(relay->target_peg_slots, std::vector<int64_t>{7});
    EXPECT_EQ(relay->target_positions[0], first.position);
    EXPECT_EQ(relay->ball_instance_id, ball.id());
    // The ball and the item it carries have separate ids, and the relay records both.
    EXPECT_EQ(relay->ball_item_id, ball.carried_item->id());
    EXPECT_EQ(relay->effect_chain_depth, 2);
    EXPECT_EQ(relay->bumps_this_fire, 5);
    // Only the lower bound is checked, so the animation length can be tuned without touching this
    // test.
    EXPECT_GE(relay->animation_seconds, 0.0);
}

}  // namespace
