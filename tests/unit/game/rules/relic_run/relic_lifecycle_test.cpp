// The relics that act on their own acquisition, equip and removal, played through the run's
// catalogue, loadout and save service with the shipped definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/items/bucket_deck.h"
#include "game/items/bucket_item.h"
#include "game/items/relic_item.h"
#include "game/items/rule_value_store.h"
#include "game/items/run_state.h"
#include "game/items/stat_modifier.h"
#include "game/items/stat_modifier_registry.h"
#include "game/rules/relic_run/acquired_bucket_value_multiplier_consume.h"
#include "game/rules/relic_run/federal_reserve_growth.h"
#include "game/run/collection_progress_service.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/run_loadout_service.h"
#include "game/run/run_save_service.h"
#include "game/run/shop_price_resolver.h"
#include "tests/support/economy_catalogue.h"
#include "tests/support/scoped_user_dir.h"

namespace game {
namespace {

// Shared ground for the relic tests: each builds its own run state, while the save service and
// shipped content belong to the fixture.
class RelicLifecycleTest : public ::testing::Test {
protected:
    // Members are built before a constructor's body runs, so the cached collection progress is
    // dropped once the scoped user directory is already in place.
    RelicLifecycleTest() { CollectionProgressService::reset_cache(); }

    // The seed is written before the run is handed to its GameState, so everything drawn from it
    // there can be repeated.
    static std::shared_ptr<GameState> new_state(int64_t seed = 99) {
        std::unique_ptr<RunState> run = RunState::generate_new_run();
        run->run_seed = seed;
        return std::make_shared<GameState>(std::move(run));
    }
    // Adds a fresh clone, so two calls with one id give two separate items. The returned reference
    // stays valid even when the relic consumes itself on acquisition and is no longer in the pool.
    static ItemRef add(GameState& state, const std::string& catalog_id, bool auto_equip = true) {
        ItemRef item = state.database->get_template_by_catalog_id(catalog_id)->clone_item();
        state.database->add_item(item, auto_equip);
        return item;
    }
    // A missing modifier reads as 0.0, the same as one whose value is zero. Where the difference
    // matters, ask the registry itself.
    static double global_value(GameState& state, const std::string& key) {
        const StatModifierRef modifier =
            state.run_state->ensure_stat_modifier_registry().get_global_modifier(key);
        return modifier ? modifier->value : 0.0;
    }
    static bool owns(GameState& state, const std::string& catalog_id) {
        const auto& pool = state.run_state->item_pool;
        return std::any_of(pool.begin(), pool.end(),
                           [&](const ItemRef& item) { return item && item->catalog_id == catalog_id; });
    }
    // Looks the relic up by id, not by pointer, so a reference taken from one state also finds its
    // counterpart in a restored one. An unequipped relic gives -1.
    static int64_t relic_slot_of(GameState& state, const ItemRef& relic) {
        const auto& ids = state.run_state->equipped_relic_ids;
        const auto found = std::find(ids.begin(), ids.end(), relic->id());
        return found == ids.end() ? -1 : static_cast<int64_t>(found - ids.begin());
    }
    /// What a 10-cash item costs in the shop.
    static double ten_cash_price(GameState& state) {
        // The clone is only priced and is not added to the run, so asking for a price neither
        // equips the relic nor changes later prices. The check on its cost guards the number that
        // every expected price below starts from.
        ItemRef item = state.database->get_template_by_catalog_id("relic.federal_reserve")->clone_item();
        EXPECT_DOUBLE_EQ(item->shop_cost, 10.0);
        return ShopPriceResolver::get_rounded_purchase_cost(item.get(), state.run_state.get());
    }
    // Returns a separate state built from the payload; the one passed in stays usable for
    // comparison.
    std::shared_ptr<GameState> save_and_restore(GameState& state) {
        return service.restore_game_state(
            service.make_save_payload(state, RunSaveService::SavePoint::SHOP_ENTER));
    }

