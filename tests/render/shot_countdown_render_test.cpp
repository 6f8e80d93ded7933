// The shot countdown's opening words, offscreen, in both languages. Look at
// shot_countdown_intro_{en,zh}.png after a change: the words in red across the middle of the
// screen, whole, with room on either side also at the top of their pop.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/translation.h"
#include "game/board/hud/shot_countdown_overlay.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/front_door_screen_shot.h"

namespace {

/// The board's night blue behind the words, as in a round.
class NightBackdrop : public eng::Widget {
public:
    void draw(eng::DrawList& list) override {
        list.draw_rect(eng::Rect(0, 0, 720, 1280), eng::Color(0.13f, 0.15f, 0.24f, 1.0f));
    }
};

using ShotCountdownShot = test::FrontDoorScreenShotTest;

TEST_F(ShotCountdownShot, TheOpeningWordsKeepOnTheScreenAtTheirPop) {
    for (const char* locale : {"en", "zh"}) {
        SCOPED_TRACE(locale);
        eng::Translation::instance().set_locale(locale);
        _stage.reset();
        auto* root = stage().get_root()->make_child<NightBackdrop>();
        root->set_rect(eng::Rect(0, 0, 720, 1280));
        // Placed as the play screen places it: the width comes after it joined the screen.
        auto* countdown = root->make_child<game::ShotCountdownOverlay>();
        countdown->set_position({0.0, 300.0});
        countdown->set_size({720.0, 160.0});
        countdown->update_from_remaining(true, false, 90.0, 29.5);
        // At the top of the pop (about 0.2 s in).
        run_frames(12);
        ASSERT_TRUE(countdown->is_intro_playing());
        capture(std::string("shot_countdown_intro_") + locale);
        const eng::Color red = game::ShotCountdownOverlay::URGENT_COLOR;
        EXPECT_GT(frame().count_near(eng::Rect(60, 300, 600, 160), red, 40), 2000) << "the red words";
        for (const double x : {0.0, 700.0}) {
            EXPECT_EQ(frame().count_near(eng::Rect(x, 300, 20, 160), red, 40), 0)
                << "the words reach the screen's edge at x " << x;
        }
    }
}

}  // namespace
