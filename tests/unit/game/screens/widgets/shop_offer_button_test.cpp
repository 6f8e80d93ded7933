/*
 * Checks a shop card: how it fills from an item, when its buy button works, which taps ask for
 * details and how its texts wrap, shrink and stack. The fixture puts one card on a stage, gives it
 * a ball item and logs detail requests. The buy tests mix three inputs (buy state, purchasable
 * flag and scroll suppression) that together decide whether buying is enabled. The text tests read
 * the laid-out glyphs back into strings, so they judge the lines as placed and not just the text
 * that was set.
 */
#include "game/screens/widgets/shop_offer_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/render/utf8.h"
#include "engine/scene/stage.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "game/items/ball_item.h"
#include "game/itemtext/item_text.h"
#include "game/screens/widgets/rarity_stars.h"

namespace {

using game::ShopOfferButton;
using State = ShopOfferButton::BuyState;

class ShopOfferButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stage owns the card; the fixture keeps a plain pointer that is valid as long as the
        // stage.
        card = stage.get_root()->add(std::make_unique<ShopOfferButton>());
        card->set_size({320, 300});
        card->index = 3;
        auto ball = std::make_shared<game::BallItem>();
        ball->display_name = "Ball";
        // The fraction is there on purpose: the label must cut 7.9 to $7, not round it to $8.
        ball->shop_cost = 7.9;
        ball->rarity = game::Item::Rarity::EPIC;
        card->set_item(ball);
        card->detail_requested.connect([this](int i, std::shared_ptr<game::Item>, eng::Rect) {
            log.push_back("detail " + std::to_string(i));
        });
    }
    void set_state(State state) { card->set_buy_state(static_cast<int>(state)); }
    static eng::InputEvent touch(eng::InputEventType type, eng::Vector2 at) {
        eng::InputEvent event;
        event.type = type;
        event.position = at;
        return event;
    }

    eng::Stage stage;
    ShopOfferButton* card = nullptr;
    std::vector<std::string> log;
};

TEST_F(ShopOfferButtonTest, FillsFromTheItemAndEmptiesWithout) {
    EXPECT_EQ(card->cost_label()->get_text(), "$7");
    EXPECT_STREQ(card->type_tag_path(), ShopOfferButton::TAG_BALL_PATH);
    EXPECT_EQ(card->rarity_stars()->get_star_count(), 3);
    // An empty card shows zero stars and cannot be bought. Its tag path must be an empty string
    // and not null, which the string comparison below would reject.
    card->set_item(nullptr);
    EXPECT_FALSE(card->is_buy_enabled());
    EXPECT_EQ(card->rarity_stars()->get_star_count(), 0);
    EXPECT_STREQ(card->type_tag_path(), "");
}

TEST_F(ShopOfferButtonTest, BuyStatesPurchasableAndScrollSuppression) {
    set_state(State::AFFORDABLE);
    EXPECT_TRUE(card->is_buy_enabled());
    EXPECT_FLOAT_EQ(card->buy_background_alpha(), 1.0f);

    set_state(State::UNAFFORDABLE);
    // The flag alone does not enable buying: an unaffordable offer stays disabled and dimmed to
    // 0.55.
    card->set_purchasable(true);
    EXPECT_FALSE(card->is_buy_enabled());
    EXPECT_FLOAT_EQ(card->buy_background_alpha(), 0.55f);

    set_state(State::AFFORDABLE);
    card->suppress_purchase_for_scroll(true);
    EXPECT_FALSE(card->is_buy_enabled());
    card->suppress_purchase_for_scroll(true);  // a second call changes nothing remembered
    set_state(State::SOLD);
    EXPECT_FALSE(card->is_buy_enabled());
    // The offer was sold while suppressed. Lifting the suppression must apply the present state
    // and not bring back the affordable one from before the scroll.
    card->suppress_purchase_for_scroll(false);
    EXPECT_FALSE(card->is_buy_enabled());
    EXPECT_STREQ(card->buy_background_path(), ShopOfferButton::BUTTON_BUY_DISABLED_PATH);

    set_state(State::AFFORDABLE);
    card->suppress_purchase_for_scroll(true);
    // With the state unchanged, lifting the suppression gives the button back.
    card->suppress_purchase_for_scroll(false);
    EXPECT_TRUE(card->is_buy_enabled());
    // The flag also works the other way: it disables an offer that is affordable.
    card->set_purchasable(false);
    EXPECT_FALSE(card->is_buy_enabled());
    EXPECT_FLOAT_EQ(card->buy_background_alpha(), 0.55f);
}

TEST_F(ShopOfferButtonTest, DetailTapAllowsTenPixelsOfMovement) {
    card->handle_pointer_input(touch(eng::InputEventType::TOUCH_DOWN, {100, 100}));
    // Exactly 10 px still counts as a tap; the 11 px move further down does not.
    card->handle_pointer_input(touch(eng::InputEventType::TOUCH_DRAG, {110, 100}));
    card->handle_pointer_input(touch(eng::InputEventType::TOUCH_UP, {110, 100}));
    EXPECT_EQ(log, std::vector<std::string>{"detail 3"});

    log.clear();
    card->handle_pointer_input(touch(eng::InputEventType::TOUCH_DOWN, {100, 100}));
    card->handle_pointer_input(touch(eng::InputEventType::TOUCH_DRAG, {111, 100}));
    // The finger is back at its starting point, but the press was lost when it moved 11 px, so
    // distance at release is not what decides.
    card->handle_pointer_input(touch(eng::InputEventType::TOUCH_UP, {100, 100}));
    EXPECT_TRUE(log.empty());
}