    // Declared first, so it is built before the content and the service and destroyed after them.
    test::ScopedUserDir user_dir;
    test::EconomyShippedContent content;
    RunSaveService service;
};

TEST_F(RelicLifecycleTest, EveryShippedRelicCarriesARuleAndTheNamedOnesCarryTheirs) {
    std::set<std::string> carried;
    for (const ItemManifestEntry& entry : ItemsDatabase::get_relic_entries()) {
        ItemRef relic = ItemsDatabase::load_definition(entry.path);
        ASSERT_TRUE(relic) << entry.path;
        EXPECT_FALSE(relic->rules.empty()) << entry.catalog_id << " carries no rule";
        // Gathers the classes of all rules on every relic, not just the first, into a set; the
        // counts checked below can therefore only be 0 or 1.
        for (const ItemRuleRef& rule : relic->rules) {
            carried.insert(rule->rule_class());
        }
    }
    for (const char* name : {"AcquiredBucketValueMultiplierConsume",
                             "AcquiredRemoveBucketCatalogConsume",
                             "AddBallSlots",
                             "AllItemScoreOnDestroyCounter",
                             "DemonContractRoundStart",
                             "FederalReserveGrowth",
                             "FoodDestroyBallScoreAura",
                             "GoldReserveWalletHitScore",
                             "HitScoreGrowthEveryHits",
                             "HitScoreXModifier",
                             "LastShotEmptyBonusBucket",
                             "LyraSpacePegHitScore",
                             "MomentumGauge",
                             "RetriggerDestroyPayout",
                             "RoundHitScoreMultiplierEveryHits",
                             "ShopDiscount",
                             "SplitLayerBonus",
                             "AlchemyAllItemsGemTag",
                             "GemAppraisalExtraLevel",
                             "PhilosophersStoneGemLevelHitScore"}) {
        EXPECT_EQ(carried.count(name), 1u) << "no shipped relic carries " << name;
    }
    // The position matters here: these relics must carry the named rule as their first one.
    const auto first_rule = [](const char* catalog_id) {
        return ItemsDatabase::load_definition(ItemsDatabase::get_entry_by_catalog_id(catalog_id)->path)
            ->rules[0];
    };
    EXPECT_TRUE(first_rule("relic.sacrifice")->is_rule_class("AcquiredRemoveBucketCatalogConsume"));
    EXPECT_TRUE(first_rule("relic.bostco_card")->is_rule_class("ShopDiscount"));
}

TEST_F(RelicLifecycleTest, BucketDoublersAddIntoOneFactorAndAreNeverOwned) {
    auto state = new_state();
    auto bucket = std::dynamic_pointer_cast<BucketItem>(
        state->database->get_template_by_catalog_id("bucket.x2_1")->clone_item());
    // The doubler acts during add_item and is then gone, so neither the pool nor the equipped list
    // holds it afterwards.
    add(*state, "relic.bucket_doubler");
    EXPECT_FALSE(owns(*state, "relic.bucket_doubler"));
    EXPECT_TRUE(state->run_state->equipped_relic_ids.empty());
    add(*state, "relic.bucket_doubler");
    EXPECT_DOUBLE_EQ(global_value(*state, "acquired_bucket_value_multiplier_consume"), 4.0);
    // The bucket was cloned before any doubler came, yet shows 2 x 4 = 8: the factor is read from
    // the registry at preview time and not written into the bucket.
    EXPECT_DOUBLE_EQ(bucket->get_preview_score_value(state->run_state->stat_modifier_registry.get()), 8.0);

    // A restored run keeps the factor and never runs the acquisition again.
    auto restored = save_and_restore(*state);
    ASSERT_TRUE(restored);
    // Running the two acquisitions again on restore would have raised the factor above 4.
    EXPECT_DOUBLE_EQ(global_value(*restored, "acquired_bucket_value_multiplier_consume"), 4.0);

    // Two doublers cannot tell a sum from a product, since 2 + 2 and 2 x 2 are both 4. With x2 and
    // then x3 the sum gives 5 and a product would give 6.
    auto other = new_state();
    add(*other, "relic.bucket_doubler");
    ItemRef tripler = other->database->get_template_by_catalog_id("relic.bucket_doubler")->clone_item();
    std::dynamic_pointer_cast<AcquiredBucketValueMultiplierConsume>(tripler->rules[0])->multiplier = 3.0;
    other->database->add_item(tripler);
    EXPECT_DOUBLE_EQ(global_value(*other, "acquired_bucket_value_multiplier_consume"), 5.0) << "x2 then x3";
}

TEST_F(RelicLifecycleTest, SacrificeRemovesHalfTheOtherRelicsTheSameForTheSameSeed) {
    const std::vector<std::string> others = {"relic.brass_lens", "relic.triad_charm", "relic.kings_share",
                                             "relic.hermit_lantern", "relic.empty_quiver"};
    // Plays one sacrifice in a new run that owns the first other_count relics of the list, and
    // returns those that remain.
    const auto play = [&](size_t other_count, int64_t seed) {
        auto state = new_state(seed);
        auto deck = std::make_shared<BucketDeck>();
        // The deck is filled by hand and marked as initialized, with empty buckets in both piles,
        // so the checks below show that the sacrifice clears the draw pile and the field pile
        // alike.
        deck->initialized = true;
        deck->draw_pile = {"bucket.empty", "bucket.x2_1", "bucket.empty"};
        deck->field_pile = {"bucket.empty", "bucket.x3_2"};
        state->run_state->bucket_deck = deck;
        for (size_t i = 0; i < other_count; ++i) {
            add(*state, others[i]);
        }
        add(*state, "relic.sacrifice");
        // The sacrifice consumes itself, so it is not among the relics that are kept or counted.
        EXPECT_FALSE(owns(*state, "relic.sacrifice"));
        EXPECT_EQ(std::count(deck->draw_pile.begin(), deck->draw_pile.end(), "bucket.empty"), 0);
        EXPECT_EQ(std::count(deck->field_pile.begin(), deck->field_pile.end(), "bucket.empty"), 0);
        std::vector<std::string> kept;
        // Walks the fixed list instead of the pool, so two results compare equal whenever the same
        // relics stayed, whatever the pool's order.
        for (const std::string& id : others) {
            if (owns(*state, id)) {
                kept.push_back(id);
            }
        }
        return kept;
    };
    const std::vector<std::string> kept = play(5, 99);
    // Half is rounded down: of 5 relics 2 leave and 3 stay, of 3 one leaves, of 4 two leave, and a
    // single one stays.
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_EQ(play(5, 99), kept) << "the same seed sacrifices the same relics";
    EXPECT_EQ(play(0, 99).size(), 0u);
    EXPECT_EQ(play(1, 99).size(), 1u) << "one other relic: none leaves";
    EXPECT_EQ(play(3, 99).size(), 2u);
    EXPECT_EQ(play(4, 99).size(), 2u);
}

TEST_F(RelicLifecycleTest, ASacrificedBallPouchGivesItsSlotBack) {
    bool pouch_taken = false;
    // With the pouch and the lens owned, one of the two leaves, and the seed decides which.
    // Several seeds are played so that both outcomes can come up.
    for (int64_t seed = 1; seed <= 8; ++seed) {
        auto state = new_state(seed);
        add(*state, "relic.ball_pouch");
        add(*state, "relic.brass_lens");
        EXPECT_EQ(state->run_state->balls_per_run(), 5);
        add(*state, "relic.sacrifice");
        const bool kept = owns(*state, "relic.ball_pouch");
        pouch_taken = pouch_taken || !kept;
        // The pouch's extra slot takes the run from 4 balls to 5. A sacrificed pouch must give it
        // back as an ordinary unequip does, or the count would stay at 5.
        EXPECT_EQ(state->run_state->balls_per_run(), kept ? 5 : 4) << seed;
    }
    // Without this the loop would also pass if every seed took the lens, and the returned slot
    // would go untested.
    EXPECT_TRUE(pouch_taken) << "some seed sacrifices the pouch";
}

TEST_F(RelicLifecycleTest, EquipEffectsSurviveARestoreAndAreUndoneByTheUnequip) {
    auto state = new_state();
    const ItemRef pouch = add(*state, "relic.ball_pouch");
    const ItemRef crown = add(*state, "relic.crown");
    EXPECT_EQ(state->run_state->balls_per_run(), 5);
    // The crown acts through the rule value store: a base of 1.0 for "x_effect" resolves to 3.0
    // while it is equipped.
    EXPECT_DOUBLE_EQ(
        state->run_state->ensure_rule_value_store().resolve_real(1.0, nullptr, nullptr, "x_effect"), 3.0);

    auto restored = save_and_restore(*state);
    ASSERT_TRUE(restored);
    // Running the pouch's equip again would have made this 6.
    EXPECT_EQ(restored->run_state->balls_per_run(), 5) << "no second equip on restore";
    // Held by reference across both unequips below, so the last checks read the same store the
    // crown's removal changed.
    RuleValueStore& store = restored->run_state->ensure_rule_value_store();
    EXPECT_DOUBLE_EQ(store.resolve_real(1.0, nullptr, nullptr, "x_effect"), 3.0);

    // The references come from the first state, but the slot is found by id in the restored one.
    // It is looked up just before each unequip, since taking one relic out can move the others.
    ASSERT_TRUE(restored->loadout->unequip_relic_from_slot(relic_slot_of(*restored, pouch)));
    EXPECT_EQ(restored->run_state->balls_per_run(), 4);
    ASSERT_TRUE(restored->loadout->unequip_relic_from_slot(relic_slot_of(*restored, crown)));
    EXPECT_DOUBLE_EQ(store.resolve_real(1.0, nullptr, nullptr, "x_effect"), 1.0);
    // The crown's entry must be gone, not merely neutral: a leftover entry that resolves 1.0 to
    // 1.0 would pass the line above.
    EXPECT_EQ(store.size(), 0u);
}

TEST_F(RelicLifecycleTest, APouchEquippedAtTheSlotCapGivesBackOnlyWhatItAdded) {
    auto state = new_state();
    // The run is already at the cap, so the pouch can add nothing. An unequip that always took one
    // slot away would leave the run one below the cap.
    state->run_state->set_balls_per_run(RunState::MAX_BALLS_PER_RUN);
    const ItemRef pouch = add(*state, "relic.ball_pouch");
    EXPECT_EQ(state->run_state->balls_per_run(), RunState::MAX_BALLS_PER_RUN);
    ASSERT_TRUE(state->loadout->unequip_relic_from_slot(relic_slot_of(*state, pouch)));
    EXPECT_EQ(state->run_state->balls_per_run(), RunState::MAX_BALLS_PER_RUN);
}

TEST_F(RelicLifecycleTest, DiscountCardsLowerShopPricesWhileTheyAct) {
    auto state = new_state();
    EXPECT_DOUBLE_EQ(ten_cash_price(*state), 10.0);
    const ItemRef first = add(*state, "relic.bostco_card");
    // One card takes 15%: 10 x 0.85 = 8.5, which the shop rounds to 9.
    EXPECT_DOUBLE_EQ(ten_cash_price(*state), 9.0) << "8.5 rounds up";
    const ItemRef second = add(*state, "relic.bostco_card");
    // Two cards take 30% together: 10 x 0.70 = 7.
    EXPECT_DOUBLE_EQ(ten_cash_price(*state), 7.0);

    // Equipping again replaces the relic's own modifier instead of deepening it.
    ASSERT_TRUE(state->loadout->unequip_relic_from_slot(relic_slot_of(*state, second)));
    EXPECT_DOUBLE_EQ(ten_cash_price(*state), 9.0);
    // The target slot is the current size of the equipped list, which appends the card after the
    // relics already there.
    ASSERT_TRUE(state->loadout->move_relic_to_equipped(
        second->id(), RunLoadoutService::SOURCE_RELIC_INVENTORY, -1,
        static_cast<int64_t>(state->run_state->equipped_relic_ids.size())));
    // Had the second card kept its old share and added another, the discount would be 45% and the
    // price 5.5 before rounding, not 7.
    EXPECT_DOUBLE_EQ(ten_cash_price(*state), 7.0);
    // Selling straight from an equipped slot must end the discount too; only the second card's 15%
    // remains.
    ASSERT_TRUE(state->sell_item(first));
    EXPECT_DOUBLE_EQ(ten_cash_price(*state), 9.0);
}

TEST_F(RelicLifecycleTest, ABagActiveCardDiscountsFromItsAcquisitionUntilItLeavesTheRun) {
    auto state = new_state();
    // Built by hand instead of through add, because the bag flag has to be set before add_item
    // decides where the relic goes and whether it acts.
    ItemRef card = state->database->get_template_by_catalog_id("relic.bostco_card")->clone_item();
    std::dynamic_pointer_cast<RelicItem>(card)->set_active_in_bag(true);
    state->database->add_item(card);
    EXPECT_EQ(relic_slot_of(*state, card), -1) << "a bag-active relic stays in the bag";
    EXPECT_DOUBLE_EQ(ten_cash_price(*state), 9.0);
    ASSERT_TRUE(
        state->loadout->move_relic_to_equipped(card->id(), RunLoadoutService::SOURCE_RELIC_INVENTORY, -1, 0));
    // Equipping must not add a second share to the one the card already gives from the bag; two
    // shares would make the price 7.
    EXPECT_DOUBLE_EQ(ten_cash_price(*state), 9.0);
    ASSERT_TRUE(state->loadout->unequip_relic_from_slot(0));
    EXPECT_DOUBLE_EQ(ten_cash_price(*state), 9.0) << "back in the bag it keeps discounting";
    ASSERT_TRUE(state->sell_item(card));
    // For a bag-active card only leaving the run ends the discount, so the price is back to the
    // full 10 here and not at the unequip above.
    EXPECT_DOUBLE_EQ(ten_cash_price(*state), 10.0);
}

TEST_F(RelicLifecycleTest, ALeavingCardTakesItsShareOutOfALegacyCombinedDiscount) {
    auto state = new_state();
    StatModifierRegistry& registry = state->run_state->ensure_stat_modifier_registry();
    // A single modifier of -0.3 stands for both cards at 15% each, under an id that belongs to
    // neither of them.
    registry.set_global_modifier_value("legacy_shop_discount_purchase_cost", "shop_purchase_cost",
                                       "base_percent_add", -0.3, "global_run", nullptr, -1, "all_items");
    // Two cards of an old save: equipped, with no discount of their own.
    std::vector<ItemRef> cards;
    for (int i = 0; i < 2; ++i) {
        // Added without auto-equip and then written straight into the equipped list, so the equip
        // step that would give each card its own modifier does not run.
        cards.push_back(add(*state, "relic.bostco_card", false));
        state->run_state->equipped_relic_ids.push_back(cards.back()->id());
    }
    // The combined modifier acts alone: 10 x (1 - 0.3) = 7. Had the cards also added their own 15%
    // each, the price would be lower.
    EXPECT_DOUBLE_EQ(ten_cash_price(*state), 7.0);
    state->loadout->remove_relic_from_run(cards[0]->id());
    ASSERT_TRUE(registry.get_global_modifier("legacy_shop_discount_purchase_cost"));
    // The first card takes out its own share, -0.3 + 0.15 = -0.15, and the remaining card's half
    // stays. The comparison allows a small tolerance because these fractions are not exact in
    // binary.
    EXPECT_NEAR(global_value(*state, "legacy_shop_discount_purchase_cost"), -0.15, 1e-9);
    // The modifier is reduced in place or written anew, but either way it must keep its scope, or
    // the remaining discount would no longer cover all items.
    EXPECT_EQ(registry.get_global_modifier("legacy_shop_discount_purchase_cost")->target_scope, "all_items");
    state->loadout->remove_relic_from_run(cards[1]->id());
    // Asks the registry directly, because global_value would give 0.0 both for a removed modifier
    // and for one left behind at zero.
    EXPECT_FALSE(registry.get_global_modifier("legacy_shop_discount_purchase_cost"));
    EXPECT_DOUBLE_EQ(ten_cash_price(*state), 10.0);
}

TEST_F(RelicLifecycleTest, FederalReserveIgnoresCashFromSales) {
    auto state = new_state();
    const ItemRef reserve = add(*state, "relic.federal_reserve");
    const ItemRef lens = add(*state, "relic.brass_lens");
    // Read after both relics are in, so the comparison below sees only what the sale paid.
    const double wallet = state->run_state->wallet_cash;
    ASSERT_TRUE(state->sell_item(lens));
    // Proves that cash did arrive; without it the checks below would pass simply because nothing
    // was earned.
    EXPECT_GT(state->run_state->wallet_cash, wallet);
    // The rule's state may not have been created yet, so an empty list counts as no progress, just
    // like a stored 0.0.
    EXPECT_TRUE(reserve->rule_state.empty() ||
                reserve->rule_state[0].get(FederalReserveGrowth::STATE_CASH_PROGRESS, 0.0).as_float() == 0.0);
    // Reads 0.0 whether the multiplier was never registered or holds no growth; both mean the sale
    // did not feed it.
    EXPECT_DOUBLE_EQ(global_value(*state, "federal_reserve_ball_multiplier"), 0.0);
}

}  // namespace
}  // namespace game
