/*
 * Drives the collection panel with mouse presses, drags and frames on a stage, and checks its
 * cards, progress, popover and scrolling. The stage tests open it through the fixture, bound to a
 * context with or without the run's items merged in. Discoveries live in CollectionProgressService
 * and not in the panel, so a second panel in the same test still sees them, and the fixture resets
 * the cache around each test. The name order is checked on its own, without a stage.
 */
#include "game/screens/collection/collection_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "game/items/item.h"
#include "game/run/collection_progress_service.h"
#include "game/screens/collection/collection_item_card.h"
#include "game/screens/widgets/item_detail_popover.h"
#include "tests/support/shop_screen_fixture.h"

namespace {

using Category = game::CollectionPanel::Category;

class CollectionPanelTest : public test::ShopScreenFixture {
protected:
    void SetUp() override {
        ShopScreenFixture::SetUp();
        // Without this reset, an item discovered in one test could count as discovered in the
        // next.
        game::CollectionProgressService::reset_cache();
        // The two numbers are the discovered count and the total, which the tab text is compared
        // with later.
        eng::Translation::instance().add_message("en", "COLLECTION_TAB_BALLS", "Balls %d/%d");
    }
    void TearDown() override {
        game::CollectionProgressService::reset_cache();
        ShopScreenFixture::TearDown();
    }

    // Binds the panel before showing it, then runs two frames before a test asks for card
    // positions. The stage takes ownership, so the returned pointer is borrowed. With merge_run
    // set, the items of the context's run count as discovered.
    game::CollectionPanel* open(const std::shared_ptr<game::GameContext>& context, bool merge_run) {
        auto* panel = stage.get_root()->add(std::make_unique<game::CollectionPanel>());
        panel->bind(context, merge_run);
        panel->show_panel();
        frames(2);
        return panel;
    }

    static std::shared_ptr<game::GameContext> fresh_context() {
        return std::make_shared<game::GameContext>();
    }
};

TEST(CollectionPanelOrderTest, NamesCompareWithoutCaseAndByTheValueOfTheirNumbers) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // Digits compare by value, so 2 comes before 10 although "10" sorts first as text. Peg and peg
    // are equal, so neither is less. In x007 and x7b the numbers match, and the name that ends
    // first is the lesser one.
    for (const Case& c : {Case{"Ball 2", "ball 10", true}, Case{"ball 10", "Ball 2", false},
                          Case{"apple", "Banana", true}, Case{"Peg", "peg", false}, Case{"Peg", "Pegs", true},
                          Case{"x007", "x7b", true}, Case{"", "a", true}}) {
        EXPECT_EQ(game::CollectionPanel::natural_less(c.a, c.b), c.less) << c.a << " < " << c.b;
    }
}

TEST_F(CollectionPanelTest, WithNothingDiscoveredEveryCardIsAPlaceholderInNameOrder) {
    game::CollectionPanel* panel = open(fresh_context(), false);
    EXPECT_TRUE(panel->is_visible());
    EXPECT_EQ(panel->current_category(), Category::BALL);
    const std::vector<game::CollectionItemCard*> cards = panel->cards();
    ASSERT_FALSE(cards.empty());
    EXPECT_DOUBLE_EQ(panel->progress_bar()->get_value(), 0.0);
    EXPECT_EQ(panel->tab(Category::BALL)->get_text(), "Balls 0/" + std::to_string(cards.size()));
    const eng::Translation& texts = eng::Translation::instance();
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_FALSE(cards[i]->is_discovered());
        EXPECT_TRUE(cards[i]->unknown_badge()->is_visible());
        EXPECT_FALSE(cards[i]->discovery_star()->is_visible());
        EXPECT_NE(cards[i]->name_label()->get_text().find("???"), std::string::npos);
        if (i > 0) {
            EXPECT_FALSE(game::CollectionPanel::natural_less(texts.tr(cards[i]->item()->display_name),
                                                             texts.tr(cards[i - 1]->item()->display_name)));
        }
    }
    EXPECT_TRUE(game::CollectionProgressService::stored_discoveries().empty())
        << "a throwaway run's starting items are not recorded";
}

TEST_F(CollectionPanelTest, ARunsItemsCountAsDiscoveredComeFirstAndStayDiscovered) {
    auto run = make_context(2, 2);
    // The fixture's two balls take catalogue ids before the panel opens, so they match two of its
    // cards; hence the count of 2 below.
    balls[0]->catalog_id = "ball.pebble";
    balls[1]->catalog_id = "ball.marble";
    game::CollectionPanel* panel = open(run, true);
    const std::vector<game::CollectionItemCard*> cards = panel->cards();
    ASSERT_FALSE(cards.empty());
    ASSERT_TRUE(cards.front()->is_discovered()) << "the run's balls are owned";
    size_t found = 0;
    bool seen_undiscovered = false;
    for (game::CollectionItemCard* card : cards) {
        found += card->is_discovered() ? 1 : 0;
        EXPECT_FALSE(seen_undiscovered && card->is_discovered()) << "discovered cards come first";
        // Updated after the check, so the first undiscovered card passes and a discovered one
        // behind it fails.
        seen_undiscovered = seen_undiscovered || !card->is_discovered();
    }
    EXPECT_EQ(found, 2u);
    // The bar runs from 0 to 100: 2 found among 40 cards would give 5.
    EXPECT_NEAR(panel->progress_bar()->get_value(), 100.0 * found / cards.size(), 1e-9);
    panel->hide_panel();

    // Later, outside any run, the same items are still discovered.
    game::CollectionPanel* later = open(fresh_context(), false);
    // This panel has a new context and merges no run, so the discovery must come from what was
    // recorded through the first one.
    EXPECT_TRUE(later->cards().front()->is_discovered());
    later->show_category(Category::RELIC);
    EXPECT_EQ(later->current_category(), Category::RELIC);
}

