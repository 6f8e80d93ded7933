/*
 * Checks the item catalogue: loading definitions from a manifest, picking random items from the
 * offer pools, equipping new items into a run, and building the relic lists and the rule registry
 * from that run. Tests on the shipped content pair one run with one database and change the run
 * between reads. Most tests on a fixture catalogue first add items, then write the manifest and
 * pool config, and only then look anything up, because lookups read those files. Load failures are
 * checked through captured log lines. The database hands out shared definitions, so items that
 * join a run are clones or newly made objects.
 */
#include "game/run/items_database.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "engine/core/files.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_item.h"
#include "game/items/item_rule.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rules/generated_rules_source.h"
#include "game/items/rules/rule_binding.h"
#include "game/items/rules/rule_registry.h"
#include "game/items/run_state.h"
#include "tests/support/economy_catalogue.h"
#include "tests/support/log_capture.h"

namespace {

using game::Item;
using game::ItemsDatabase;

/// Registers one "bucket_land" binding per owner, so the registry's order shows the build order.
/// On a peg it also answers the regeneration hook by replacing the peg's rules with one copy.
class OrderProbeRule : public game::ItemRule, public game::GeneratedRulesSource {
public:
    // Held by pointer so that copies made by clone() raise the same counter; a plain int would
    // count for each copy apart.
    std::shared_ptr<int> refreshes = std::make_shared<int>(0);

