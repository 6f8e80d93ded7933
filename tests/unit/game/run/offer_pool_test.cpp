/*
 * Checks which items an offer pool lets through, how rarity weights and unlock rules decide that,
 * and how shop offers, rewards and starting balls are rolled. The first tests call the config, the
 * rules and weighted_pick directly on hand-made values. The fixture tests follow one order: add
 * items to the content, call service() to write them and drop the cached catalogue, then query
 * candidates or roll. The service, the item database and the run are joined by pointers, so owning
 * an item or making an offer changes what a later query returns. The last tests roll over shipped
 * content, or over a small written one for the error paths.
 */
#include "game/run/offer_pool_service.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "game/items/run_state.h"
#include "game/run/items_database.h"
#include "game/run/offer_pool_context.h"
#include "game/run/owned_item_unlock_rule.h"
#include "game/run/progress_unlock_rule.h"
#include "game/run/reward_roll.h"
#include "game/run/start_ball_roll.h"
#include "tests/support/economy_catalogue.h"
#include "tests/support/log_capture.h"

namespace {

using game::Item;
using game::OfferPool;
using game::OfferPoolConfig;
using game::OfferPoolService;

// Keeps order and duplicates, so callers can compare a whole sequence or count repeats. Every
// reference must be non-null, since each one is dereferenced.
std::vector<std::string> ids_of(const std::vector<game::ItemRef>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) {
        ids.push_back(item->catalog_id);
    }
    return ids;
}

std::vector<std::string> ids_of(const std::vector<game::ItemManifestEntry>& entries) {
    std::vector<std::string> ids;
    for (const auto& entry : entries) {
        ids.push_back(entry.catalog_id);
    }
    return ids;
}

TEST(OfferPoolConfigTest, CurveIndexByStage) {
    struct Case {
        int64_t level, round, curves, expected;
    };
    // Level 1 spreads its rounds over three curves: rounds 1 and 2 give 0, round 3 gives 1, rounds
    // 4 and 5 give 2. Level 0 reads like level 1. Level 2 gives 3 and level 3 onward gives 4,
    // capped at the last curve: level 2 with only two curves gives 1 instead of 3.
    for (const Case& c :
         {Case{1, 1, 5, 0}, Case{1, 2, 5, 0}, Case{1, 3, 5, 1}, Case{1, 4, 5, 2}, Case{1, 5, 5, 2},
          Case{0, 4, 5, 2}, Case{2, 1, 5, 3}, Case{3, 2, 5, 4}, Case{9, 1, 5, 4}, Case{2, 1, 2, 1}}) {
        EXPECT_EQ(OfferPoolConfig::curve_index(c.level, c.round, c.curves), c.expected)
            << "level " << c.level << " round " << c.round << " curves " << c.curves;
    }
}

TEST(OfferPoolConfigTest, RarityWeightsFallBackToZero) {
    OfferPoolConfig config;
    // Pool 0 gets two curves, each indexed by rarity. Level 1 round 3 selects curve 1, so rarity 1
    // there weighs 2, while round 4 would need a curve 2 that does not exist.
    config.rarity_weights_by_pool[0] = {{10, 1}, {20, 2}};
    EXPECT_EQ(config.get_rarity_weight(0, 1, 1, 0), 10);
    EXPECT_EQ(config.get_rarity_weight(0, 1, 3, 1), 2);
    EXPECT_EQ(config.get_rarity_weight(0, 1, 4, 0), 0);   // level 1 past the last curve
    EXPECT_EQ(config.get_rarity_weight(0, 5, 1, 0), 20);  // later levels use the last curve
    EXPECT_EQ(config.get_rarity_weight(0, 1, 1, 3), 0);   // rarity past the curve
    EXPECT_EQ(config.get_rarity_weight(1, 1, 1, 0), 0);   // pool without curves
}

