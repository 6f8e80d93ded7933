#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/cpu_particles.h"
#include "engine/render/draw_list.h"
#include "engine/render/font_library.h"
#include "engine/render/instance_batch.h"
#include "engine/render/texture_generator.h"
#include "tests/render/offscreen_gl_fixture.h"
#include "tests/support/missing_facility.h"

namespace {

using eng::Color;
using eng::DrawList;
using eng::Rect;
using eng::Vector2;

class GalleryTest : public test::OffscreenGlTest {
protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (!_fonts.init()) {
            SKIP_WITHOUT_FACILITY("the CJK font family is not installed");
        }
    }
    void TearDown() override {
        _fonts.shutdown();
        OffscreenGlTest::TearDown();
    }
    eng::FontLibrary _fonts;
};

// A frame of everything the screens and effects draw with; look at gallery.png after a change.
TEST_F(GalleryTest, EverythingDrawsTogether) {
    DrawList list;
    const Color background(0.08f, 0.09f, 0.14f);

    // Shapes: outline, ring, filled circle, concave polygon with vertex colours.
    list.draw_rect(Rect(10, 10, 100, 60), Color(1, 0.8f, 0.2f), false, 3);
    list.draw_arc(Vector2(170, 40), 26, 0, eng::TAU, 48, Color(0.3f, 0.8f, 1), 4);
    list.draw_arc(Vector2(240, 40), 26, -eng::PI / 2, eng::PI / 2, 24, Color(1, 0.3f, 0.5f), 6);
    list.draw_circle(Vector2(310, 40), 24, Color(0.9f, 0.9f, 0.9f));
    const Vector2 star[] = {{20, 90},   {60, 100}, {100, 90}, {80, 130},
                            {100, 170}, {60, 150}, {20, 170}, {40, 130}};
    const Color star_colors[] = {Color(1, 0, 0), Color(1, 1, 0), Color(0, 1, 0), Color(0, 1, 1),
                                 Color(0, 0, 1), Color(1, 0, 1), Color(1, 1, 1), Color(1, 0.5f, 0)};
    list.draw_polygon(star, star_colors);

    // A ball's trail: tapering, fading, round-capped.
    std::vector<Vector2> trail;
    for (int i = 0; i <= 30; ++i) {
        trail.push_back(Vector2(130 + i * 6.5, 140 + 25 * std::sin(i * 0.3)));
    }
    eng::Curve taper{{0.0, 0.1}, {1.0, 1.0}};
    eng::Gradient fade{{0.0, Color(1, 0.5f, 0.1f, 0.0f)}, {1.0, Color(1, 0.9f, 0.3f, 1.0f)}};
    eng::LineStyle style;
    style.width = 18;
    style.width_curve = &taper;
    style.gradient = &fade;
    style.round_caps = true;
    list.draw_polyline(trail, style);
    // A bounce: the line turns sharply and stays round at the corner.
    const Vector2 zigzag[] = {{250, 80}, {300, 120}, {250, 125}, {330, 160}};
    eng::LineStyle bounce_style;
    bounce_style.width = 8;
    bounce_style.color = Color(0.6f, 1, 0.6f, 0.8f);
    bounce_style.round_caps = true;
    list.draw_polyline(zigzag, bounce_style);
    list.draw_dashed_line(Vector2(10, 190), Vector2(350, 190), Color(1, 1, 1, 0.6f), 2, 6);

    // Outlined English and Chinese, one rainbow word.
    eng::Font* font = _fonts.get(30, true);
    ASSERT_NE(font, nullptr);
    list.draw_string(font, Vector2(14, 240), "Score x2 得分翻倍", Color(1, 1, 1), 3, Color(0, 0, 0, 1));
    eng::TextRun rainbow = _fonts.get(28)->shape("Rainbow 彩虹", Color(1, 1, 1));
    for (size_t i = 0; i < rainbow.glyphs.size(); ++i) {
        rainbow.glyphs[i].has_color = true;
        rainbow.glyphs[i].color = Color::from_hsv(static_cast<float>(i) / rainbow.glyphs.size(), 0.8f, 1.0f);
    }
    rainbow.outline_size = 2;
    rainbow.outline_color = Color(0.1f, 0.1f, 0.3f);
    list.draw_text_run(rainbow, Vector2(14, 285));

    // A nine-patch panel from a generated frame texture: border colour in the corners.
    auto frame = std::make_shared<eng::Texture>(24, 24);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const bool border = x < 6 || y < 6 || x >= 18 || y >= 18;
            frame->set_pixel(x, y, border ? Color(0.9f, 0.6f, 0.2f) : Color(0.2f, 0.25f, 0.4f));
        }
    }
    list.draw_nine_patch(frame, Rect(10, 310, 200, 90), Rect(), 6, 6, 6, 6);

    // An additive particle burst of soft dots.
    auto dot = eng::TextureGenerator::soft_dot(16);
    eng::CpuParticles burst(42);
    auto& s = burst.settings();
    s.amount = 120;
    s.explosiveness = 1;
    s.lifetime = 1;
    s.shape = eng::EmissionShape::DISC;
    s.emission_radius = 6;
    s.spread_degrees = 180;
    s.speed_min = 20;
    s.speed_max = 140;
    s.quad_size = Vector2(14, 14);
    s.color = Color(1.0f, 0.55f, 0.2f, 0.8f);
    s.blend = eng::BlendMode::ADD;
    burst.update(0.0, eng::Transform::from_parts(Vector2(280, 360), 0, Vector2(1, 1)));
    burst.update(0.3);
    burst.draw(list, dot);

    // An instanced batch of droplets.
    eng::InstanceBatch batch(true, false);
    batch.set_instance_count(40);
    batch.set_quad_size(Vector2(16, 16));
    for (int i = 0; i < 40; ++i) {
        const double a = i * eng::TAU / 40;
        batch.set_instance_transform(
            i, eng::Transform::from_parts(Vector2(180 + 70 * std::cos(a), 520 + 70 * std::sin(a)), 0,
                                          Vector2(1, 1) * (0.5 + i / 40.0)));
        batch.set_instance_color(i, Color(0.16f, 0.78f, 0.08f, 0.95f));
    }
    list.draw_instances(batch, dot);

    render(list, background);
    save("gallery");

    // Outline: its 3 px bar is yellow, the inside is background.
    EXPECT_GT(channel(11, 40, 0), 240);
    EXPECT_LT(channel(50, 40, 0), 40);
    // The ring is empty in the middle and blue on its rim.
    EXPECT_LT(channel(170, 40, 2), 60);
    EXPECT_GT(channel(170, 14, 2), 200);
    EXPECT_GT(channel(310, 40, 0), 220);
    // The concave notch of the polygon stays background.
    EXPECT_LT(channel(25, 130, 0), 40);
    EXPECT_GT(channel(60, 130, 1), 60);
    // The nine-patch keeps its border in the corner and its fill inside.
    EXPECT_GT(channel(12, 312, 0), 200);
    EXPECT_NEAR(channel(110, 355, 2), 102, 3);
    // The burst adds light: overlapping dots near its centre saturate, its outskirts stay dark.
    int brightest = 0;
    for (int y = 345; y < 375; ++y) {
        for (int x = 265; x < 295; ++x) {
            brightest = std::max(brightest, channel(x, y, 0));
        }
    }
    EXPECT_GT(brightest, 230);
    EXPECT_LT(channel(345, 360, 0), 40);
    // Droplets landed on their circle, not in its middle.
    EXPECT_GT(channel(250, 520, 1), 120);
    EXPECT_LT(channel(180, 520, 1), 40);
    // The text row has white fill and dark outline pixels.
    int white = 0, dark = 0;
    for (int y = 210; y < 250; ++y) {
        for (int x = 14; x < 340; ++x) {
            if (channel(x, y, 0) > 240 && channel(x, y, 1) > 240 && channel(x, y, 2) > 240) {
                ++white;
            }
            if (channel(x, y, 0) < 10 && channel(x, y, 1) < 10 && channel(x, y, 2) < 10) {
                ++dark;
            }
        }
    }
    EXPECT_GT(white, 300);
    EXPECT_GT(dark, 300);
    // Everything but the batch shares one draw call per blend mode and texture run.
    EXPECT_LE(_backend.stats().draw_calls, 8);
}

}  // namespace