/// The name label's laid-out lines, as text.
std::vector<std::string> name_lines(const eng::RichText& name) {
    const eng::RichTextLayout& layout = name.get_layout();
    // One entry per laid-out line, so the line number of a run can serve as the index. Several
    // runs may share a line, hence the appending.
    std::vector<std::u32string> lines(static_cast<size_t>(layout.line_count()));
    for (const eng::RichTextPlacedRun& run : layout.runs()) {
        for (const eng::TextGlyph& glyph : run.run.glyphs) {
            lines[static_cast<size_t>(run.line)] += glyph.codepoint;
        }
    }
    std::vector<std::string> out;
    for (const std::u32string& line : lines) {
        out.push_back(eng::Utf8::encode(line));
    }
    return out;
}

// Puts one space between lines, so TWO and DOLLAR STORE give the full name back. A break inside a
// word would leave an extra space, as in CONTRAP TION, and fail the comparison.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += (out.empty() ? "" : " ") + line;
    }
    return out;
}

TEST_F(ShopOfferButtonTest, LongNamesWrapBetweenWordsAndShrinkAWordTooWide) {
    struct Case {
        const char* name;
        const char* shown;  // upper case, as the card shows it
        bool shrinks;
    };
    const Case cases[] = {
        {"Prospector Ball", "PROSPECTOR BALL", false},
        {"Two Dollar Store", "TWO DOLLAR STORE", false},
        {"Ball of the Endless Midnight Harvest", "BALL OF THE ENDLESS MIDNIGHT HARVEST", false},
        {"Overcomplicated Contraption", "OVERCOMPLICATED CONTRAPTION", true},
        {"Incomprehensibilities", "INCOMPREHENSIBILITIES", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ball = std::make_shared<game::BallItem>();
        ball->display_name = c.name;
        card->set_item(ball);
        const eng::RichText& name = *card->name_label();
        const std::vector<std::string> lines = name_lines(name);
        // Spaces at a wrap belong to no line, so only breaks between words join back to the name.
        EXPECT_EQ(joined(lines), c.shown) << "lines: " << ::testing::PrintToString(lines);
        const int size = name.get_layout().font_size();
        // 24 is the normal size. Names whose words fit must keep it, and only those with a word
        // too wide may go below, down to the minimum checked next.
        EXPECT_EQ(size < 24, c.shrinks) << size;
        EXPECT_GE(size, game::ItemText::NAME_MIN_FONT_SIZE);
        for (const eng::RichTextLineBox& line : name.get_layout().lines()) {
            // Checked for each line, because a word that was shrunk too little would stick out
            // even though the text joins up correctly.
            EXPECT_LE(line.width, name.get_size().x);
        }
    }
}

TEST_F(ShopOfferButtonTest, AChineseNameStillWrapsByCharacter) {
    auto ball = std::make_shared<game::BallItem>();
    ball->display_name = "灯笼球灯笼球灯笼球灯笼球灯笼球";
    card->set_item(ball);
    const eng::RichText& name = *card->name_label();
    const std::vector<std::string> lines = name_lines(name);
    EXPECT_GT(lines.size(), 1u);
    EXPECT_EQ(name.get_layout().font_size(), 24) << "characters wrap; nothing shrinks";
    std::string all;
    // The lines are put together without spaces here, since the name has none and breaks between
    // any two characters are allowed.
    for (const std::string& line : lines) {
        all += line;
    }
    EXPECT_EQ(all, ball->display_name);
}

// The offer grid narrows its cards for as long as its scroll bar shows: once they are wide again
// the texts are as tall as their lines there, and the price follows the description.
TEST_F(ShopOfferButtonTest, TextsTakeTheHeightOfTheWidthTheCardEndsAt) {
    auto ball = std::make_shared<game::BallItem>();
    ball->display_name = "Ball of the Endless Midnight Harvest";
    card->set_item(ball);
    card->description_label()->set_text(
        "At round start, every gem on the board becomes the average gem level, rounded up.");
    // Sets the baseline at the wide size after the text has changed; the heights read here must
    // come back after the narrow step.
    card->set_size({320, 300});
    const double description = card->description_label()->get_size().y;
    const double name = card->name_label()->get_size().y;
    card->set_size({200, 300});
    // Makes sure the narrow step really changes the height; otherwise the checks after it would
    // pass without testing anything.
    ASSERT_GT(card->description_label()->get_size().y, description) << "a narrow card wraps more lines";
    card->set_size({320, 300});
    for (const eng::RichText* text : {card->name_label(), card->description_label()}) {
        // The height is the content height rounded up to a whole pixel, so a height left over from
        // the narrow width would show here.
        EXPECT_EQ(text->get_size().y, std::ceil(text->get_layout().content_height())) << text->get_name();
    }
    EXPECT_EQ(card->description_label()->get_size().y, description);
    EXPECT_EQ(card->name_label()->get_size().y, name);
    // At a height of 300 the price starts at 300 - 14 - 52 = 234 or 10 px below the description,
    // whichever is lower. A description ending at 240 would push it to 250.
    EXPECT_EQ(
        card->cost_label()->get_rect().position.y,
        std::max(card->description_label()->get_rect().end().y + 10.0, card->get_size().y - 14.0 - 52.0));
}

}  // namespace