    std::shared_ptr<game::ItemRule> clone() const override { return std::make_shared<OrderProbeRule>(*this); }
    // Registers this rule itself through shared_from_this, so it must already be owned by a shared
    // pointer. The handler does nothing, because only the place of the binding in the registry is
    // looked at.
    void setup_rules(game::RuleRegistry& registry, Item* owner, int64_t rule_index) override {
        registry.register_binding(
            game::RuleBinding::make("order_probe", game::ActionType::BUCKET_LAND, game::ActionPhase::MODIFY,
                                    game::RuleContext::handler([](game::RuleContext&) {}))
                ->with_owner(owner, shared_from_this(), rule_index));
    }
    void refresh_generated_rules(game::PegItem& peg, game::ItemTemplateSource*,
                                 game::GameplayBoard*) override {
        // Counted before the list is replaced: the assignment below can drop this rule from the
        // peg's own list while it is still running. In the registry test the local probe pointer
        // keeps it alive.
        ++*refreshes;
        peg.rules = {clone(), clone()};
    }
};

// Slots are ordered by their distance from the middle, the lower index first when two are equally
// far. For 27 slots the middle is 13, then come 12 and 14, 11 and 15, and so on out to 0 and 26.
TEST(ItemsDatabaseStatic, CentreOutSlotOrder) {
    EXPECT_EQ(ItemsDatabase::centre_out_slot_order(27),
              (std::vector<int64_t>{13, 12, 14, 11, 15, 10, 16, 9, 17, 8, 18, 7, 19, 6,
                                    20, 5,  21, 4,  22, 3,  23, 2, 24, 1, 25, 0, 26}));
    // An even count has no single middle: for 26 slots, 12 and 13 are equally near, so the lower
    // one leads and the order ends with 0 and 25.
    const std::vector<int64_t> even = ItemsDatabase::centre_out_slot_order(26);
    // The iterator ranges below need at least four entries.
    ASSERT_EQ(even.size(), 26u);
    EXPECT_EQ(std::vector<int64_t>(even.begin(), even.begin() + 4), (std::vector<int64_t>{12, 13, 11, 14}));
    EXPECT_EQ(std::vector<int64_t>(even.end() - 2, even.end()), (std::vector<int64_t>{0, 25}));
    EXPECT_EQ(ItemsDatabase::centre_out_slot_order(1), (std::vector<int64_t>{0}));
    // No slots gives an empty list, not a list with slot 0.
    EXPECT_TRUE(ItemsDatabase::centre_out_slot_order(0).empty());
}

TEST(ItemsDatabaseStatic, RarityKeys) {
    using R = Item::Rarity;
    // An empty filter means every rarity and has a key of its own.
    EXPECT_EQ(ItemsDatabase::rarity_key({}), "*");
    EXPECT_EQ(ItemsDatabase::rarity_key({R::COMMON}), "0");
    // The numbers are sorted before they are joined, so {RARE, COMMON} and {COMMON, RARE} share
    // the key "0,1".
    EXPECT_EQ(ItemsDatabase::rarity_key({R::RARE, R::COMMON}), "0,1");
    EXPECT_EQ(ItemsDatabase::rarity_key({R::MYTHIC, R::EPIC, R::COMMON}), "0,2,3");
}

class ItemsDatabaseShippedTest : public ::testing::Test {
protected:
    test::EconomyShippedContent content;
    // The database below is built from this pointer, so run must be declared first; destruction in
    // reverse order then removes the database before the run it points to.
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    ItemsDatabase database{run.get()};
};

TEST_F(ItemsDatabaseShippedTest, DefinitionsAreSharedAcrossInstances) {
    std::unique_ptr<game::RunState> other_run = game::RunState::generate_new_run();
    // A second database on another run, so that an equal pointer can only come from definitions
    // shared between instances.
    ItemsDatabase other(other_run.get());
    const game::ItemRef first = database.get_template_by_catalog_id("ball.standard");
    ASSERT_TRUE(first);
    EXPECT_EQ(other.get_template_by_catalog_id("ball.standard"), first);
    EXPECT_TRUE(
        ItemsDatabase::is_template_cached(ItemsDatabase::get_entry_by_catalog_id("ball.standard")->path));
    EXPECT_EQ(database.get_ball_template_by_catalog_id("ball.standard"), first);
    // The typed lookups check the kind: a ball's id gives null when a peg is asked for, as an
    // unknown id does below.
    EXPECT_FALSE(database.get_peg_template_by_catalog_id("ball.standard"));
    EXPECT_FALSE(database.get_template_by_catalog_id("ball.nowhere"));
}

TEST_F(ItemsDatabaseShippedTest, DefinitionsCarryKindFieldsAndRules) {
    auto bucket =
        std::dynamic_pointer_cast<game::BucketItem>(database.get_template_by_catalog_id("bucket.x2_1"));
    // The cast gives null for an item of another class, so this also checks that the definition
    // was built as a bucket.
    ASSERT_TRUE(bucket);
    EXPECT_DOUBLE_EQ(bucket->get_configured_score_value(), 2.0);
    EXPECT_DOUBLE_EQ(bucket->get_configured_cash_value(), 1.0);
    auto penalty =
        std::dynamic_pointer_cast<game::BucketItem>(database.get_template_by_catalog_id("bucket.penalty_x1"));
    ASSERT_TRUE(penalty);
    // Only the sign is checked, so the size of the penalty can be tuned without touching this
    // test.
    EXPECT_LT(penalty->get_configured_score_value(), 0.0);

    auto peg = database.get_peg_template_by_catalog_id("peg.empty");
    ASSERT_TRUE(peg);
    EXPECT_FALSE(peg->board_slot_empty) << "the plain peg is drawn and hit like any other";
    EXPECT_TRUE(peg->sellable);
    EXPECT_EQ(peg->display_name, "Empty");
    EXPECT_EQ(peg->item_type, game::ItemType::Type::PEG);
}

TEST_F(ItemsDatabaseShippedTest, SeededCommonBallPicksMatchAndAreFreshClones) {
    // Two generators with the same seed; a single one would have moved on after the first pick and
    // could choose another ball.
    eng::Rng first_rng(1234);
    eng::Rng second_rng(1234);
    const game::ItemRef first = database.get_random_ball({Item::Rarity::COMMON}, &first_rng);
    const game::ItemRef second = database.get_random_ball({Item::Rarity::COMMON}, &second_rng);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->catalog_id, second->catalog_id);
    EXPECT_EQ(first->rarity, Item::Rarity::COMMON);
    // Equal catalogue ids but separate instance ids: each pick is a clone of its own.
    EXPECT_NE(first->id(), second->id());
    // Handing out the definition itself would let one run change the item for all.
    EXPECT_NE(first, database.get_template_by_catalog_id(first->catalog_id));
}

TEST_F(ItemsDatabaseShippedTest, AutoEquipPlacesPegsCentreOut) {
    // Slots 13 and 12 are the first two in centre-out order, so the new peg must go to the third,
    // 14.
    run->peg_layout = {{"placed_a", 13}, {"placed_b", 12}};
    const game::ItemRef peg = database.get_random_peg({Item::Rarity::COMMON});
    ASSERT_TRUE(peg);
    database.add_item(peg);
    ASSERT_EQ(run->peg_layout.size(), 3u);
    EXPECT_EQ(run->peg_layout[2], (game::RunState::PegPlacement{peg->id(), 14}));
    // Adding an item also records that it has been seen.
    EXPECT_EQ(run->permanent_item_seen_count(peg->catalog_id), 1);

    run->peg_layout.clear();
    // Fills every slot so that the next peg finds no place.
    for (int64_t slot = 0; slot < run->total_peg_slots; ++slot) {
        run->peg_layout.push_back({"filler_" + std::to_string(slot), slot});
    }
    const game::ItemRef extra = database.get_random_peg({Item::Rarity::COMMON});
    database.add_item(extra);
    // The layout stays at 27, yet the peg is not lost: it remains in the pool, where the lookup by
    // id finds it.
    EXPECT_EQ(run->peg_layout.size(), 27u);
    EXPECT_EQ(database.get_item_by_id(extra->id()), extra);
}

