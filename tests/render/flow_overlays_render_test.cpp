#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/translation.h"
#include "engine/ui/button.h"
#include "game/flow/reward_choice_overlay.h"
#include "game/flow/scene_controller.h"
#include "game/flow/start_roll_overlay.h"
#include "game/run/game_context.h"
#include "game/run/game_state.h"
#include "game/screens/widgets/item_detail_popover.h"
#include "game/screens/widgets/roll_slot.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/front_door_screen_shot.h"

namespace {

class FlowOverlaysShot : public test::FrontDoorScreenShotTest {
protected:
    /// The roll slot's card face: its cream paper and the dark ink of its title and text.
    void expect_face_drawn(const game::RollSlot& slot) {
        const eng::Rect box = slot.get_global_rect();
        EXPECT_GT(frame().count_near(box, eng::Color::from_html("#fcf2db")),
                  int(box.size.x * box.size.y * 0.4))
            << "the card's paper";
        EXPECT_GT(frame().count_unlike(box, eng::Color::from_html("#fcf2db")), 500)
            << "something on the card";
    }

    /// A fresh stage with the scene controller (and so the shared background) and a new run.
    std::shared_ptr<game::GameContext> begin(const char* locale) {
        _stage.reset();
        eng::Translation::instance().set_locale(locale);
        stage().get_root()->make_child<game::SceneController>();
        auto context = std::make_shared<game::GameContext>();
        return context;
    }
};

// Look at flow_start_roll_en.png / _zh.png after a change: four starting balls face up on the
// shared background, Confirm usable.
TEST_F(FlowOverlaysShot, StartingRollInBothLanguages) {
    for (const char* locale : {"en", "zh"}) {
        SCOPED_TRACE(locale);
        std::shared_ptr<game::GameContext> context = begin(locale);
        auto overlay = std::make_unique<game::StartBallRollOverlay>();
        overlay->bind(context);
        game::StartBallRollOverlay* roll = stage().get_root()->add(std::move(overlay));
        roll->start_task(roll->open());
        run_frames(200);
        EXPECT_TRUE(roll->roll_animation_done);
        EXPECT_FALSE(roll->confirm_button()->is_disabled());
        EXPECT_TRUE(roll->slot(0)->is_face_up());
        EXPECT_FALSE(roll->slot(0)->title_text().empty());
        capture(std::string("flow_start_roll_") + locale);
        expect_face_drawn(*roll->slot(0));
    }
}

// flow_reward_choice_*.png: three rewards, the middle one selected (Confirm instead of Skip);
// flow_reward_detail_*.png: the long-press details of the first reward over the row.
TEST_F(FlowOverlaysShot, RewardChoiceAndItsDetailsInBothLanguages) {
    for (const char* locale : {"en", "zh"}) {
        SCOPED_TRACE(locale);
        std::shared_ptr<game::GameContext> context = begin(locale);
        context->state->roll_rewards();
        auto* area = stage().get_root()->make_child<eng::Widget>("OverlayArea");
        area->set_rect(eng::Rect(0, 0, 720, 1280));
        area->set_pointer_filter(eng::PointerFilter::PASS);
        auto overlay = std::make_unique<game::RewardChoiceOverlay>();
        overlay->bind(context);
        game::RewardChoiceOverlay* reward = area->add(std::move(overlay));
        reward->start_task(reward->open());
        run_frames(200);
        EXPECT_FALSE(reward->skip_button()->is_disabled());
        reward->slot(1)->set_selected(true);
        run_frames(2);
        EXPECT_TRUE(reward->confirm_button()->is_visible());
        capture(std::string("flow_reward_choice_") + locale);
        expect_face_drawn(*reward->slot(1));

        reward->slot(1)->set_selected(false);
        reward->show_item_detail(0);
        run_frames(3);
        ASSERT_NE(reward->detail_popover(), nullptr);
        EXPECT_TRUE(reward->detail_popover()->is_visible());
        capture(std::string("flow_reward_detail_") + locale);
        const eng::Rect detail = reward->detail_popover()->get_global_rect();
        EXPECT_GT(frame().count_near(detail, eng::Color::from_html("#141f3b")), 50000) << "the details panel";
    }
}

// flow_background.png: the shared background alone, the channel lined up as on a 720-wide screen.
TEST_F(FlowOverlaysShot, TheSharedBackgroundFillsTheScreen) {
    begin("en");
    auto* controller = game::SceneController::instance();
    ASSERT_NE(controller, nullptr);
    controller->set_playfield_x(game::SceneController::playfield_x_for(eng::Rect(0, 0, 720, 1280)));
    run_frames(1);
    capture("flow_background");
    // The channel is lighter than the margins on both sides.
    auto brightness = [this](int x, int y) {
        const uint32_t p = pixel(x, y);
        return int((p >> 24) & 0xff) + int((p >> 16) & 0xff) + int((p >> 8) & 0xff);
    };
    EXPECT_GT(brightness(360, 640), brightness(10, 640));
    EXPECT_GT(brightness(360, 640), brightness(710, 640));
}

}  // namespace
