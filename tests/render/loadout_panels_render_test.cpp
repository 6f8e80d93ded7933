/*
 * Fills a loadout with balls, pegs and relics, then captures each tab at rest and the ball and peg
 * tabs in the middle of a drag. The fixture has a stage of its own, and it is that tree which is
 * stepped and captured. Which slots SetUp fills and which it leaves bare matters, because the
 * checks compare a filled slot with an empty one in the latest capture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/front_door_screen_shot.h"
#include "tests/support/loadout_editor_fixture.h"

namespace {

using Tab = test::LoadoutTestScreen::Tab;

/// The three loadout panels of a mid-run loadout, alone on the screen and in the middle of drags.
class LoadoutPanelsShot : public test::FrontDoorScreenShotTest {
protected:
    void SetUp() override {
        FrontDoorScreenShotTest::SetUp();
        // If the base setup did not get ready, `run` stays null, and resetting it in TearDown does
        // nothing.
        if (!_ready) {
            return;
        }
        run = std::make_unique<test::LoadoutEditorFixture>();
        // Three equipped balls take slots 0 to 2, leaving slot 3 as the bare one the test compares
        // with slot 0.
        for (int i = 0; i < 3; ++i) {
            run->add_ball("Ball " + std::to_string(i), true);
        }
        for (int i = 0; i < 27; ++i) {
            run->add_ball("Spare " + std::to_string(i), false);
        }
        // Slots 1 and 4 must stay out of this list: the test compares slot 0 with slot 1 and drags
        // the peg in slot 3 towards slot 4. Slot 12 is left for the "Fixed" peg below.
        for (int slot : {0, 3, 6, 9, 13, 17, 21, 24}) {
            run->add_peg("Peg " + std::to_string(slot), slot);
        }
        run->add_peg("Fixed", 12, false);
        for (int i = 0; i < 14; ++i) {
            run->add_peg("Tray " + std::to_string(i));
        }
        run->add_relic("Relic A", true);
        run->add_relic("Relic B", true);
        for (int i = 0; i < 5; ++i) {
            run->add_relic("Relic " + std::to_string(i), false);
        }
    }
    void TearDown() override {
        // The fixture and its stage go first, while the base's own setup still stands.
        run.reset();
        FrontDoorScreenShotTest::TearDown();
    }

    /// Renders the fixture's stage and writes "<name>.png".
    void shoot(const std::string& name) {
        // The stage advances twenty frames before the picture, so a drag begun beforehand is still
        // held while they run.
        for (int i = 0; i < 20; ++i) {
            run->frame();
        }
        capture_tree(*run->stage.get_root(), name, eng::Color(0.30f, 0.22f, 0.14f, 1.0f));
    }

    /// An item drawn in the slot at `filled`, where the slot at `empty` shows bare.
    void expect_filled_over_empty(const eng::Node* grid, int filled, int empty) {
        const auto* item = dynamic_cast<const eng::Widget*>(grid->get_child(filled));
        const auto* bare = dynamic_cast<const eng::Widget*>(grid->get_child(empty));
        // A missing child and one that is not a widget both end up null here. The assertion leaves
        // only this helper, so the calling test carries on.
        ASSERT_TRUE(item != nullptr && bare != nullptr);
        EXPECT_TRUE(frame().differ(test::LoadoutEditorFixture::center(*item),
                                   test::LoadoutEditorFixture::center(*bare)))
            << "slot " << filled << " shows its item";
    }

    std::unique_ptr<test::LoadoutEditorFixture> run;
};

// Look at loadout_balls.png, loadout_balls_drag.png, loadout_pegs.png, loadout_pegs_drag.png and
// loadout_relics.png after a change.
TEST_F(LoadoutPanelsShot, EachPanelAndTheirDrags) {
    run->pegs_container->set_visible(false);
    run->show_tab(Tab::BALLS);
    shoot("loadout_balls");
    expect_filled_over_empty(run->ball_panel->equipped_grid, 0, 3);
    const eng::Vector2 first =
        run->center(*test::LoadoutEditorFixture::token_at(run->ball_panel->equipped_grid, 0));
    const eng::Vector2 third =
        run->center(*test::LoadoutEditorFixture::token_at(run->ball_panel->equipped_grid, 2));
    // Drags the ball in slot 0 onto the one in slot 2, stopping 10 units off its centre each way.
    run->begin_drag(first, third + eng::Vector2(10, 10));
    shoot("loadout_balls_drag");
    // Read before the cancel below, while the drag is still on.
    EXPECT_EQ(run->controller.get_ghost_count(), 2);
    run->controller.cancel_item_drag();

    run->show_tab(Tab::PEGS);
    shoot("loadout_pegs");
    EXPECT_TRUE(frame().differ(run->slot_point(0), run->slot_point(1))) << "the peg in slot 0";
    run->begin_drag(run->slot_point(3), run->slot_point(4) + eng::Vector2(6, 6));
    shoot("loadout_pegs_drag");
    EXPECT_TRUE(run->peg_panel->is_slot_highlight_visible());
    // Ends the drag before the tab changes, so the relics are captured without it.
    run->controller.cancel_item_drag();

    run->show_tab(Tab::RELICS);
    shoot("loadout_relics");
    expect_filled_over_empty(run->relic_panel->slots_grid, 0, 3);
}

}  // namespace
