/*
 * Checks the shop's offers, refresh cost, sales and prices against a newly generated run. The
 * fixture hands one RunState to the item database, the offer pools and the session, so a test
 * steers the shop by writing level, round or cash on the run and then asks the session. Rolls take
 * a seeded generator, which makes them repeatable. The price resolver cases need no session and
 * price a bare ball item, with a run or without one.
 */
#include "game/run/shop_session.h"

#include <gtest/gtest.h>

#include "game/items/ball_item.h"
#include "game/items/run_state.h"
#include "game/items/stat_id.h"
#include "game/items/stat_modifier_registry.h"
#include "game/items/stat_operation.h"
#include "game/run/items_database.h"
#include "game/run/offer_pool_service.h"
#include "game/run/shop_price_resolver.h"
#include "tests/support/economy_catalogue.h"

namespace {

using game::Item;
using game::ShopPriceResolver;
using game::ShopSession;

class ShopTest : public ::testing::Test {
protected:
    test::EconomyShippedContent content;
    // Members are constructed in the order written, and the ones below take raw pointers to those
    // above. Moving run under its users would have them call get() on a member that is not
    // constructed yet.
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    game::ItemsDatabase database{run.get()};
    game::OfferPoolService pools{run.get(), &database};
    ShopSession shop{run.get(), &pools};

    // Rolls a full set of offers from the seed and returns the highest rarity among them, under
    // whatever level, round and refresh count are set at the time. The session's earlier offers
    // are replaced. An empty roll would also return COMMON, which is why the size is checked
    // first.
    Item::Rarity highest_offer(uint64_t seed) {
        eng::Rng rng(seed);
        shop.generate_offers(ShopSession::SHOP_OFFER_COUNT, &rng);
        EXPECT_EQ(shop.offer_items.size(), 6u);
        Item::Rarity highest = Item::Rarity::COMMON;
        for (const auto& offer : shop.offer_items) {
            highest = std::max(highest, offer->rarity);
        }
        return highest;
    }
};

TEST_F(ShopTest, RarityWindowFollowsLevelRoundAndRefreshes) {
    struct Case {
        int64_t level, round, refreshes;
        Item::Rarity window;
    };
    // Each row holds level, round, refreshes and the highest rarity allowed. Refreshes can widen
    // the window as rounds do: round 3 with one refresh and round 2 with four both give RARE,
    // while round 4 gives EPIC with none and level 2 gives MYTHIC from its first round.
    for (const Case& c : {Case{1, 1, 0, Item::Rarity::COMMON}, Case{1, 3, 1, Item::Rarity::RARE},
                          Case{1, 2, 4, Item::Rarity::RARE}, Case{1, 4, 0, Item::Rarity::EPIC},
                          Case{2, 1, 0, Item::Rarity::MYTHIC}}) {
        run->current_level = c.level;
        run->level_round = c.round;
        shop.offer_refresh_count = c.refreshes;
        EXPECT_EQ(shop.max_offer_rarity(), c.window)
            << c.level << ":" << c.round << " refreshes " << c.refreshes;
    }
}

TEST_F(ShopTest, OffersStayInsideTheWindow) {
    bool saw_rare = false;
    bool saw_epic = false;
    // Staying inside the window must hold for each seed, but reaching its top is chance, as a roll
    // may hold only commons. Forty seeds are tried and each flag needs a single hit.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        run->level_round = 1;
        // Undoes the previous seed's advance; with the round back at 1 the window is COMMON again.
        shop.reset_refresh_cost();
        EXPECT_EQ(highest_offer(seed), Item::Rarity::COMMON);
        shop.advance_refresh_cost();
        const Item::Rarity refreshed = highest_offer(seed);
        EXPECT_LE(refreshed, Item::Rarity::RARE);
        saw_rare = saw_rare || refreshed == Item::Rarity::RARE;
        run->level_round = 4;
        const Item::Rarity late = highest_offer(seed);
        EXPECT_LE(late, Item::Rarity::EPIC);
        saw_epic = saw_epic || late == Item::Rarity::EPIC;
    }
    EXPECT_TRUE(saw_rare);
    EXPECT_TRUE(saw_epic);
}

TEST_F(ShopTest, SameSeedGivesSameOffers) {
    eng::Rng first(77);
    shop.generate_offers(6, &first);
    // The ids are copied out because the next roll replaces the offers.
    std::vector<std::string> ids;
    for (const auto& offer : shop.offer_items) {
        ids.push_back(offer->catalog_id);
    }
    // A once-per-run relic counts as offered from the first roll on.
    run->seen_once_offer_item_counts.clear();
    // A new generator is needed, as the first has moved on with its draws.
    eng::Rng second(77);
    shop.generate_offers(6, &second);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(shop.get_offer(static_cast<int64_t>(i))->catalog_id, ids[i]);
    }
}

TEST_F(ShopTest, RefreshCostDoublesAndResetsPerVisit) {
    EXPECT_EQ(shop.refresh_cost, 5.0);
    shop.advance_refresh_cost();
    EXPECT_EQ(shop.refresh_cost, 10.0);
    shop.advance_refresh_cost();
    EXPECT_EQ(shop.refresh_cost, 20.0);
    EXPECT_EQ(shop.offer_refresh_count, 2);
    // One short of the current cost of 20, so the refresh is refused; after the reset the same 19
    // covers the cost of 5.
    run->wallet_cash = 19.0;
    EXPECT_FALSE(shop.can_refresh());
    shop.reset_refresh_cost();
    EXPECT_EQ(shop.refresh_cost, 5.0);
    EXPECT_EQ(shop.offer_refresh_count, 0);
    EXPECT_TRUE(shop.can_refresh());
}