TEST(OfferPoolConfigTest, FirstEntryCountsAndLocks) {
    // ball.a is listed twice with different pools, and the second entry must be ignored rather
    // than merged: pool 1 stays closed to it. The rule list starts with an unknown kind to show
    // that it is logged and skipped while the rule after it still loads.
    eng::Dictionary data = eng::Json::parse_object(R"({
        "offer_pool_entries": [
            {"catalog_id": "ball.a", "pools": [0], "locked_in_pools": [0]},
            {"catalog_id": "ball.a", "pools": [1]}
        ],
        "rules": [{"kind": "NoSuchRule"}, {"kind": "ProgressUnlockRule", "target_catalog_ids": ["ball.a"], "pools": [0]}]
    })",
                                                   "test");
    test::ScopedLogCapture log;
    const OfferPoolConfig config = OfferPoolConfig::from_dictionary(data);
    EXPECT_TRUE(config.has_pool("ball.a", 0));
    EXPECT_FALSE(config.has_pool("ball.a", 1));
    EXPECT_TRUE(config.is_locked("ball.a", 0));
    // An id with no entry counts as not locked; has_pool is what keeps it out of a pool.
    EXPECT_FALSE(config.is_locked("ball.b", 0));
    EXPECT_EQ(config.rules.size(), 1u);
    EXPECT_TRUE(log.contains("unknown unlock rule kind: NoSuchRule"));
}

TEST(OfferPoolUnlockRules, ProgressOpensFromLevelAndRound) {
    game::ProgressUnlockRule rule;
    rule.target_catalog_ids = {"relic.x"};
    rule.pools = {0};
    rule.min_current_level = 2;
    rule.min_level_round = 3;
    game::ItemManifestEntry entry;
    entry.catalog_id = "relic.x";
    struct Case {
        int64_t level, round;
        bool open;
    };
    // Level and round compare as a pair, level first. With a minimum of level 2 round 3, 3:1 is
    // open although its round is below 3, because the level is already past the minimum. 1:5 stays
    // closed however high the round is.
    for (const Case& c : {Case{2, 3, true}, Case{3, 1, true}, Case{2, 2, false}, Case{1, 5, false}}) {
        // The context gets null pointers, so the rule has to decide from the level and round set
        // here.
        game::OfferPoolContext ctx(nullptr, nullptr, 0);
        ctx.current_level = c.level;
        ctx.level_round = c.round;
        EXPECT_EQ(rule.is_unlocked(ctx, entry, 0), c.open) << c.level << ":" << c.round;
        // The rule names pool 0 only, so it never unlocks the same entry for pool 1, even when the
        // progress is enough.
        EXPECT_FALSE(rule.is_unlocked(ctx, entry, 1));
    }
}

TEST(OfferPoolUnlockRules, OwnedItemTriggers) {
    game::ItemManifestEntry entry;
    entry.catalog_id = "relic.x";
    auto make = [](std::vector<std::string> triggers, bool all) {
        game::OwnedItemUnlockRule rule;
        rule.trigger_catalog_ids = std::move(triggers);
        rule.target_catalog_ids = {"relic.x"};
        rule.pools = {0};
        rule.require_all_triggers = all;
        return rule;
    };
    game::OfferPoolContext ctx(nullptr, nullptr, 0);
    // Triggers are looked up in the counts of items seen, not in a list of held items. One trigger
    // out of two satisfies the any mode and fails the all mode.
    ctx.seen_permanent_item_counts.set("peg.a", 1);
    EXPECT_TRUE(make({"peg.a", "peg.b"}, false).is_unlocked(ctx, entry, 0));
    EXPECT_FALSE(make({"peg.a", "peg.b"}, true).is_unlocked(ctx, entry, 0));
    // With no triggers the two modes part: "all of none" holds and unlocks, while "any of none"
    // finds nothing and stays locked.
    EXPECT_TRUE(make({}, true).is_unlocked(ctx, entry, 0));
    EXPECT_FALSE(make({}, false).is_unlocked(ctx, entry, 0));
    ctx.seen_permanent_item_counts.set("peg.b", 2);
    EXPECT_TRUE(make({"peg.a", "peg.b"}, true).is_unlocked(ctx, entry, 0));
    game::OwnedItemUnlockRule later = make({"peg.a"}, false);
    // The level minimum applies on top of the triggers: peg.a has been seen, yet the rule stays
    // closed because the context has not reached level 2.
    later.min_current_level = 2;
    EXPECT_FALSE(later.is_unlocked(ctx, entry, 0));
}

