// The two keywords of the shipped pegs and relics that the offers keep: a unique item the run owns
// is offered no more, and a once-seen relic is offered once a run. Shown on the shipped catalogue
// with the game's offer pools.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/run/item_manifest_entry.h"
#include "game/run/items_database.h"
#include "game/run/offer_pool.h"
#include "game/run/offer_pool_service.h"
#include "tests/support/shipped_board.h"

namespace {

/// The catalogue ids the shop and the rewards may offer now, late in a run where no progress
/// lock holds any more.
std::set<std::string> offerable(test::ShippedBoard& board) {
    board.run.current_level = 9;
    board.run.level_round = 5;
    const game::OfferPoolService offers(&board.run, &board.database);
    std::set<std::string> ids;
    for (const auto pool : {game::OfferPool::Type::SHOP, game::OfferPool::Type::REWARD}) {
        for (const game::ItemManifestEntry& entry : offers.get_candidate_entries(pool)) {
            ids.insert(entry.catalog_id);
        }
    }
    return ids;
}

std::vector<game::ItemManifestEntry> pegs_and_relics() {
    std::vector<game::ItemManifestEntry> entries = game::ItemsDatabase::get_peg_entries();
    const auto& relics = game::ItemsDatabase::get_relic_entries();
    entries.insert(entries.end(), relics.begin(), relics.end());
    return entries;
}

bool lists_keyword(const game::ItemRef& item, const std::string& keyword) {
    return std::find(item->keyword_ids.begin(), item->keyword_ids.end(), keyword) != item->keyword_ids.end();
}

TEST(ShippedPegRelicOffers, AUniqueItemTheRunOwnsIsOfferedNoMore) {
    size_t uniques = 0;
    for (const game::ItemManifestEntry& entry : pegs_and_relics()) {
        test::ShippedBoard board;
        const game::ItemRef definition = game::ItemsDatabase::load_entry(entry);
        ASSERT_NE(definition, nullptr) << entry.path;
        EXPECT_EQ(definition->unique, lists_keyword(definition, "unique"))
            << entry.catalog_id << ": the card says unique exactly when the item is";
        if (!definition->unique) {
            continue;
        }
        ++uniques;
        const bool offered_before = offerable(board).count(entry.catalog_id) == 1;
        board.database.add_item(board.own(entry.catalog_id), false);
        EXPECT_EQ(offerable(board).count(entry.catalog_id), 0u) << entry.catalog_id;
        EXPECT_TRUE(offered_before || game::OfferPoolService::is_once_offer_id(entry.catalog_id))
            << entry.catalog_id << " is never offered at all";
    }
    EXPECT_GT(uniques, 0u);
}

TEST(ShippedPegRelicOffers, AOnceSeenRelicIsOfferedOnceARun) {
    for (const char* id : game::OfferPoolService::ONCE_OFFER_CATALOG_IDS) {
        test::ShippedBoard board;
        EXPECT_TRUE(lists_keyword(board.own(id), "once_seen")) << id << ": its card says so";
        EXPECT_EQ(offerable(board).count(id), 1u) << id;
        board.run.register_once_offer_item_seen(id);
        EXPECT_EQ(offerable(board).count(id), 0u) << id << " was offered once";
    }
}

// The Two Dollar Store has no rule of its own: its card promises that, owned with a Bostco Card,
// it lets the Pickaxe be offered.
TEST(ShippedPegRelicOffers, TheTwoDollarStoreAndABostcoCardLetThePickaxeBeOffered) {
    test::ShippedBoard without_store;
    without_store.add_relic("relic.bostco_card");
    EXPECT_EQ(offerable(without_store).count("relic.pickaxe"), 0u);

    test::ShippedBoard with_both;
    with_both.add_relic("relic.bostco_card");
    with_both.place_peg("peg.two_dollar_store", 0);
    EXPECT_EQ(offerable(with_both).count("relic.pickaxe"), 1u);
}

}  // namespace