TEST_F(CollectionPanelTest, ATapOpensTheDetailAScrollDoesNotAndASecondTapClosesIt) {
    // Recorded before the panel opens. Discovered cards come first, so the front card is one of
    // these, and asking for at least four cards leaves an undiscovered one at the back.
    for (const char* id : {"ball.standard", "ball.pebble", "ball.marble"}) {
        game::CollectionProgressService::record_discovery(id);
    }
    game::CollectionPanel* panel = open(fresh_context(), false);
    std::vector<game::CollectionItemCard*> cards = panel->cards();
    ASSERT_GE(cards.size(), 4u);
    ASSERT_TRUE(cards[0]->is_discovered());
    const eng::Vector2 at = centre_of(cards[0]);

    // A 9 px wobble is still a tap.
    mouse_press(at);
    mouse_drag_to(at + eng::Vector2(0.0, -9.0), 3);
    mouse_release(at + eng::Vector2(0.0, -9.0));
    frames(1);
    EXPECT_TRUE(panel->popover()->is_visible());
    EXPECT_EQ(panel->popover()->item, cards[0]->item());

    // The same card again toggles it off.
    mouse_press(at);
    mouse_release(at);
    frames(1);
    EXPECT_FALSE(panel->popover()->is_visible());

    // An undiscovered card opens nothing.
    game::CollectionItemCard* unknown = cards.back();
    ASSERT_FALSE(unknown->is_discovered());
    // The last card may lie below the visible part, so the grid goes to its end and gets a frame
    // before centre_of reads the card's new place.
    panel->cards_scroll()->set_scroll_vertical(1e6);
    frames(1);
    mouse_press(centre_of(unknown));
    mouse_release(centre_of(unknown));
    frames(1);
    EXPECT_FALSE(panel->popover()->is_visible());
    // The point in at was measured with the grid at the top, so the scroll must return there
    // before it is used again.
    panel->cards_scroll()->set_scroll_vertical(0.0);
    frames(1);

    // A press elsewhere closes an open popover.
    mouse_press(at);
    mouse_release(at);
    frames(1);
    ASSERT_TRUE(panel->popover()->is_visible());
    mouse_press(centre_of(panel->tab(Category::RELIC)) + eng::Vector2(0.0, 40.0));
    // Checked before the release and without a frame between: the press alone closes the popover.
    EXPECT_FALSE(panel->popover()->is_visible());
    mouse_release(centre_of(panel->tab(Category::RELIC)) + eng::Vector2(0.0, 40.0));
}

TEST_F(CollectionPanelTest, ADragScrollsWithInertiaAndATabChangeStopsItAtTheTop) {
    game::CollectionPanel* panel = open(fresh_context(), false);
    panel->show_category(Category::PEG);
    frames(1);
    eng::ScrollView* scroll = panel->cards_scroll();
    // The drag covers 120 px, so a range above 200 leaves the grid room to run on after the
    // release. With a shorter one it could stop at the end and fail the inertia check.
    ASSERT_GT(scroll->get_max_scroll().y, 200.0) << "enough pegs to scroll";
    const eng::Vector2 at = centre_of(panel->cards()[4]);
    mouse_press(at);
    mouse_drag_to(at + eng::Vector2(0.0, -120.0), 6);
    EXPECT_TRUE(panel->is_drag_active());
    // Pulling the pointer up raises the scroll value. More than 90 of the 120 px is enough, so the
    // grid need not follow the pointer the whole way.
    const double dragged = scroll->get_scroll().y;
    EXPECT_GT(dragged, 90.0);
    mouse_release(at + eng::Vector2(0.0, -120.0));
    EXPECT_FALSE(panel->popover()->is_visible()) << "a drag never ends as a tap";
    // Read before the next frame; the three frames that follow turn this speed into movement.
    EXPECT_GT(panel->drag_velocity(), 0.0);
    frames(3);
    EXPECT_GT(scroll->get_scroll().y, dragged) << "the grid keeps moving after the release";

    // The tab changes while the grid still has speed. Both speed and position must be cleared,
    // since leftover speed would carry the new category away from its top.
    panel->tab(Category::BALL)->pressed.emit();
    EXPECT_EQ(panel->current_category(), Category::BALL);
    EXPECT_DOUBLE_EQ(panel->drag_velocity(), 0.0);
    EXPECT_DOUBLE_EQ(scroll->get_scroll().y, 0.0);
}

TEST_F(CollectionPanelTest, BackHidesThePanelThenAsksToCloseAndTheTabIsKept) {
    game::CollectionPanel* panel = open(fresh_context(), false);
    panel->show_category(Category::RELIC);
    int closes = 0;
    panel->close_requested.connect([&] {
        // Checked inside the handler to pin the order: the panel is hidden before close_requested
        // goes out.
        EXPECT_FALSE(panel->is_visible());
        ++closes;
    });
    panel->back_button()->pressed.emit();
    EXPECT_EQ(closes, 1);
    // Shown again without a new bind, so the category chosen before must still be there.
    panel->show_panel();
    EXPECT_EQ(panel->current_category(), Category::RELIC);
}

}  // namespace