TEST(OfferPoolWeightedPick, RunningSumAndZeroTotal) {
    struct Scripted {
        double unit;
        int64_t expected;
    };
    // With weights 1, 3 the boundary lies at 0.25 of the draw; exact ties go to the earlier entry.
    const std::vector<double> weights = {1.0, 3.0};
    // Two generators with the same seed give the same first number, so probe reveals the value the
    // pick is about to draw. A draw of 0.2 scales to 0.8 and picks index 0; 0.5 scales to 2.0 and
    // picks index 1. An extra draw inside weighted_pick before this one would break the match.
    for (uint64_t seed = 1; seed < 40; ++seed) {
        eng::Rng probe(seed);
        const double unit = probe.randf();
        eng::Rng rng(seed);
        EXPECT_EQ(OfferPoolService::weighted_pick(weights, rng), unit * 4.0 <= 1.0 ? 0 : 1) << seed;
    }
    eng::Rng rng(5);
    eng::Rng reference(5);
    // When all weights are zero the pick falls back to a uniform index, taken with a single
    // randi_range over the whole list; the reference generator repeats that call. An empty list
    // has no valid index and gives -1.
    EXPECT_EQ(OfferPoolService::weighted_pick({0.0, 0.0, 0.0}, rng), reference.randi_range(0, 2));
    EXPECT_EQ(OfferPoolService::weighted_pick({}, rng), -1);
}

// Members are built in declaration order, and database takes run.get(), so run must stay above it.
// Destruction runs in reverse, so the database goes before the run it points to.
class OfferPoolFixtureTest : public ::testing::Test {
protected:
    void SetUp() override { run->current_level = 1; }

    /// Writes the content, starts the catalogue over it and makes a service that reads it.
    OfferPoolService service(const eng::Dictionary& config) {
        // Items must be added to the content before this call. Writing comes before the reset so
        // that the next catalogue read finds the new files instead of entries cached by an earlier
        // test. The returned service keeps pointers to the fixture's run and database and must not
        // outlive them.
        content.write(config);
        game::ItemsDatabase::reset_process_caches();
        return OfferPoolService(run.get(), &database);
    }
    // Needs the catalogue written and the id present in it, because the template is dereferenced
    // at once. Adding goes through the database, which the locked-entry test relies on for the
    // item to count as a trigger.
    game::ItemRef own(const std::string& catalog_id) {
        game::ItemRef item = database.get_template_by_catalog_id(catalog_id)->clone_item();
        database.add_item(item, false);
        return item;
    }

    test::EconomyFixtureContent content;
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    // Not made through the constructor: the manifest is written by each test first.
    game::ItemsDatabase database = make_database(run.get());

    // The null run passed to the constructor is replaced straight after, and the log is captured
    // so that messages from this step do not reach the test output.
    static game::ItemsDatabase make_database(game::RunState* state) {
        test::ScopedLogCapture quiet;
        game::ItemsDatabase database(nullptr);
        database.run_state = state;
        return database;
    }
};

TEST_F(OfferPoolFixtureTest, CandidatesFilterInOrderAndWalkKindsInOrder) {
    // The items are added relic first, yet the result must come out as balls, pegs, relics, so the
    // order follows the kinds and not the content. Three items drop out: ball.unlisted has no pool
    // entry, bucket.b is listed but its kind is not offered, and ball.owned_unique is already
    // held.
    content.add_item("relic", "relic.r", 0);
    content.add_item("peg", "peg.p", 0);
    content.add_item("ball", "ball.rare", 1);
    content.add_item("ball", "ball.c", 0);
    content.add_item("ball", "ball.unlisted", 0);
    content.add_item("bucket", "bucket.b", 0);
    content.add_item("ball", "ball.owned_unique", 0, true);
    OfferPoolService pools = service(test::EconomyFixtureContent::pool_config(
        {"relic.r", "peg.p", "ball.rare", "ball.c", "bucket.b", "ball.owned_unique"}));
    own("ball.owned_unique");

    EXPECT_EQ(ids_of(pools.get_candidate_entries(OfferPool::Type::SHOP)),
              (std::vector<std::string>{"ball.rare", "ball.c", "peg.p", "relic.r"}));
    // The rarity range removes ball.rare. relic.r is common and inside the range, so its absence
    // comes from the final false, which leaves relics out.
    EXPECT_EQ(ids_of(pools.get_candidate_entries(OfferPool::Type::SHOP, Item::Rarity::COMMON,
                                                 Item::Rarity::COMMON, false)),
              (std::vector<std::string>{"ball.c", "peg.p"}));
    EXPECT_TRUE(pools.get_candidate_entries(OfferPool::Type::DERIVED).empty());
}