TEST_F(ItemsDatabaseShippedTest, AutoEquipBallsAndRelicsRespectLimits) {
    // One ball more than the four slots. The fifth joins the pool and stays unequipped.
    for (int i = 0; i < 5; ++i) {
        database.add_item(database.get_ball_template_by_catalog_id("ball.standard")->clone_item());
    }
    EXPECT_EQ(run->equipped_ball_ids.size(), 4u);
    EXPECT_EQ(database.get_equipped_balls().size(), 4u);
    EXPECT_EQ(run->item_pool.size(), 5u);

    const game::ItemRef relic = database.get_template_by_catalog_id("relic.telescope")->clone_item();
    database.add_item(relic);
    EXPECT_EQ(run->equipped_relic_ids, (std::vector<std::string>{relic->id()}));
    // Adding a relic also binds it to the run.
    EXPECT_EQ(static_cast<game::RelicItem*>(relic.get())->run_state, run.get());

    const game::ItemRef bag_relic = database.get_template_by_catalog_id("relic.pickaxe")->clone_item();
    // Set before the relic is added, since a relic active in the bag is not equipped by add_item.
    // The equipped list therefore keeps its single entry.
    static_cast<game::RelicItem*>(bag_relic.get())->set_active_in_bag(true);
    database.add_item(bag_relic);
    EXPECT_EQ(run->equipped_relic_ids.size(), 1u);
    ASSERT_EQ(database.get_active_bag_relics().size(), 1u);
    EXPECT_EQ(database.get_active_bag_relics()[0], bag_relic);

    // Equipped as well: listed among the equipped relics only.
    run->equipped_relic_ids.push_back(bag_relic->id());
    EXPECT_TRUE(database.get_active_bag_relics().empty());
    EXPECT_EQ(database.get_equipped_relics().size(), 2u);

    const game::ItemRef no_auto = database.get_template_by_catalog_id("relic.horseshoe")->clone_item();
    // With false the item is owned but not equipped, so the count stays at the two from before.
    database.add_item(no_auto, false);
    EXPECT_EQ(run->equipped_relic_ids.size(), 2u);
}

TEST_F(ItemsDatabaseShippedTest, EquippedListsSkipIdsWithoutAnItemOfTheKind) {
    const game::ItemRef ball = database.get_ball_template_by_catalog_id("ball.standard")->clone_item();
    database.add_item(ball, false);
    // "ghost" names no item at all, while the relic and peg lists below name a ball. Both kinds of
    // entry are passed over rather than returned as null.
    run->equipped_ball_ids = {"ghost", ball->id()};
    run->equipped_relic_ids = {ball->id()};
    run->peg_layout = {{ball->id(), 3}};
    EXPECT_EQ(database.get_equipped_balls().size(), 1u);
    EXPECT_TRUE(database.get_equipped_relics().empty());
    EXPECT_TRUE(database.get_equipped_pegs().empty());
    EXPECT_TRUE(database.get_peg_by_id(ball->id()) == nullptr);
    EXPECT_EQ(database.get_ball_by_id(ball->id()), ball);
}

// A relic class of its own: the walk must still find it among the pool's pegs and balls.
class KeepsakeRelic : public game::RelicItem {};

