/*
 * Checks that widgets already on screen pick up a locale change made after they were filled. The
 * fixture registers one item's texts in English and Chinese and builds a ball that carries the
 * message keys, and each test fills widgets from that ball in English, switches to "zh" and reads
 * the widgets again. The locale lives in the shared Translation instance, so it must be put back
 * after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "engine/core/translation.h"
#include "engine/scene/stage.h"
#include "engine/ui/hbox.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "game/items/ball_item.h"
#include "game/screens/widgets/item_detail_popover.h"
#include "game/screens/widgets/roll_slot.h"
#include "game/screens/widgets/shop_item_token.h"
#include "game/screens/widgets/shop_offer_button.h"

namespace {

/// Two locales with one item's texts, restored when the test ends.
class WidgetLocaleTest : public ::testing::Test {
protected:
    // The old locale has to be read before "en" is set, because TearDown restores whatever was
    // saved here.
    void SetUp() override {
        eng::Translation& translation = eng::Translation::instance();
        _previous = translation.get_locale();
        translation.set_locale("en");
        for (const auto& [locale, name, desc] : {std::tuple{"en", "Lantern Ball", "Glows when it lands."},
                                                 std::tuple{"zh", "灯笼球", "落下时发光。"}}) {
            translation.add_message(locale, "item.ball.lantern.name", name);
            translation.add_message(locale, "item.ball.lantern.desc", desc);
        }
        ball = std::make_shared<game::BallItem>();
        ball->catalog_id = "ball.lantern";
        // These fields hold message keys, not finished text, so a widget can look the words up
        // again in the new language.
        ball->display_name = "item.ball.lantern.name";
        ball->description_key = "item.ball.lantern.desc";
        ball->shop_cost = 9;
        // One keyword gives the popover exactly one keyword card, the count its test asserts.
        ball->keyword_ids = {"regeneration"};
    }
    void TearDown() override { eng::Translation::instance().set_locale(_previous); }

    eng::Stage stage;
    std::shared_ptr<game::BallItem> ball;

private:
    std::string _previous;
};

TEST_F(WidgetLocaleTest, RevealedCardsOfferCardsAndTokensFollowALocaleChange) {
    auto* card = stage.get_root()->add(std::make_unique<game::RollSlot>());
    card->set_size({212, 330});
    card->spin_to(ball);
    // 120 frames of 1/60 s run two seconds of stage time, enough for the spin to end with the card
    // face up.
    for (int i = 0; i < 120; ++i) {
        stage.process_frame(1.0 / 60.0);
    }
    ASSERT_TRUE(card->is_face_up());
    auto* offer = stage.get_root()->add(std::make_unique<game::ShopOfferButton>());
    offer->set_size({320, 300});
    offer->set_item(ball);
    auto* token = stage.get_root()->add(std::make_unique<game::ShopItemToken>());
    token->setup(ball, "bag");
    auto* face_down = stage.get_root()->add(std::make_unique<game::RollSlot>());
    face_down->prepare_for_deal();
    EXPECT_EQ(card->title_text(), "Lantern Ball");

    eng::Translation::instance().set_locale("zh");
    // No frame runs after the switch, so these checks need the new text without waiting for
    // process_frame.
    EXPECT_EQ(card->title_text(), "灯笼球");
    EXPECT_NE(card->description_text().find("落下时发光"), std::string::npos);
    EXPECT_NE(offer->name_label()->get_text().find("灯笼球"), std::string::npos);
    EXPECT_NE(offer->description_label()->get_text().find("落下时发光"), std::string::npos);
    EXPECT_EQ(token->name_label->get_text(), "灯笼球");
    EXPECT_FALSE(face_down->is_face_up());  // a face-down card stays face down
}

TEST_F(WidgetLocaleTest, APriceTheShopSetSurvivesALocaleChange) {
    auto* offer = stage.get_root()->add(std::make_unique<game::ShopOfferButton>());
    offer->set_item(ball);
    // The ball costs 9, so a refresh that rebuilt the label from shop_cost would overwrite "Sold".
    offer->set_cost_text("Sold");
    eng::Translation::instance().set_locale("zh");
    EXPECT_EQ(offer->cost_label()->get_text(), "Sold");
}

TEST_F(WidgetLocaleTest, EnglishTextsWrapByWordChineseByCharacter) {
    auto* popover = stage.get_root()->add(std::make_unique<game::ItemDetailPopover>());
    // Finds the node afresh on each call, so no pointer is kept across the refill, which may
    // replace the card.
    auto keyword_detail = [popover] {
        auto* card = popover->keyword_row()->get_child(0);
        return card->get_node_as<eng::RichText>("Texts/Detail");
    };
    popover->show_for(ball, eng::Rect(300, 100, 80, 80), eng::Rect(0, 0, 720, 1280));
    // ASSERT stops the test here when there is no card, before keyword_detail uses child 0.
    ASSERT_EQ(popover->keyword_card_count(), 1);
    EXPECT_EQ(keyword_detail()->get_wrap_mode(), eng::WrapMode::WORD);
    EXPECT_EQ(popover->description_label()->get_wrap_mode(), eng::WrapMode::WORD);

    eng::Translation::instance().set_locale("zh");
    // Still open: refilled in the new language with the Chinese wrap.
    stage.process_frame(1.0 / 60.0);
    ASSERT_EQ(popover->keyword_card_count(), 1);
    EXPECT_EQ(keyword_detail()->get_wrap_mode(), eng::WrapMode::ANY_CHAR);
    EXPECT_EQ(popover->description_label()->get_wrap_mode(), eng::WrapMode::ANY_CHAR);
    EXPECT_NE(popover->description_label()->get_text().find("落下时发光"), std::string::npos);
}

}  // namespace