TEST_F(OfferPoolFixtureTest, UniqueAppearsAtMostOncePerBatch) {
    content.add_item("relic", "relic.one", 0, true);
    content.add_item("ball", "ball.many", 0);
    OfferPoolService alone = service(test::EconomyFixtureContent::pool_config({"relic.one"}));
    eng::Rng rng(11);
    // Three items are asked for but the only candidate is unique, so the batch comes back short
    // with one item instead of repeating it.
    EXPECT_EQ(ids_of(alone.roll_items(OfferPool::Type::SHOP, 3, Item::Rarity::COMMON, Item::Rarity::MYTHIC,
                                      true, &rng)),
              (std::vector<std::string>{"relic.one"}));

    OfferPoolService mixed = service(test::EconomyFixtureContent::pool_config({"relic.one", "ball.many"}));
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        eng::Rng seeded(seed);
        const auto ids = ids_of(mixed.roll_items(OfferPool::Type::SHOP, 3, Item::Rarity::COMMON,
                                                 Item::Rarity::MYTHIC, true, &seeded));
        // With a repeatable ball in the pool the batch must be full for every seed: once the relic
        // has been taken, the ball fills the remaining places.
        EXPECT_EQ(ids.size(), 3u);
        EXPECT_LE(std::count(ids.begin(), ids.end(), "relic.one"), 1) << seed;
    }
}

TEST_F(OfferPoolFixtureTest, NonUniqueFillsTheCountWithFreshClones) {
    content.add_item("ball", "ball.many", 0);
    OfferPoolService pools = service(test::EconomyFixtureContent::pool_config({"ball.many"}));
    eng::Rng rng(2);
    const auto items =
        pools.roll_items(OfferPool::Type::REWARD, 4, Item::Rarity::COMMON, Item::Rarity::MYTHIC, true, &rng);
    ASSERT_EQ(items.size(), 4u);
    // A set drops duplicates, so four ids remain only if the four items, all from one template,
    // are separate instances.
    std::set<std::string> instance_ids;
    for (const auto& item : items) {
        instance_ids.insert(item->id());
    }
    EXPECT_EQ(instance_ids.size(), 4u);
}

TEST_F(OfferPoolFixtureTest, OnceOfferItemsAreOfferedOncePerRun) {
    content.add_item("relic", "relic.sacrifice", 1);
    content.add_item("ball", "ball.many", 0);
    OfferPoolService pools =
        service(test::EconomyFixtureContent::pool_config({"relic.sacrifice", "ball.many"}));
    bool offered = false;
    // Whether a given seed offers the relic is left to chance, so the loop tries up to 30 batches
    // and stops at the first that does. The relic is not marked unique, yet one batch may hold it
    // only once.
    for (uint64_t seed = 1; seed <= 30 && !offered; ++seed) {
        eng::Rng rng(seed);
        const auto ids = ids_of(pools.roll_items(OfferPool::Type::SHOP, 6, Item::Rarity::COMMON,
                                                 Item::Rarity::MYTHIC, true, &rng));
        EXPECT_LE(std::count(ids.begin(), ids.end(), "relic.sacrifice"), 1);
        offered = std::count(ids.begin(), ids.end(), "relic.sacrifice") == 1;
    }
    ASSERT_TRUE(offered);
    // The roll itself records the offer on the run; nothing was bought or added to the item pool
    // here.
    EXPECT_EQ(run->once_offer_item_seen_count("relic.sacrifice"), 1);
    // Never again in this run, bought or not.
    EXPECT_EQ(ids_of(pools.get_candidate_entries(OfferPool::Type::SHOP)),
              (std::vector<std::string>{"ball.many"}));
}

