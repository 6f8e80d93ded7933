#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/core/translation.h"
#include "engine/render/texture.h"
#include "engine/scene/canvas_renderer.h"
#include "engine/ui/button.h"
#include "game/screens/main_menu.h"
#include "game/screens/settings_store.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/front_door_screen_shot.h"

namespace {

class HomeScreenShot : public test::FrontDoorScreenShotTest {
protected:
    game::MainMenu* open(const char* locale, bool warm_cache) {
        game::SettingsStore::write_value(game::SettingsStore::KEY_LOCALE, locale);
        if (warm_cache) {
            game::SettingsStore::write_value(game::SettingsStore::KEY_VFX_PREWARM_CACHE_KEY,
                                             game::MainMenu::current_cache_key());
        }
        return stage().get_root()->make_child<game::MainMenu>();
    }
};

// Look at home_en_ready.png, home_zh_ready.png and home_en_loading.png after a change.
TEST_F(HomeScreenShot, ReadyInBothLanguages) {
    for (const char* locale : {"en", "zh"}) {
        SCOPED_TRACE(locale);
        _stage.reset();
        game::MainMenu* menu = open(locale, true);
        for (int i = 0; i < 600 && !menu->is_prewarm_ready(); ++i) {
            run_frames(1);
        }
        ASSERT_TRUE(menu->is_prewarm_ready());
        run_frames(90);  // let the demo balls fall into view
        capture(std::string("home_") + locale + "_ready");
        // The card's cream paper under Start's amber button, on the felt.
        const uint32_t felt = pixel(4, 4);
        EXPECT_LT(felt >> 24, 0x40u) << "dark felt behind everything";
        const eng::Vector2 start = menu->start_button()->get_global_rect().center();
        EXPECT_GT(pixel(static_cast<int>(start.x) - 200, static_cast<int>(start.y)) >> 24, 0xC0u)
            << "amber button";
    }
}

// Pixels of two frames whose red, green or blue differ by more than `tolerance`.
int pixels_apart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    if (a.size() != b.size()) {
        return -1;
    }
    int apart = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(int(a[i + c]) - int(b[i + c])) > tolerance) {
                ++apart;
                break;
            }
        }
    }
    return apart;
}

// In a window the game builds its home screen while the window opens, and makes the first frame's
// glyphs and pictures there, so drawing the first frame only draws: it must draw what a home
// screen built where it is drawn draws.
TEST_F(HomeScreenShot, BuiltAndPreparedOnAnotherThreadItsFirstFrameMakesNothingAndLooksTheSame) {
    const size_t glyphs_before = _fonts.atlas().glyph_count();
    std::thread beside([&] {
        open("en", true);
        eng::CanvasRenderer renderer;
        renderer.set_clip_query(&eng::Widget::query_clip);
        renderer.prepare(*stage().get_root());
    });
    beside.join();
    EXPECT_GT(_fonts.atlas().glyph_count(), glyphs_before) << "the home screen's text was made beside";
    const size_t glyphs_prepared = _fonts.atlas().glyph_count();
    const uint64_t textures_prepared = eng::Texture::created_count();
    capture("home_en_prepared_first_frame");
    const std::vector<uint8_t> prepared = _pixels;
    EXPECT_EQ(_fonts.atlas().glyph_count(), glyphs_prepared) << "drawing the first frame made a glyph";
    EXPECT_EQ(eng::Texture::created_count(), textures_prepared) << "drawing the first frame made a texture";

    _stage.reset();
    open("en", true);
    capture("home_en_first_frame");
    // Two home screens in a row differ by a step of rounding here and there.
    EXPECT_EQ(pixels_apart(prepared, _pixels, 2), 0)
        << "look at home_en_prepared_first_frame.png beside home_en_first_frame.png";
}

TEST_F(HomeScreenShot, LoadingBarWhileEffectsWarm) {
    game::MainMenu* menu = open("en", false);
    for (int i = 0; i < 600 && menu->get_prewarm_stage() != game::PrewarmStage::VFX; ++i) {
        run_frames(1);
    }
    ASSERT_EQ(menu->get_prewarm_stage(), game::PrewarmStage::VFX);
    run_frames(4);
    capture("home_en_loading");
    EXPECT_TRUE(menu->prewarm_layer()->is_visible());
    // The amber bar under its dark "warming up" line on the card.
    EXPECT_GT(frame().count_near(eng::Rect(160, 788, 400, 22), eng::Color::from_html("#f5ad24")), 3000)
        << "the loading bar";
    EXPECT_GT(frame().count_near(eng::Rect(200, 745, 320, 30), eng::Color::from_html("#1f1712"), 3), 300)
        << "the loading line's text";
}

}  // namespace