TEST_F(ItemsDatabaseShippedTest, RelicWalkFollowsTheRelicListsThroughEveryChange) {
    // Puts the relic straight into the pool without add_item, so nothing is equipped on its own
    // and the test alone decides the lists.
    auto own = [&](std::shared_ptr<game::RelicItem> relic, const char* name, bool in_bag) {
        relic->display_name = name;
        relic->set_active_in_bag(in_bag);
        run->item_pool.push_back(relic);
        return relic;
    };
    run->item_pool.push_back(std::make_shared<game::PegItem>());
    // The walk must pass over an empty pool entry as well as over items that are not relics.
    run->item_pool.push_back(nullptr);
    run->item_pool.push_back(std::make_shared<game::BallItem>());
    auto bag = own(std::make_shared<game::RelicItem>(), "bag", true);
    auto idle = own(std::make_shared<game::RelicItem>(), "idle", false);
    auto worn = own(std::make_shared<game::RelicItem>(), "worn", false);
    auto both = own(std::make_shared<game::RelicItem>(), "both", true);
    own(std::make_shared<KeepsakeRelic>(), "keepsake", true);
    // "both" is equipped and active in the bag, and must be visited once, among the equipped.
    // "ghost" has no item and is skipped.
    run->equipped_relic_ids = {both->id(), "ghost", worn->id()};

    auto walked = [&](std::string_view stop_at) {
        std::vector<std::string> names;
        // The walk ends as soon as the visitor returns true and then returns true itself; when no
        // visit does, it returns false.
        const bool stopped = database.any_equipped_or_bag_relic([&](const game::RelicItem& relic) {
            names.push_back(relic.display_name);
            return relic.display_name == stop_at;
        });
        return std::make_pair(names, stopped);
    };
    // The equipped relics followed by those active in the bag: the order that the walk has to
    // match.
    auto listed = [&] {
        std::vector<std::string> names;
        for (const auto& relic : database.get_equipped_relics()) {
            names.push_back(relic->display_name);
        }
        for (const auto& relic : database.get_active_bag_relics()) {
            names.push_back(relic->display_name);
        }
        return names;
    };

    EXPECT_EQ(walked(""), std::make_pair(listed(), false));
    // Equipped relics follow the order of their ids, so "both" precedes "worn" although the pool
    // has them the other way round. Bag relics follow the pool, and "idle" is in neither list.
    EXPECT_EQ(listed(), (std::vector<std::string>{"both", "worn", "bag", "keepsake"}));
    // The walk stops at "bag", so "keepsake" is never visited.
    EXPECT_EQ(walked("bag"), std::make_pair(std::vector<std::string>{"both", "worn", "bag"}, true));

    // Each list is read afresh: a relic woken in the bag, one unequipped, one sold and one
    // replaced in place all show on the next walk.
    idle->set_active_in_bag(true);
    // "both" is no longer equipped but still active in the bag, so it moves to the bag part of the
    // list.
    run->equipped_relic_ids = {worn->id()};
    std::erase(run->item_pool.edit(), game::ItemRef(bag));
    // The last entry is "keepsake". Its replacement is neither equipped nor switched on in the
    // bag, so it does not show in the lists below.
    run->item_pool.set(run->item_pool.size() - 1, std::make_shared<game::RelicItem>());
    run->item_pool.back()->display_name = "swap";
    EXPECT_EQ(walked(""), std::make_pair(listed(), false));
    EXPECT_EQ(listed(), (std::vector<std::string>{"worn", "idle", "both"}));

    // The id of "worn" stays in the equipped list, but with no items left the walk visits nothing.
    run->item_pool.clear();
    EXPECT_EQ(walked(""), std::make_pair(std::vector<std::string>{}, false));
}