TEST_F(OfferPoolFixtureTest, BostcoCardNeverPastFour) {
    content.add_item("relic", "relic.bostco_card", 0);
    content.add_item("ball", "ball.many", 0);
    OfferPoolService pools =
        service(test::EconomyFixtureContent::pool_config({"relic.bostco_card", "ball.many"}));
    // The card is not marked unique, so copies are allowed up to a limit. Four of them in the
    // run's item pool make it drop out of the candidates, leaving only the ball.
    for (int i = 0; i < 4; ++i) {
        game::ItemRef card = database.get_template_by_catalog_id("relic.bostco_card")->clone_item();
        run->item_pool.push_back(card);
    }
    EXPECT_EQ(ids_of(pools.get_candidate_entries(OfferPool::Type::SHOP)),
              (std::vector<std::string>{"ball.many"}));
}

TEST_F(OfferPoolFixtureTest, LockedEntryOpensAfterBothTriggersAndStaysOpen) {
    content.add_item("peg", "peg.a", 0);
    content.add_item("peg", "peg.b", 0);
    content.add_item("relic", "relic.locked", 0);
    eng::Dictionary config = test::EconomyFixtureContent::pool_config({"peg.a", "peg.b", "relic.locked"});
    eng::Dictionary data = eng::Json::parse_object(R"({
        "offer_pool_entries": [{"catalog_id": "relic.locked", "pools": [0, 1], "locked_in_pools": [0]}],
        "rules": [{"kind": "OwnedItemUnlockRule", "trigger_catalog_ids": ["peg.a", "peg.b"],
                   "target_catalog_ids": ["relic.locked"], "pools": [0], "require_all_triggers": true}]})",
                                                   "test");
    // The locked entry has to come first in the merged array. pool_config lists relic.locked as
    // well, and since the first entry for an id wins, the opposite order would leave it without
    // its lock.
    eng::Array entries = data.get("offer_pool_entries").as_array();
    // A named variable keeps the value alive for the whole loop. Before C++23, a temporary used
    // inside a range-for header is destroyed before the first pass.
    const eng::Variant listed = config.get("offer_pool_entries");
    for (const eng::Variant& entry : listed.as_array()) {
        entries.push_back(entry);
    }
    config.set("offer_pool_entries", entries);
    config.set("rules", data.get("rules"));
    OfferPoolService pools = service(config);
    // Asks the service again on every call, so each check sees the run as it is at that moment.
    auto has_locked = [&](OfferPool::Type pool) {
        const auto ids = ids_of(pools.get_candidate_entries(pool));
        return std::find(ids.begin(), ids.end(), "relic.locked") != ids.end();
    };

    EXPECT_FALSE(has_locked(OfferPool::Type::SHOP));
    // The lock covers pool 0 only, so the same entry is offered as a reward from the start, with
    // no trigger owned.
    EXPECT_TRUE(has_locked(OfferPool::Type::REWARD));
    own("peg.a");
    EXPECT_FALSE(has_locked(OfferPool::Type::SHOP));
    const game::ItemRef b = own("peg.b");
    EXPECT_TRUE(has_locked(OfferPool::Type::SHOP));
    // Removing the peg takes it out of the held items but not out of the seen counts that the rule
    // reads, so an unlocked entry does not lock again.
    std::erase(run->item_pool.edit(), b);  // sold
    EXPECT_TRUE(has_locked(OfferPool::Type::SHOP));
}

TEST_F(OfferPoolFixtureTest, MissingDefinitionSpendsTheAttempt) {
    // The last false gives the ball a catalogue entry without a definition to load. A failed pick
    // uses up one of the three attempts, so the roll ends with an empty batch instead of retrying
    // forever.
    content.add_item("ball", "ball.ghost", 0, false, {}, false);
    OfferPoolService pools = service(test::EconomyFixtureContent::pool_config({"ball.ghost"}));
    test::ScopedLogCapture log;
    eng::Rng rng(1);
    EXPECT_TRUE(
        pools.roll_items(OfferPool::Type::SHOP, 3, Item::Rarity::COMMON, Item::Rarity::MYTHIC, true, &rng)
            .empty());
}

