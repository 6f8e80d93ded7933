#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/paths.h"
#include "engine/core/translation.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/itemtext/item_description.h"
#include "game/itemtext/keyword_text.h"
#include "game/run/items_database.h"
#include "tests/support/shipped_item_text_test.h"

namespace {

class KeywordCardsTest : public test::ShippedItemTextTest {
protected:
    void SetUp() override {
        ShippedItemTextTest::SetUp();
        eng::Translation::instance().set_locale("en");
    }
};

// Every keyword card can be met in the item popover: some shipped item earns it, by its keyword
// list or by its rules. Sturdy and eternal belong to a ball immune to peg destroys and a peg that
// cannot be sold or moved, and no shipped item is either (the next test keeps them honest).
TEST_F(KeywordCardsTest, EveryKeywordCardShowsOnSomeShippedItem) {
    std::map<std::string, std::string> first_shown_on;
    std::set<std::string> known;
    for (const auto& definition : game::KeywordText::KEYWORD_DEFINITIONS) {
        known.insert(definition.id);
    }
    for (const game::ItemRef& item : shipped_items()) {
        for (const std::string& id : item->keyword_ids) {
            EXPECT_TRUE(known.count(id)) << item->catalog_id << " lists an unknown keyword \"" << id << "\"";
        }
        for (const eng::Dictionary& card :
             game::ItemDescription::keyword_explanations_rich_dark(item.get())) {
            first_shown_on.emplace(card.get("id").str(), item->catalog_id);
            EXPECT_FALSE(card.get("title_rich").str().empty()) << item->catalog_id;
            EXPECT_EQ(card.get("detail_rich").str().find("keyword."), std::string::npos) << item->catalog_id;
        }
    }
    for (const auto& definition : game::KeywordText::KEYWORD_DEFINITIONS) {
        const std::string id = definition.id;
        if (id == "sturdy" || id == "eternal") {
            continue;
        }
        EXPECT_TRUE(first_shown_on.count(id)) << "no shipped item shows the card of \"" << id << "\"";
    }
}

// An item whose own properties put a keyword in its title line also explains it with a card.
TEST_F(KeywordCardsTest, ItemsWithATitleLineKeywordListItForItsCard) {
    for (const game::ItemRef& item : shipped_items()) {
        std::set<std::string> earned;
        if (item->unique) {
            earned.insert("unique");
        }
        if (auto ball = std::dynamic_pointer_cast<game::BallItem>(item);
            ball && ball->immune_to_peg_destroy) {
            earned.insert("sturdy");
        }
        if (std::dynamic_pointer_cast<game::PegItem>(item) &&
            (!item->sellable || !item->removable_from_board)) {
            earned.insert("eternal");
        }
        const std::vector<std::string> cards = game::ItemDescription::keyword_ids_for_item(item.get());
        for (const std::string& id : earned) {
            EXPECT_NE(std::find(cards.begin(), cards.end(), id), cards.end())
                << item->catalog_id << " shows \"" << id << "\" in its title but has no card for it";
        }
    }
}

}  // namespace
