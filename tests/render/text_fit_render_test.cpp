// The screens where texts are tightest, in English and in Chinese, on the shipped content: the
// shop's offer cards, the collection's three tabs with everything found, an item's popover and
// the bucket row with the jackpot card. Each frame is also checked for what can be checked
// without eyes: no text leaves its box or cuts a word, and no scroll bar lies over a card.
//
// Look at fit_shop_*.png, fit_collection_{balls,pegs,relics}_*.png, fit_popover_*.png and
// fit_buckets_*.png and fit_buckets_zoom_*.png after a change (the reward choice is
// flow_reward_choice_*.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/translation.h"
#include "engine/ui/scroll_view.h"
#include "game/board/actors/bucket.h"
#include "game/board/actors/bucket_label.h"
#include "game/board/board_scene.h"
#include "game/items/bucket_item.h"
#include "game/run/collection_progress_service.h"
#include "game/run/game_context.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/shop_session.h"
#include "game/screens/collection/collection_item_card.h"
#include "game/screens/collection/collection_panel.h"
#include "game/screens/shop/edit_scene.h"
#include "game/screens/shop/shop_panel.h"
#include "game/screens/shop/shop_scene.h"
#include "game/screens/widgets/item_detail_popover.h"
#include "game/screens/widgets/shop_offer_button.h"
#include "tests/support/board_screen_shot.h"
#include "tests/support/text_fit.h"