// The relic lists are kept between reads while the run stands as it did. Each change to the pool,
// the equipped relics or a relic's bag switch, alone, shows on the next read exactly as a
// catalogue reading the run for the first time sees it.
TEST_F(ItemsDatabaseShippedTest, KeptRelicListsFollowEachChangeOfTheRun) {
    auto relic = [](const char* name, bool in_bag) {
        auto made = std::make_shared<game::RelicItem>();
        made->display_name = name;
        made->set_active_in_bag(in_bag);
        return made;
    };
    auto worn = relic("worn", false);
    auto idle = relic("idle", false);
    auto bag = relic("bag", true);
    // The steps below rely on these positions: "worn" is at 1, "idle" at 2 and "bag" at 3.
    run->item_pool = {std::make_shared<game::PegItem>(), worn, idle, bag, std::make_shared<game::BallItem>()};
    run->equipped_relic_ids = {worn->id()};

    // Holds what one database returns through its three ways of reading relics. Raw pointers are
    // compared, so a relic swapped for another with equal fields still counts as a difference.
    // They own nothing and are used only while the pool keeps the relics.
    struct Read {
        std::vector<const game::RelicItem*> equipped;
        std::vector<const game::RelicItem*> in_bag;
        std::vector<const game::RelicItem*> walked;
        bool operator==(const Read&) const = default;
    };
    auto read = [&](const ItemsDatabase& catalogue) {
        Read out;
        for (const auto& found : catalogue.get_equipped_relics()) {
            out.equipped.push_back(found.get());
        }
        for (const auto& found : catalogue.get_active_bag_relics()) {
            out.in_bag.push_back(found.get());
        }
        // Returning false keeps the walk going to the end, so that all relics are collected.
        catalogue.any_equipped_or_bag_relic([&](const game::RelicItem& found) {
            out.walked.push_back(&found);
            return false;
        });
        return out;
    };

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other and must run in this order: the relic replaced at position 2
    // is the one woken earlier, and the relic moved from position 1 is the one just unequipped.
    // After "bag" is sold its id stays in the equipped list without an item.
    const Step steps[] = {
        {"nothing", [] {}},
        {"a relic woken in the bag", [&] { idle->set_active_in_bag(true); }},
        {"a relic equipped", [&] { run->equipped_relic_ids.push_back(bag->id()); }},
        {"a relic unequipped", [&] { run->equipped_relic_ids = {bag->id()}; }},
        {"a relic replaced in place", [&] { run->item_pool.set(2, relic("new", true)); }},
        {"a relic moved to the end, the pool's size and storage the same",
         [&] {
             // This copy keeps the relic alive between the erase and the insertion at the end.
             game::ItemRef moved = run->item_pool[1];
             run->item_pool.erase(run->item_pool.begin() + 1);
             run->item_pool.push_back(moved);
         }},
        {"a relic sold", [&] { std::erase(run->item_pool.edit(), game::ItemRef(bag)); }},
        {"the pool emptied", [&] { run->item_pool.clear(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // The long-lived database carries its lists over from the step before, while the new one
        // has none and reads the run afresh. Reading both after every step shows a list that was
        // kept too long.
        EXPECT_EQ(read(database), read(ItemsDatabase(run.get())));
    }
}

TEST_F(ItemsDatabaseShippedTest, StartingPegsComeFromTheCommonPegPool) {
    // The run hands its own random stream to the picker; without passing it on, the pick would not
    // draw from that stream.
    run->apply_starting_pegs(
        [&](eng::Rng& stream) { return database.get_random_peg({Item::Rarity::COMMON}, &stream); });
    ASSERT_EQ(run->peg_layout.size(), 5u);
    for (const auto& peg : database.get_equipped_pegs()) {
        EXPECT_EQ(peg->rarity, Item::Rarity::COMMON);
        // The plain peg must not turn up among the starting pegs.
        EXPECT_NE(peg->catalog_id, "peg.empty");
    }
}

TEST_F(ItemsDatabaseShippedTest, RegistryFollowsBallsPegsRelicsThenBagRelics) {
    // One probe is shared by all four items, so its counter covers the whole build.
    auto probe = std::make_shared<OrderProbeRule>();
    auto make = [&](std::shared_ptr<Item> item, const char* name) {
        item->display_name = name;
        item->rules = {probe};
        // Added without equipping, so that the lists set below alone decide what is registered.
        database.add_item(item, false);
        return item;
    };
    // The items enter the pool in the reverse of the expected order, bag relic first and ball
    // last, so registering them in pool order would fail the test.
    auto bag_relic =
        std::static_pointer_cast<game::RelicItem>(make(std::make_shared<game::RelicItem>(), "bag"));
    bag_relic->set_active_in_bag(true);
    auto relic = make(std::make_shared<game::RelicItem>(), "relic");
    auto peg = make(std::make_shared<game::PegItem>(), "peg");
    auto ball = make(std::make_shared<game::BallItem>(), "ball");
    run->equipped_relic_ids = {relic->id()};
    run->peg_layout = {{peg->id(), 4}};
    run->equipped_ball_ids = {ball->id()};

    const auto registry = database.build_rule_registry();
    std::vector<std::string> owners;
    for (const auto& binding : registry->all_bindings()) {
        // Run-wide keyword rules are registered without an owner item.
        if (const auto owner = binding->owner()) {
            owners.push_back(owner->display_name);
        }
    }
    // The peg's regenerated list (two rules) is what gets registered.
    EXPECT_EQ(owners, (std::vector<std::string>{"ball", "peg", "peg", "relic", "bag"}));
    // The two copies placed in the peg's list share this counter, so 1 also shows that the copies
    // were not asked to regenerate again.
    EXPECT_EQ(*probe->refreshes, 1);
}

// Holds only the content: each test writes its catalogue first and then makes its own database.
class ItemsDatabaseFixtureTest : public ::testing::Test {
protected:
    test::EconomyFixtureContent content;
};

TEST_F(ItemsDatabaseFixtureTest, OnlyShopOrRewardMembersArePicked) {
    content.add_item("ball", "ball.derived_only");
    content.add_item("ball", "ball.in_no_pool");
    content.add_item("peg", "peg.derived_only");
    content.write(test::EconomyFixtureContent::pool_config({"ball.derived_only", "peg.derived_only"}, {2}));
    // No run is needed for looking up definitions or for random picks.
    ItemsDatabase database(nullptr);

    EXPECT_FALSE(database.get_random_ball());
    EXPECT_FALSE(database.get_random_peg({Item::Rarity::COMMON}));
    // Being left out of the picks does not hide an item: the lookup by id still finds both balls.
    EXPECT_TRUE(database.get_template_by_catalog_id("ball.derived_only"));
    EXPECT_TRUE(database.get_template_by_catalog_id("ball.in_no_pool"));
}

TEST_F(ItemsDatabaseFixtureTest, FailedLoadsAreLoggedAndRetried) {
    // The last argument keeps the item's file from being written, so the manifest names a file
    // that does not exist.
    content.add_item("ball", "ball.later", 0, false, {}, false);
    content.write(test::EconomyFixtureContent::pool_config({"ball.later"}));
    ItemsDatabase database(nullptr);
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(database.get_template_by_catalog_id("ball.later"));
        EXPECT_TRUE(log.contains("Failed to load item resource from manifest: items/ball/later.json"));
        // A definition that failed to load is left out of the list and does not appear as a null
        // entry.
        EXPECT_TRUE(database.ball_templates().empty());
    }
    eng::Dictionary data;
    data.set("kind", "ball");
    data.set("catalog_id", "ball.later");
    // The item's file was never written, so its folder may not exist yet.
    eng::Files::make_dirs(content.dir.file("items/ball"));
    eng::Files::write_text_atomic(content.dir.file("items/ball/later.json"), eng::Json::stringify(data));
    // The same database succeeds once the file is there, so a failed load is not remembered.
    EXPECT_TRUE(database.get_template_by_catalog_id("ball.later"));
}

// The start-up check: a catalogue with one broken entry is not ready, and says which entry and why
// in one line.
TEST(ItemsDatabaseCatalogue, OneBrokenEntryMakesTheCatalogueUnfitToPlay) {
    // One way to damage a sound catalogue and a part of the log line it must cause. A case without
    // a line expects a ready catalogue and a silent log.
    struct Case {
        const char* name;
        std::function<void(test::EconomyFixtureContent&)> damage;
        std::string line;
    };
    // All the damage is aimed at ball.b, so ball.a stays sound and the single log line can only be
    // about the other one.
    const auto file = [](test::EconomyFixtureContent& content) {
        return content.dir.file("items/ball/b.json");
    };
    const Case cases[] = {
        {"sound", [](test::EconomyFixtureContent&) {}, ""},
        {"missing", [&](test::EconomyFixtureContent& c) { std::filesystem::remove(file(c)); },
         "Failed to load item resource from manifest: items/ball/b.json (no such file)"},
        {"truncated",
         [&](test::EconomyFixtureContent& c) {
             ASSERT_TRUE(eng::Files::write_text_atomic(file(c), R"({"kind": )"));
         },
         "items/ball/b.json (not valid JSON: line 1"},
        {"a list",
         [&](test::EconomyFixtureContent& c) { ASSERT_TRUE(eng::Files::write_text_atomic(file(c), "[]")); },
         "items/ball/b.json (not a JSON object)"},
        {"no kind",
         [&](test::EconomyFixtureContent& c) {
             ASSERT_TRUE(eng::Files::write_text_atomic(file(c), R"({"catalog_id": "ball.b"})"));
         },
         "items/ball/b.json (no known \"kind\")"},
        {"another kind",
         [&](test::EconomyFixtureContent& c) {
             // The file is valid by itself and names the right id; only the kind differs from the
             // manifest's entry, which says ball.
             ASSERT_TRUE(
                 eng::Files::write_text_atomic(file(c), R"({"kind": "peg", "catalog_id": "ball.b"})"));
         },
         "items/ball/b.json (its kind is not the manifest's)"},
        {"another id",
         [&](test::EconomyFixtureContent& c) {
             ASSERT_TRUE(
                 eng::Files::write_text_atomic(file(c), R"({"kind": "ball", "catalog_id": "ball.c"})"));
         },
         "items/ball/b.json (it names itself ball.c, the manifest ball.b)"},
        // A rule that cannot be read as written: the item would play without what its card says.
        {"an unknown rule class",
         [&](test::EconomyFixtureContent& c) {
             ASSERT_TRUE(eng::Files::write_text_atomic(
                 file(c), R"({"kind": "ball", "catalog_id": "ball.b", "rules": [{"class": "NoSuchRule"}]})"));
         },
         "items/ball/b.json (a rule cannot be read: rules[0].class: unknown rule class \"NoSuchRule\")"},
        {"a rule definition naming no phase",
         [&](test::EconomyFixtureContent& c) {
             // Two faults in one item: the first is spelled out with its path inside the rules,
             // the second only adds "(and 1 more)", so the entry still takes one line.
             ASSERT_TRUE(eng::Files::write_text_atomic(file(c), R"({"kind": "ball", "catalog_id": "ball.b",
                 "rules": [{"class": "ItemRule", "definitions": [{"action_type": "peg_hit", "phase": "later"}]},
                           {"class": "NoSuchRule"}]})"));
         },
         "(a rule cannot be read: rules[0].definitions[0].phase: unknown phase \"later\" (and 1 more))"},
        {"rules that are no list",
         [&](test::EconomyFixtureContent& c) {
             ASSERT_TRUE(eng::Files::write_text_atomic(file(c), R"({"kind": "ball", "catalog_id": "ball.b",
                 "rules": {"class": "ItemRule"}})"));
         },
         "(a rule cannot be read: rules: must be a list)"},
        {"a FIFO",
         [&](test::EconomyFixtureContent& c) {
             // mkfifo fails when the path exists, so the regular file has to go first. Opening a
             // FIFO for reading normally waits for a writer, so a loader that did not check the
             // file type would hang here.
             std::filesystem::remove(file(c));
             ASSERT_EQ(::mkfifo(file(c).c_str(), 0600), 0);
         },
         "items/ball/b.json (not a regular file)"},
        {"a path out",
         [](test::EconomyFixtureContent& c) {
             // The last entry is ball.b. The manifest on disk was written before the damage, so it
             // has to be written again with the changed path.
             c.manifest.entries.back().path = "items/../../b.json";
             c.write(test::EconomyFixtureContent::pool_config({"ball.b"}));
         },
         "manifest entry leaves the content folder: items/../../b.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that the damage of one does not reach the next.
        test::EconomyFixtureContent content;
        content.add_item("ball", "ball.a");
        content.add_item("ball", "ball.b");
        content.write(test::EconomyFixtureContent::pool_config({"ball.a", "ball.b"}));
        // A failed assert inside the callback leaves only the callback; the checks below still
        // run.
        c.damage(content);
        // Capturing starts after the catalogue is written and damaged, so that only lines logged
        // by the check itself are counted.
        test::ScopedLogCapture log;
        EXPECT_EQ(ItemsDatabase::catalogue_ready(), c.line.empty());
        if (c.line.empty()) {
            EXPECT_TRUE(log.lines.empty()) << log.lines.front();
            EXPECT_TRUE(ItemsDatabase::is_template_cached("items/ball/b.json")) << "read at the start";
        } else {
            // Exactly one line: a broken entry must not be reported again by a later step of the
            // check.
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(c.line), std::string::npos) << log.lines[0];
        }
    }
}

// A catalogue large enough to be read on several threads still reports its broken files one line
// each, in the order of the kinds and the manifest, and keeps every file that loaded.
TEST(ItemsDatabaseCatalogue, ALargeCatalogueReportsEveryBrokenFileInOrder) {
    test::EconomyFixtureContent content;
    std::vector<std::string> broken;
    for (int i = 0; i < 40; ++i) {
        const std::string peg = "peg.p" + std::to_string(i);
        // The file is left out when i % 13 is 5, which is the case for 5, 18 and 31, so three of
        // the forty pegs are broken.
        content.add_item("peg", peg, 0, false, {}, i % 13 != 5);
        if (i % 13 == 5) {
            broken.push_back("items/peg/p" + std::to_string(i) + ".json (no such file)");
        }
        // Balls and pegs alternate in the manifest, so an order that simply followed it would
        // differ from the expected one.
        content.add_item("ball", "ball.b" + std::to_string(i));
    }
    // Overwrites one sound ball with broken JSON, which makes four faults of two different kinds.
    ASSERT_TRUE(eng::Files::write_text_atomic(content.dir.file("items/ball/b33.json"), "{"));
    // Balls are read before pegs, whatever the manifest's order.
    broken.insert(broken.begin(), "items/ball/b33.json (not valid JSON");
    content.write(test::EconomyFixtureContent::pool_config({}));

    test::ScopedLogCapture log;
    EXPECT_FALSE(ItemsDatabase::catalogue_ready());
    // Must hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(log.lines.size(), broken.size());
    for (size_t i = 0; i < broken.size(); ++i) {
        // Compared position by position, so the right lines in the wrong order fail as well.
        EXPECT_NE(log.lines[i].find(broken[i]), std::string::npos) << log.lines[i];
    }
    // The last ball and the last peg are cached although entries before them failed: a fault does
    // not stop the rest from loading.
    EXPECT_TRUE(ItemsDatabase::is_template_cached("items/ball/b39.json"));
    EXPECT_TRUE(ItemsDatabase::is_template_cached("items/peg/p39.json"));
    EXPECT_FALSE(ItemsDatabase::is_template_cached("items/ball/b33.json"));
}

TEST_F(ItemsDatabaseFixtureTest, MissingManifestAndConfigAreReportedAndRetried) {
    {
        test::ScopedLogCapture log;
        // Nothing has been written to the content folder yet, so both the manifest and the pool
        // config are missing.
        ItemsDatabase database(nullptr);
        EXPECT_TRUE(ItemsDatabase::get_ball_entries().empty());
        EXPECT_TRUE(log.contains("Items manifest not found: "));
        EXPECT_FALSE(database.get_random_ball());
        EXPECT_TRUE(log.contains("Offer pool config not found: "));
    }
    content.add_item("ball", "ball.found");
    content.write(test::EconomyFixtureContent::pool_config({"ball.found"}));
    // The missing manifest was not remembered: once it is written, the next lookup reads it.
    EXPECT_EQ(ItemsDatabase::get_ball_entries().size(), 1u);
    // Membership is tried once per process, so the pool stays empty.
    EXPECT_FALSE(ItemsDatabase(nullptr).get_random_ball());
}

TEST_F(ItemsDatabaseFixtureTest, RepeatedCatalogueIdKeepsTheLastEntryInTheIndex) {
    content.add_item("ball", "ball.twin");
    content.add_item("peg", "peg.other");
    // Renames the peg's entry, so that a ball and a peg in the manifest carry the same catalogue
    // id.
    content.manifest.entries.back().catalog_id = "ball.twin";
    content.write(test::EconomyFixtureContent::pool_config({}));
    // The later entry, the peg's, wins in the index by id.
    EXPECT_EQ(ItemsDatabase::get_entry_by_catalog_id("ball.twin")->item_type, 1);
    // Only the index is affected; both entries keep their places in the lists of their kinds.
    EXPECT_EQ(ItemsDatabase::get_ball_entries().size(), 1u);
    EXPECT_EQ(ItemsDatabase::get_peg_entries().size(), 1u);
}

}  // namespace

TEST_F(ItemsDatabaseFixtureTest, PegEffectConfigsAreReadInlineOrFromTheirContentFile) {
    eng::Dictionary ambient;
    ambient.set("vfx_script", "peg_ambient.glow");
    eng::Files::make_dirs(content.dir.file("fx/peg"));
    // The ambient effect lives in a file of its own, while the hit effect below is written inside
    // the peg's data.
    eng::Files::write_text_atomic(content.dir.file("fx/peg/glow.json"), eng::Json::stringify(ambient));

    eng::Dictionary inline_hit;
    inline_hit.set("vfx_scene", "fx/hit");
    eng::Dictionary data;
    data.set("kind", "peg");
    data.set("catalog_id", "peg.glowing");
    data.set("ambient_vfx_config", "fx/peg/glow.json");
    data.set("hit_vfx_config", inline_hit);
    data.set("destroy_vfx_config", "fx/peg/missing.json");

    test::ScopedLogCapture log;
    // Builds the definition straight from the data, so neither a manifest nor a file for the peg
    // is needed.
    const auto peg = std::dynamic_pointer_cast<game::PegItem>(
        ItemsDatabase::make_definition(data, "items/peg/glowing.json"));
    ASSERT_TRUE(peg);
    ASSERT_TRUE(peg->ambient_vfx_config);
    EXPECT_EQ(peg->ambient_vfx_config->get("vfx_script").str(), "peg_ambient.glow");
    // An effect read from a file records that file as its resource path; an inline one records the
    // path of the peg that contains it.
    EXPECT_EQ(peg->ambient_vfx_config->get("resource_path").str(), "fx/peg/glow.json");
    ASSERT_TRUE(peg->hit_vfx_config);
    EXPECT_EQ(peg->hit_vfx_config->get("resource_path").str(), "items/peg/glowing.json");
    // A missing file is a content fault: reported, and the peg simply has no destroy effect.
    EXPECT_FALSE(peg->destroy_vfx_config);
    EXPECT_TRUE(log.contains("effect config not found or empty: fx/peg/missing.json"));

    // A second peg naming the same files shares the one read; the missing one is its own line.
    data.set("catalog_id", "peg.glowing_too");
    // The data still holds the same three effect settings, so only the id and the item's path
    // differ from the first peg.
    const auto twin = std::dynamic_pointer_cast<game::PegItem>(
        ItemsDatabase::make_definition(data, "items/peg/glowing_too.json"));
    ASSERT_TRUE(twin);
    // The same object, not an equal copy: an effect file is read once and shared between the pegs
    // that name it.
    EXPECT_EQ(twin->ambient_vfx_config, peg->ambient_vfx_config);
    // Inline effects are not shared, since each belongs to its own peg and carries that peg's
    // path.
    EXPECT_EQ(twin->hit_vfx_config->get("resource_path").str(), "items/peg/glowing_too.json");
    // The line names the setting and the peg, so a file missing for two pegs is reported for each
    // of them.
    EXPECT_TRUE(
        log.contains("effect config not found or empty: fx/peg/missing.json (destroy_vfx_config in "
                     "items/peg/glowing_too.json)"));
}
