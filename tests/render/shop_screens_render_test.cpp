#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/translation.h"
#include "engine/render/draw_list.h"
#include "engine/ui/widget.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"
#include "game/run/shop_session.h"
#include "game/screens/shop/bag_scene.h"
#include "game/screens/shop/edit_scene.h"
#include "game/screens/shop/shop_main_scene.h"
#include "game/screens/shop/shop_scene.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/front_door_screen_shot.h"

namespace {

using ShopScreensShot = test::FrontDoorScreenShotTest;
using EditTab = game::GameState::EditTab;

/// A stand-in for the play screen under the editor overlay: the board's colours and a few pegs.
class BoardBackdrop : public eng::Widget {
public:
    void draw(eng::DrawList& list) override {
        list.draw_rect(eng::Rect(0, 0, 720, 1280), eng::Color(0.20f, 0.32f, 0.42f, 1.0f));
        for (int i = 0; i < 27; ++i) {
            list.draw_circle(eng::Vector2(90.0 + (i % 6) * 108.0, 300.0 + (i / 6) * 100.0), 15.0,
                             eng::Color(0.85f, 0.78f, 0.35f, 1.0f));
        }
    }
};

/// The screen's own paper covers much of the frame, with its dark ink (texts, outlines) on it;
/// the ink is matched closely, so the dark purple around the screens does not count as ink.
void expect_paper_and_ink(const test::FramePixels& shot, const char* paper, int min_paper) {
    const eng::Rect whole(0, 0, 720, 1280);
    EXPECT_GT(shot.count_near(whole, eng::Color::from_html(paper)), min_paper)
        << "the screen's paper " << paper;
    EXPECT_GT(shot.count_near(whole, eng::Color::from_html("#1f1712"), 3), 5000) << "its dark ink";
}

// Look at shop_tab.png, shop_balls.png, shop_pegs.png, shop_relics.png, edit_overlay.png,
// bag_view.png and shop_standalone.png after a change.
TEST_F(ShopScreensShot, TheShopAndEveryEditTab) {
    std::shared_ptr<game::GameContext> context = game::GameContext::create_debug_default();
    game::GameState& state = *context->state;
    state.run_state->wallet_cash = 23.0;
    // Something in every reserve and tray: a copy of each offer joins the run unequipped, and
    // one relic is equipped.
    for (const game::ItemRef& offer : state.shop_session->offer_items) {
        state.database->add_item(offer->clone_item(), false);
    }
    for (const game::ItemRef& relic : state.database->relic_templates()) {
        state.database->add_item(relic->clone_item(), true);
        break;
    }
    auto wrapper = std::make_unique<game::ShopScene>();
    wrapper->bind(context);
    game::ShopScene* shop = stage().get_root()->add(std::move(wrapper));
    run_frames(2);
    shop->show_main();
    run_frames(30);
    EXPECT_EQ(context->state->flow_state(), game::GameState::FlowState::SHOP);
    capture("shop_tab");
    expect_paper_and_ink(frame(), "#fcf2db", 250000);

    struct Tab {
        EditTab tab;
        const char* name;
    };
    for (const Tab& t : {Tab{EditTab::BALLS, "shop_balls"}, Tab{EditTab::PEGS, "shop_pegs"},
                         Tab{EditTab::RELICS, "shop_relics"}}) {
        shop->edit_scene()->show_tab(static_cast<int>(t.tab));
        run_frames(20);
        capture(t.name);
        SCOPED_TRACE(t.name);
        expect_paper_and_ink(frame(), "#e6d3b0", 150000);
    }
}

// Look at shop_long_name.png: the first card's name is one long word, shrunk onto one line.
TEST_F(ShopScreensShot, ALongOneWordNameShrinksOntoOneLine) {
    std::shared_ptr<game::GameContext> context = game::GameContext::create_debug_default();
    ASSERT_FALSE(context->state->shop_session->offer_items.empty());
    context->state->shop_session->offer_items[0]->display_name = "Incomprehensibilities";
    auto wrapper = std::make_unique<game::ShopScene>();
    wrapper->bind(context);
    game::ShopScene* shop = stage().get_root()->add(std::move(wrapper));
    run_frames(2);
    shop->show_main();
    run_frames(30);
    capture("shop_long_name");
    const test::FramePixels shot = frame();
    // The first card's name column, right of its icon: ink on the first line, bare paper where a
    // cut word would have put its second line.
    const eng::Color paper = shot.colour_at(300, 350);
    EXPECT_GT(shot.count_unlike(eng::Rect(146, 275, 190, 32), paper), 300) << "the name's one line";
    EXPECT_LT(shot.count_unlike(eng::Rect(146, 312, 190, 28), paper), 10) << "no second line";
}

TEST_F(ShopScreensShot, TheEditorOverTheBoardTheBagAndTheStandaloneShop) {
    std::shared_ptr<game::GameContext> context = game::GameContext::create_debug_default();
    context->state->last_edit_tab = EditTab::BALLS;
    stage().get_root()->make_child<BoardBackdrop>()->set_rect(eng::Rect(0, 0, 720, 1280));
    auto editor = std::make_unique<game::EditScene>(false);
    editor->bind(context);
    editor->set_z_index(80);
    stage().get_root()->add(std::move(editor));
    run_frames(20);
    capture("edit_overlay");
    expect_paper_and_ink(frame(), "#e6d3b0", 250000);

    _stage.reset();
    auto bag = std::make_unique<game::BagScene>();
    bag->bind(context);
    stage().get_root()->add(std::move(bag));
    run_frames(20);
    capture("bag_view");
    expect_paper_and_ink(frame(), "#383d52", 250000);

    _stage.reset();
    auto standalone = std::make_unique<game::ShopMainScene>();
    standalone->bind(context);
    stage().get_root()->add(std::move(standalone));
    run_frames(20);
    capture("shop_standalone");
    expect_paper_and_ink(frame(), "#fcf2db", 250000);
}

}  // namespace
