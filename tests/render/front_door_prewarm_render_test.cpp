// The home screen while its effects stage draws the throwaway play screen and its balls: the
// player must see only the home screen and its loading bar. Look at
// front_door_prewarm_play_screen.png and front_door_prewarm_balls.png after a change.
#include <gtest/gtest.h>

#include "game/board/actors/ball_pool.h"
#include "game/board/board_scene.h"
#include "game/board/register_board_scenes.h"
#include "game/screens/main_menu.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/front_door_screen_shot.h"
#include "tests/support/log_capture.h"

namespace {

class FrontDoorPrewarmShot : public test::FrontDoorScreenShotTest {
protected:
    static game::BoardScene* preview_of(game::MainMenu& menu) {
        for (const auto& child : menu.prewarm_render_layer()->get_children()) {
            if (auto* board = dynamic_cast<game::BoardScene*>(child.get())) {
                return board;
            }
        }
        return nullptr;
    }
};

TEST_F(FrontDoorPrewarmShot, ThePlayScreenWarmsOutOfSight) {
    test::ScopedLogCapture log;
    game::register_board_scenes(stage().scenes());
    auto* menu = stage().get_root()->make_child<game::MainMenu>();
    for (int i = 0; i < 900 && preview_of(*menu) == nullptr; ++i) {
        run_frames(1);
    }
    ASSERT_NE(preview_of(*menu), nullptr);
    capture("front_door_prewarm_play_screen");
    // What the player sees instead: the home screen's amber title.
    const eng::Rect title(70, 260, 580, 110);
    const eng::Color amber = eng::Color::from_html("#f5ad24");
    EXPECT_GT(frame().count_near(title, amber), 15000) << "the home screen's title";

    // The balls are out for one frame and one drawn frame only: look after every frame.
    bool balls_seen = false;
    for (int i = 0; i < 30 && !balls_seen; ++i) {
        run_frames(1);
        game::BoardScene* preview = preview_of(*menu);
        auto* pool = preview != nullptr
                         ? dynamic_cast<game::BallPool*>(preview->board()->find_child("BallPool"))
                         : nullptr;
        balls_seen = pool != nullptr && pool->get_active_count() > 0;
    }
    EXPECT_TRUE(balls_seen);
    capture("front_door_prewarm_balls");
    EXPECT_GT(frame().count_near(title, amber), 15000) << "the home screen's title";
    EXPECT_FALSE(log.contains("GlBackend: shader")) << "every program of the play screen builds";

    // Nothing of the play screen reaches the visible frame: the board's HUD would sit at the top
    // and bottom edges, where the home screen shows only its felt and rails.
    for (int x = 40; x < 680; x += 40) {
        EXPECT_LT(pixel(x, 1270) >> 24, 0x50u) << "felt at the bottom edge, x " << x;
    }
    for (int i = 0; i < 900 && !menu->is_prewarm_ready(); ++i) {
        run_frames(1);
    }
    EXPECT_TRUE(menu->is_prewarm_ready());
    EXPECT_EQ(preview_of(*menu), nullptr);
}

}  // namespace
