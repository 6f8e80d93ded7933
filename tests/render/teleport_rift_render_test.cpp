// The teleport rift's line program on a real GL context. The rift keeps its line hidden in play,
// so the test shows it by hand to see that the program builds and draws the parted seam.
#include <gtest/gtest.h>

#include "game/fx/world/effects/items/teleport_rift_sprite.h"
#include "game/fx/world/effects/items/teleport_rift_vfx.h"
#include "tests/support/front_door_screen_shot.h"
#include "tests/support/log_capture.h"

namespace {

class TeleportRiftRenderTest : public test::FrontDoorScreenShotTest {
protected:
    int brightest_near(int x, int y) const {
        int best = 0;
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                const uint32_t p = pixel(x + dx, y + dy);
                best = std::max({best, int((p >> 24) & 0xff), int((p >> 16) & 0xff), int((p >> 8) & 0xff)});
            }
        }
        return best;
    }
};

TEST_F(TeleportRiftRenderTest, OpenLineDrawsASeamThatTheClosedOneDoesNot) {
    test::ScopedLogCapture log;
    auto* open = stage().get_root()->make_child<game::TeleportRiftVfx>();
    auto* closed = stage().get_root()->make_child<game::TeleportRiftVfx>();
    open->set_position({360, 400});
    closed->set_position({360, 900});
    run_frames(1);
    for (game::TeleportRiftVfx* rift : {open, closed}) {
        rift->recycle_on_finish = true;
        rift->rift_sprite().show();
    }
    open->rift_sprite().set_opening(1.0);
    closed->rift_sprite().set_opening(0.0);
    run_frames(1);
    capture("teleport_rift_line");
    EXPECT_FALSE(log.contains("GlBackend: shader")) << "the rift program builds";
    EXPECT_GT(brightest_near(360, 400), 120) << "the open seam's core";
    EXPECT_LT(brightest_near(360, 455), 40) << "inside the quad, outside the seam";
    EXPECT_LT(brightest_near(360, 900), 40) << "a closed rift draws nothing";
}

}  // namespace