// Declaration order matters: the content comes first, then the run, the database that points to
// it, and the service that points to both.
class OfferPoolShippedTest : public ::testing::Test {
protected:
    test::EconomyShippedContent content;
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    game::ItemsDatabase database{run.get()};
    OfferPoolService pools{run.get(), &database};
};

TEST_F(OfferPoolShippedTest, RewardsStayBelowMythicInLevelOne) {
    bool saw_mythic_later = false;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        eng::Rng rng(seed);
        run->current_level = 1;
        run->level_round = 5;
        const auto rewards = game::RewardRoll::roll(pools, 1, 5, &rng);
        EXPECT_EQ(rewards.size(), 3u);
        for (const auto& item : rewards) {
            EXPECT_NE(item->rarity, Item::Rarity::MYTHIC) << seed;
        }
        eng::Rng later_rng(seed);
        run->current_level = 4;
        // Level 4 must produce a mythic item at least once in 60 seeds. Without this the level 1
        // check could pass simply because mythic items are never rolled at all.
        for (const auto& item : game::RewardRoll::roll(pools, 4, 1, &later_rng)) {
            saw_mythic_later = saw_mythic_later || item->rarity == Item::Rarity::MYTHIC;
        }
    }
    EXPECT_TRUE(saw_mythic_later);
}

TEST_F(OfferPoolShippedTest, StartBallsAreStandardFirstThenCommonAndSeeded) {
    eng::Rng rng = run->make_content_rng("start_balls");
    const auto balls = game::StartBallRoll::roll(database, &rng);
    ASSERT_EQ(balls.size(), 4u);
    EXPECT_EQ(balls[0]->catalog_id, "ball.standard");
    for (const auto& ball : balls) {
        EXPECT_EQ(ball->rarity, Item::Rarity::COMMON);
        EXPECT_EQ(ball->item_type, game::ItemType::Type::BALL);
    }
    // Rolling only returns the balls; putting them into the run is left to the caller.
    EXPECT_TRUE(run->item_pool.empty());

    std::unique_ptr<game::RunState> twin = game::RunState::generate_new_run();
    // The content generator derives from the run's seed, so a second run given the same seed must
    // roll the same balls. Catalogue ids are compared because the items themselves are separate
    // objects.
    twin->run_seed = run->run_seed;
    game::ItemsDatabase twin_database(twin.get());
    eng::Rng twin_rng = twin->make_content_rng("start_balls");
    EXPECT_EQ(ids_of(game::StartBallRoll::roll(twin_database, &twin_rng)), ids_of(balls));

    // Even with a count of zero the guaranteed standard ball is still returned.
    run->set_balls_per_run(0);
    EXPECT_EQ(ids_of(game::StartBallRoll::roll(database, &rng)), (std::vector<std::string>{"ball.standard"}));
}

TEST(OfferPoolStartRollErrors, MissingStandardBallAndEmptyPool) {
    test::EconomyFixtureContent content;
    content.add_item("ball", "ball.other");
    content.write(test::EconomyFixtureContent::pool_config({}));
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    game::ItemsDatabase database(run.get());
    {
        // The inner block ends this capture before the next one starts, so the two messages are
        // checked separately. Without the guaranteed ball the whole roll is empty, not just
        // missing its first place.
        test::ScopedLogCapture log;
        EXPECT_TRUE(game::StartBallRoll::roll(database, nullptr).empty());
        EXPECT_TRUE(
            log.contains("StartBallRoll.roll: guaranteed start ball template not found: ball.standard"));
    }
    content.add_item("ball", "ball.standard");
    content.write(test::EconomyFixtureContent::pool_config({}));
    // The same database object is used again, so the caches have to be dropped for it to find the
    // ball just written.
    game::ItemsDatabase::reset_process_caches();
    test::ScopedLogCapture log;
    // Both balls now exist, but the pool config lists neither, so there is nothing to draw the
    // others from. The standard ball is fetched by its id and survives; the shortage is only
    // logged.
    EXPECT_EQ(ids_of(game::StartBallRoll::roll(database, nullptr)),
              (std::vector<std::string>{"ball.standard"}));
    EXPECT_TRUE(log.contains("StartBallRoll.roll: common ball pool is empty"));
}

}  // namespace