namespace {

constexpr const char* LOCALES[] = {"en", "zh"};

/// Every text under `root` keeps to its own box and cuts no word; what overlaps what is the
/// content test's business, since a popover lies over cards on purpose.
void expect_texts_fit(const eng::Node& root, const std::string& shot) {
    test::TextFitRules rules;
    rules.texts_apart = false;
    for (const test::TextMisfit& misfit : test::find_text_misfits(root, rules)) {
        ADD_FAILURE() << shot << ": \"" << misfit.text << "\" " << misfit.problem << " (" << misfit.path
                      << ")";
    }
}

/// A shown vertical bar stands beside the cards, never over one.
void expect_bar_beside(const eng::ScrollView& view, const std::vector<const eng::Widget*>& cards,
                       const std::string& shot) {
    if (!view.is_bar_visible(true)) {
        return;
    }
    const eng::Rect local = view.get_bar_rect(true);
    const eng::Rect bar(view.get_global_rect().position + local.position, local.size);
    for (const eng::Widget* card : cards) {
        EXPECT_FALSE(test::crosses(card->get_global_rect(), bar))
            << shot << ": the scroll bar lies over " << card->get_path();
    }
}

class TextFitShot : public test::ShippedScreenShotTest {
protected:
    void TearDown() override {
        game::CollectionProgressService::reset_cache();
        ShippedScreenShotTest::TearDown();
    }
};

// The offers whose texts were cut or broke a number: long rule texts, "+0.15", "x1.5".
TEST_F(TextFitShot, TheShopsOfferCards) {
    for (const char* locale : LOCALES) {
        _stage.reset();
        eng::Translation::instance().set_locale(locale);
        std::shared_ptr<game::GameContext> context = game::GameContext::create_debug_default();
        std::vector<game::ItemRef> offers;
        for (const char* id : {"peg.coffee", "peg.two_dollar_store", "ball.demolition", "peg.coil",
                               "ball.axe", "ball.crystal_seed"}) {
            game::ItemRef item = context->state->database->get_template_by_catalog_id(id);
            ASSERT_NE(item, nullptr) << id;
            offers.push_back(item);
        }
        context->state->shop_session->offer_items = offers;
        context->state->shop_session->offer_sold.assign(offers.size(), false);
        auto wrapper = std::make_unique<game::ShopScene>();
        wrapper->bind(context);
        game::ShopScene* shop = stage().get_root()->add(std::move(wrapper));
        frames(2);
        shop->show_main();
        frames(30);
        const std::string shot = std::string("fit_shop_") + locale;
        capture(shot);
        expect_texts_fit(*shop, shot);
        game::ShopPanel* panel = shop->edit_scene()->shop_panel();
        std::vector<const eng::Widget*> cards;
        for (int i = 0; i < panel->get_card_count(); ++i) {
            cards.push_back(panel->get_card(i));
        }
        expect_bar_beside(*panel->scroll_view(), cards, shot);
    }
}

// Every tab with every item found, scrolled to the top, and the popover of a long text.
TEST_F(TextFitShot, TheCollectionsTabsAndAPopover) {
    for (const auto* list :
         {&game::ItemsDatabase::get_ball_entries(), &game::ItemsDatabase::get_peg_entries(),
          &game::ItemsDatabase::get_relic_entries()}) {
        for (const game::ItemManifestEntry& entry : *list) {
            game::CollectionProgressService::record_discovery(entry.catalog_id);
        }
    }
    using Category = game::CollectionPanel::Category;
    struct Tab {
        Category category;
        const char* name;
    };
    for (const char* locale : LOCALES) {
        _stage.reset();
        eng::Translation::instance().set_locale(locale);
        auto context = game::GameContext::create_debug_default();
        auto* panel = stage().get_root()->make_child<game::CollectionPanel>();
        panel->bind(context, false);
        frames(1);
        panel->show_panel();
        for (const Tab& tab :
             {Tab{Category::BALL, "balls"}, Tab{Category::PEG, "pegs"}, Tab{Category::RELIC, "relics"}}) {
            panel->show_category(tab.category);
            frames(3);
            const std::string shot = std::string("fit_collection_") + tab.name + "_" + locale;
            capture(shot);
            expect_texts_fit(*panel, shot);
            const std::vector<game::CollectionItemCard*> cards = panel->cards();
            expect_bar_beside(*panel->cards_scroll(), {cards.begin(), cards.end()}, shot);
        }
        // The popover of a card in the right column, as a tap opens it.
        panel->show_category(Category::PEG);
        frames(2);
        const std::vector<game::CollectionItemCard*> cards = panel->cards();
        ASSERT_GE(cards.size(), 3u);
        cards[2]->detail_requested.emit(cards[2]->item(), cards[2]->get_global_rect());
        frames(2);
        ASSERT_TRUE(panel->popover()->is_visible());
        const std::string shot = std::string("fit_popover_") + locale;
        capture(shot);
        expect_texts_fit(*panel->popover(), shot);
    }
}

// The play screen's bucket row with the shipped jackpot and the two-line cards among the usual
// ones; every label within the card face between its dividers.
using BucketRowShot = test::BoardScreenShotTest;

TEST_F(BucketRowShot, TheJackpotAndTheTwoLineCardsKeepBetweenTheirDividers) {
    for (const char* locale : LOCALES) {
        eng::Translation::instance().set_locale(locale);
        if (scene->turn_phase() != game::BoardTurnPhase::SHOT_READY) {
            ASSERT_NO_FATAL_FAILURE(to_shot_ready());
        }
        eng::Node* row = scene->board()->get_node("BucketsContainer");
        ASSERT_NE(row, nullptr);
        const char* ids[] = {"bucket.x100_jackpot", "bucket.demon_debt_great", "bucket.money_vault",
                             "bucket.x20_8", "bucket.demon_boon_great"};
        for (size_t i = 0; i < std::size(ids); ++i) {
            const game::ItemManifestEntry* entry = game::ItemsDatabase::get_entry_by_catalog_id(ids[i]);
            ASSERT_NE(entry, nullptr) << ids[i];
            auto item = std::dynamic_pointer_cast<game::BucketItem>(
                game::ItemsDatabase::load_definition(entry->path));
            ASSERT_NE(item, nullptr) << ids[i];
            auto* bucket = dynamic_cast<game::Bucket*>(row->get_child(static_cast<int>(2 * i)));
            ASSERT_NE(bucket, nullptr);
            bucket->assign_bucket_item(std::dynamic_pointer_cast<game::BucketItem>(item->clone_item()),
                                       false);
            bucket->refresh_label();
        }
        // The target card has dropped into its place by then.
        frames(40);
        capture(std::string("fit_buckets_") + locale);
        for (int i = 0; i < row->get_child_count(); ++i) {
            const auto* bucket = dynamic_cast<const game::Bucket*>(row->get_child(i));
            if (bucket == nullptr || bucket->label() == nullptr) {
                continue;
            }
            const game::BucketLabel* label = bucket->label();
            for (const game::BucketLabel::Line& line : label->layout()) {
                EXPECT_LE(line.width + 2.0 * label->outline_size,
                          bucket->label_room_width() + test::TEXT_FIT_SLACK)
                    << locale << ": \"" << line.text << "\" on " << bucket->get_name();
            }
        }
        // fit_buckets_zoom_*.png: the row at twice the size, the labels legible.
        eng::Node* field = scene->board();
        const eng::Vector2 position = field->get_position();
        field->set_scale({2.0, 2.0});
        field->set_position({0.0, -1120.0 * 2.0 + 640.0});
        frames(1);
        capture(std::string("fit_buckets_zoom_") + locale);
        field->set_scale({1.0, 1.0});
        field->set_position(position);
    }
}

}  // namespace