TEST_F(ShopTest, SoldAndFreeOffers) {
    eng::Rng rng(3);
    shop.generate_offers(6, &rng);
    ASSERT_EQ(shop.offer_sold, std::vector<bool>(6, false));
    run->wallet_cash = 1000.0;
    shop.mark_offer_sold(2);
    EXPECT_TRUE(shop.is_offer_sold(2));
    EXPECT_FALSE(shop.can_buy_offer(2));
    EXPECT_TRUE(shop.can_buy_offer(1));
    // A sold offer keeps its slot, so the indices of the others stay valid.
    EXPECT_EQ(shop.offer_items.size(), 6u);

    run->wallet_cash = 0.0;
    shop.set_one_offer_free(&rng);
    ASSERT_GE(shop.free_offer_index, 0);
    ASSERT_LT(shop.free_offer_index, 6);
    EXPECT_EQ(shop.get_offer_cost(shop.free_offer_index), 0.0);
    EXPECT_EQ(shop.get_offer_costs()[static_cast<size_t>(shop.free_offer_index)], 0.0);
    // The draw is not assumed to avoid offer 2, which was sold above and could not be bought even
    // at no cost.
    if (!shop.is_offer_sold(shop.free_offer_index)) {
        EXPECT_TRUE(shop.can_buy_offer(shop.free_offer_index));
    }
    // The bought clone carries the price paid, so it sells for nothing.
    game::ItemRef bought = shop.get_offer(shop.free_offer_index)->clone_item();
    // A recorded price of 0 must count as a price, or the refund would fall back to the item's
    // ordinary cost.
    bought->shop_purchase_price = shop.get_offer_cost(shop.free_offer_index);
    EXPECT_EQ(ShopPriceResolver::get_sell_refund(bought.get(), run.get()), 0.0);

    eng::Rng again(4);
    shop.generate_offers(6, &again);
    // A new roll drops the old state: no offer is free, shown by -1, and the sold marks are
    // cleared.
    EXPECT_EQ(shop.free_offer_index, -1);
    EXPECT_EQ(shop.offer_sold, std::vector<bool>(6, false));

    // Nothing has been rolled in this session, so there is no offer to pick.
    ShopSession empty(run.get(), &pools);
    empty.set_one_offer_free(&rng);
    EXPECT_EQ(empty.free_offer_index, -1);
}

TEST(ShopPriceResolverTest, PricesAndRefunds) {
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    auto item = std::make_shared<game::BallItem>();
    // The purchase cost rounds 7.2 up to 8. With no price recorded the refund is the unrounded
    // 7.2, and once 8 is recorded it follows that.
    item->shop_cost = 7.2;
    EXPECT_DOUBLE_EQ(ShopPriceResolver::get_base_cost(item.get(), run.get()), 7.2);
    EXPECT_EQ(ShopPriceResolver::get_rounded_purchase_cost(item.get(), run.get()), 8.0);
    EXPECT_DOUBLE_EQ(ShopPriceResolver::get_sell_refund(item.get(), run.get()), 7.2);
    item->shop_purchase_price = 8.0;
    EXPECT_EQ(ShopPriceResolver::get_sell_refund(item.get(), run.get()), 8.0);

    EXPECT_EQ(ShopPriceResolver::get_base_cost(nullptr, run.get()), 0.0);
    EXPECT_EQ(ShopPriceResolver::get_purchase_cost(nullptr, run.get()), 0.0);
    EXPECT_EQ(ShopPriceResolver::get_sell_refund(nullptr, run.get()), 0.0);
}

TEST(ShopPriceResolverTest, RunWideDiscountAppliesAtOnceAndNeverBelowZero) {
    std::unique_ptr<game::RunState> run = game::RunState::generate_new_run();
    auto item = std::make_shared<game::BallItem>();
    item->shop_cost = 10.0;
    // Takes 15 percent off the base: 10 becomes 8.5, which rounds up to 9. The modifier sits on
    // the run, so it reaches an item made before it.
    run->ensure_stat_modifier_registry().increment_global_modifier(
        "discount", game::StatId::SHOP_PURCHASE_COST, game::StatOperation::BASE_PERCENT_ADD, -0.15);
    EXPECT_DOUBLE_EQ(ShopPriceResolver::get_purchase_cost(item.get(), run.get()), 8.5);
    EXPECT_EQ(ShopPriceResolver::get_rounded_purchase_cost(item.get(), run.get()), 9.0);
    // Without a run the run-wide registry is left out.
    EXPECT_DOUBLE_EQ(ShopPriceResolver::get_purchase_cost(item.get(), nullptr), 10.0);

    // Pulls the unrounded cost below zero. The floor at 0 shows in the rounded cost, so a caller
    // of get_purchase_cost must expect negative values.
    item->set_stat_modifier_value(game::StatId::SHOP_PURCHASE_COST, game::StatOperation::FLAT_ADD, -20.0,
                                  "coupon");
    EXPECT_LT(ShopPriceResolver::get_purchase_cost(item.get(), run.get()), 0.0);
    EXPECT_EQ(ShopPriceResolver::get_rounded_purchase_cost(item.get(), run.get()), 0.0);
}

}  // namespace
