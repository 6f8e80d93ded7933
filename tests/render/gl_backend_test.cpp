#include "engine/render/gl_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/background_file_writer.h"
#include "engine/render/draw_list.h"
#include "engine/render/instance_batch.h"
#include "engine/render/material.h"
#include "engine/render/program_warmup.h"
#include "engine/render/screenshot.h"
#include "engine/render/texture_cache.h"
#include "engine/render/texture_generator.h"
#include "tests/render/offscreen_gl_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/scoped_user_dir.h"

namespace {

using eng::Color;
using eng::DrawList;
using eng::Rect;
using eng::Vector2;

constexpr uint32_t RED = 0xFF0000FF;
constexpr uint32_t BLACK = 0x000000FF;

class GlBackendTest : public test::OffscreenGlTest {};

TEST_F(GlBackendTest, DrawsShapesAtTheirDesignPixels) {
    DrawList list;
    list.draw_rect(Rect(10, 20, 30, 40), Color(1, 0, 0));
    list.draw_circle(Vector2(200, 300), 50, Color(0, 1, 0));
    render(list);
    save("shapes");
    EXPECT_EQ(pixel(25, 40), RED);
    EXPECT_EQ(pixel(9, 40), BLACK);   // left of the rect
    EXPECT_EQ(pixel(25, 61), BLACK);  // below it
    EXPECT_EQ(pixel(200, 300), 0x00FF00FFu);
    EXPECT_EQ(pixel(200, 240), BLACK);
}

TEST_F(GlBackendTest, BlendModesAndOverbrightTint) {
    DrawList list;
    list.draw_rect(Rect(0, 0, 100, 100), Color(0.5f, 0, 0));
    list.set_blend_mode(eng::BlendMode::ADD);
    list.draw_rect(Rect(0, 0, 50, 100), Color(0.25f, 0, 0, 1));
    list.set_blend_mode(eng::BlendMode::NORMAL);
    list.draw_rect(Rect(0, 0, 100, 10), Color(0, 0, 1, 0.5f));
    // A tint above 1 brightens beyond the colour itself instead of clamping at it.
    list.set_tint(Color(2, 2, 2, 1));
    list.draw_rect(Rect(200, 0, 20, 20), Color(0.3f, 0.3f, 0.3f));
    render(list);
    EXPECT_NEAR(channel(25, 50, 0), 191, 2);  // 0.5 + 0.25 added
    EXPECT_NEAR(channel(75, 50, 0), 128, 2);
    EXPECT_NEAR(channel(75, 5, 0), 64, 2);  // half covered by translucent blue
    EXPECT_NEAR(channel(75, 5, 2), 128, 2);
    EXPECT_NEAR(channel(210, 10, 0), 153, 2);
}

TEST_F(GlBackendTest, ClipLimitsDrawingToTheScissorRect) {
    DrawList list;
    list.push_clip(Rect(50, 50, 20, 20));
    list.draw_rect(Rect(0, 0, 200, 200), Color(1, 0, 0));
    list.pop_clip();
    list.draw_rect(Rect(300, 0, 10, 10), Color(1, 0, 0));
    render(list);
    EXPECT_EQ(pixel(60, 60), RED);
    EXPECT_EQ(pixel(45, 60), BLACK);
    EXPECT_EQ(pixel(60, 75), BLACK);
    EXPECT_EQ(pixel(305, 5), RED);
}

TEST_F(GlBackendTest, TexturesSampleWithTheirFilterAndReuploadWhenEdited) {
    auto texture = std::make_shared<eng::Texture>(2, 2);
    texture->set_pixel(0, 0, Color(1, 0, 0));
    texture->set_pixel(1, 0, Color(0, 1, 0));
    texture->set_pixel(0, 1, Color(0, 0, 1));
    texture->set_pixel(1, 1, Color(1, 1, 1));
    texture->set_filter(eng::TextureFilter::NEAREST);
    DrawList list;
    list.draw_texture_rect(texture, Rect(0, 0, 100, 100));
    render(list);
    EXPECT_EQ(pixel(25, 25), RED);
    EXPECT_EQ(pixel(75, 25), 0x00FF00FFu);
    EXPECT_EQ(pixel(25, 75), 0x0000FFFFu);
    EXPECT_EQ(pixel(75, 75), 0xFFFFFFFFu);
    const int uploads = _backend.stats().texture_uploads;
    EXPECT_EQ(uploads, 1);

    texture->set_pixel(1, 1, Color(0, 0, 0));
    render(list);
    EXPECT_EQ(pixel(75, 75), BLACK);
    EXPECT_EQ(pixel(25, 25), RED);  // only the changed row went up
    EXPECT_EQ(pixel(25, 75), 0x0000FFFFu);
    EXPECT_EQ(_backend.stats().texture_uploads, 1);
    render(list);
    EXPECT_EQ(_backend.stats().texture_uploads, 0);
}

// A grey texture (white with alpha on clear, as a glyph page is) is held in two channels and
// draws exactly as the same pixels in four, filtered and scaled; once it is no longer grey, its
// colours come back in full.
TEST_F(GlBackendTest, GreyTexturesDrawAsTheirFourChannelsWould) {
    const auto make = [](bool grey) {
        auto texture = std::make_shared<eng::Texture>(16, 16);
        for (int y = 2; y < 14; ++y) {
            for (int x = 3; x < 12; ++x) {
                texture->set_pixel(x, y, Color(1, 1, 1, (x * 17 + y * 5) % 256 / 255.0f));
            }
        }
        texture->set_grey(grey);
        return texture;
    };
    std::vector<uint8_t> drawn[2];
    for (const bool grey : {false, true}) {
        DrawList list;
        list.draw_texture_rect(make(grey), Rect(7.3, 5.6, 113.5, 97.25), Color(0.9f, 0.6f, 0.3f));
        render(list, Color(0.2f, 0.3f, 0.4f, 1));
        drawn[grey] = _pixels;
    }
    EXPECT_TRUE(drawn[0] == drawn[1]) << "the grey copy draws other pixels";
    EXPECT_GT(channel(60, 50, 0), channel(2, 2, 0)) << "the texture was drawn";

    auto texture = make(true);
    texture->set_filter(eng::TextureFilter::NEAREST);
    DrawList list;
    list.draw_texture_rect(texture, Rect(0, 0, 160, 160));
    render(list);
    texture->set_grey(false);
    texture->set_pixel(7, 7, Color(1, 0, 0));
    render(list);
    EXPECT_EQ(pixel(75, 75), RED);
}

TEST_F(GlBackendTest, DeadTexturesLeaveTheGpu) {
    {
        auto texture = eng::TextureGenerator::solid(4, 4, Color(1, 1, 1));
        DrawList list;
        list.draw_texture_rect(texture, Rect(0, 0, 10, 10));
        render(list);
        EXPECT_EQ(_backend.gpu_texture_count(), 1u);
    }
    render(DrawList());
    EXPECT_EQ(_backend.gpu_texture_count(), 0u);
}

// The home screen warms the round's effects by drawing them far off screen: such a draw must still
// reach the driver, which readies its program, texture and variants for it then and not mid-round.
TEST_F(GlBackendTest, ADrawOffScreenIsStillSentWithItsProgramAndTexture) {
    auto material = std::make_shared<eng::Material>(std::make_shared<eng::Shader>(
        "far", "", "out vec4 frag_color;\nvoid main() { frag_color = vec4(0, 0, 1, 1); }"));
    const size_t programs = _backend.gl_program_count();
    const size_t textures = _backend.gpu_texture_count();
    DrawList list;
    list.set_material(material);
    list.draw_texture_rect(eng::TextureGenerator::solid(4, 4, Color(1, 1, 1)), Rect(4096, 10, 40, 40));
    render(list);
    EXPECT_EQ(_backend.stats().draw_calls, 1);
    EXPECT_EQ(_backend.gl_program_count(), programs + 1);
    EXPECT_EQ(_backend.gpu_texture_count(), textures + 1);
}

TEST_F(GlBackendTest, InstancedBatchDrawsVisibleInstancesWithColoursAndPlacement) {
    eng::InstanceBatch batch(true, false);
    batch.set_instance_count(3);
    batch.set_quad_size(Vector2(20, 20));
    batch.set_instance_transform(0, eng::Transform::from_parts(Vector2(20, 20), 0, Vector2(1, 1)));
    batch.set_instance_color(0, Color(1, 0, 0));
    batch.set_instance_transform(1, eng::Transform::from_parts(Vector2(60, 20), 0, Vector2(2, 1)));
    batch.set_instance_color(1, Color(0, 1, 0));
    batch.set_instance_transform(2, eng::Transform::from_parts(Vector2(100, 20), 0, Vector2(1, 1)));
    batch.set_visible_count(2);
    auto white = eng::TextureGenerator::solid(2, 2, Color(1, 1, 1));
    DrawList list;
    list.set_transform(eng::Transform::from_parts(Vector2(0, 100), 0, Vector2(1, 1)));
    list.draw_instances(batch, white);
    render(list);
    save("instances");
    EXPECT_EQ(pixel(20, 120), RED);
    EXPECT_EQ(pixel(60 + 18, 120), 0x00FF00FFu);  // scaled 2x along x: 40 px wide
    EXPECT_EQ(pixel(20, 20), BLACK);              // the list transform moved everything down
    EXPECT_EQ(pixel(100, 120), BLACK);            // the third instance is not visible
    EXPECT_EQ(_backend.stats().instances, 2);
    // Showing one more instance changes no data, yet the third quad must appear.
    batch.set_visible_count(3);
    render(list);
    EXPECT_EQ(pixel(100, 120), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(60 + 18, 120), 0x00FF00FFu);
}

TEST_F(GlBackendTest, AFrameHandedOverInPartsStillDrawsInOrder) {
    // Thousands of triangles in alternating blends, so a software renderer gets the frame in
    // several parts: red squares, each followed by an additive one that adds nothing but the
    // last, which adds blue. Out of order, some red would land after the blue.
    DrawList list;
    const int squares = 3000;
    for (int i = 0; i < squares; ++i) {
        const bool additive = i % 2 == 1;
        list.set_blend_mode(additive ? eng::BlendMode::ADD : eng::BlendMode::NORMAL);
        const Color colour =
            !additive ? Color(1, 0, 0) : (i == squares - 1 ? Color(0, 0, 1) : Color(0, 0, 0));
        list.draw_rect(Rect(10, 10, 30, 30), colour);
    }
    render(list);
    EXPECT_EQ(pixel(25, 25), 0xFF00FFFFu);
}

TEST_F(GlBackendTest, CustomMaterialReceivesItsUniformsAndABrokenShaderFallsBack) {
    auto shader = std::make_shared<eng::Shader>("tint", "", R"(
in vec4 v_color;
uniform vec4 tint;
uniform float strength;
out vec4 frag_color;
void main() { frag_color = vec4(tint.rgb * strength, 1.0); }
)");
    auto material = std::make_shared<eng::Material>(shader);
    material->set_uniform("tint", Color(0, 0, 1, 1));
    material->set_uniform("strength", 0.5);
    auto broken = std::make_shared<eng::Material>(std::make_shared<eng::Shader>("broken", "", "not glsl"));
    DrawList list;
    list.set_material(material);
    list.draw_rect(Rect(0, 0, 10, 10), Color(1, 0, 0));
    list.set_material(broken);
    list.draw_rect(Rect(20, 0, 10, 10), Color(1, 0, 0));
    test::ScopedLogCapture capture;
    render(list);
    EXPECT_NEAR(channel(5, 5, 2), 128, 2);
    EXPECT_EQ(channel(5, 5, 0), 0);
    EXPECT_EQ(pixel(25, 5), RED);
    EXPECT_TRUE(capture.contains("GlBackend: shader broken (fragment) failed to compile"));
}

TEST_F(GlBackendTest, ShadersWithTheSameSourcesShareOneProgramEachWithItsOwnUniforms) {
    // An effect that loads its shader for every play must not leave a program per play behind.
    const char* fragment = R"(
uniform vec4 tint;
out vec4 frag_color;
void main() { frag_color = tint; }
)";
    DrawList list;
    const size_t before = _backend.gl_program_count();
    for (int i = 0; i < 6; ++i) {
        auto material = std::make_shared<eng::Material>(std::make_shared<eng::Shader>("play", "", fragment));
        material->set_uniform("tint", i % 2 == 0 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
        list.set_material(material);
        list.draw_rect(Rect(i * 20.0, 0, 10, 10), Color(1, 1, 1));
    }
    list.set_material(std::make_shared<eng::Material>(std::make_shared<eng::Shader>(
        "other", "", "out vec4 frag_color;\nvoid main() { frag_color = vec4(0, 1, 0, 1); }")));
    list.draw_rect(Rect(140, 0, 10, 10), Color(1, 1, 1));
    render(list);
    EXPECT_EQ(_backend.gl_program_count(), before + 2);
    EXPECT_EQ(pixel(5, 5), RED);
    EXPECT_EQ(pixel(25, 5), 0x0000FFFFu);
    EXPECT_EQ(pixel(145, 5), 0x00FF00FFu);
}

// A later start loads the programs an earlier one compiled and draws the same frame with them; a
// stored program the driver will not take is compiled again, drawn alike and stored over.
TEST_F(GlBackendTest, ProgramsStoredByOneStartAreLoadedByTheNextAndARefusedOneIsCompiledAgain) {
    test::ScopedUserDir user;
    const std::filesystem::path folder = user.file("cache/programs");
    const auto start_again = [this] {
        _backend.shutdown();
        eng::BackgroundFileWriter::flush_all();
        ASSERT_TRUE(_backend.init());
    };
    start_again();
    auto texture = eng::TextureGenerator::solid(4, 4, Color(0, 1, 0));
    DrawList list;
    list.draw_rect(Rect(10, 10, 30, 30), Color(1, 0, 0));
    list.draw_texture_rect(texture, Rect(50, 10, 30, 30));
    render(list);
    const std::vector<uint8_t> compiled = _pixels;
    ASSERT_EQ(pixel(20, 20), RED);
    start_again();
    if (!std::filesystem::exists(folder) || std::filesystem::is_empty(folder)) {
        GTEST_SKIP() << "this driver hands out no program binaries";
    }
    const int loaded = _backend.programs_loaded_from_store();
    EXPECT_EQ(loaded, 1) << "the default program, from its file";
    render(list);
    EXPECT_EQ(_pixels, compiled);

    // A binary format the driver does not know, in a file otherwise whole.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        const size_t format_at = text.find(' ') + 1;
        text.replace(format_at, text.find(' ', format_at) - format_at, "1");
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << text;
    }
    {
        test::ScopedLogCapture capture;
        start_again();
        EXPECT_EQ(_backend.programs_loaded_from_store(), loaded);
        EXPECT_TRUE(capture.contains("GlBackend: the driver refused the stored program default"));
    }
    render(list);
    EXPECT_EQ(_pixels, compiled);
    start_again();
    EXPECT_EQ(_backend.programs_loaded_from_store(), loaded + 1) << "stored over after the compile";
}

// A screen asks for its programs before it draws with them: they are built at the next frame,
// the same sources once, and after the compiler was let go a program is still built and drawn.
TEST_F(GlBackendTest, ProgramsAskedForAheadAreBuiltAtTheNextFrameAndTheCompilerMayGoAfter) {
    const char* fragment = "out vec4 frag_color;\nvoid main() { frag_color = vec4(0, 1, 0, 1); }";
    const size_t before = _backend.gl_program_count();
    for (int i = 0; i < 3; ++i) {
        eng::ProgramWarmup::request(std::make_shared<eng::Shader>("ahead", "", fragment),
                                    eng::ProgramWarmup::Kind::TRIANGLES);
    }
    eng::ProgramWarmup::request(std::make_shared<eng::Shader>("post", "", fragment),
                                eng::ProgramWarmup::Kind::POST);
    eng::ProgramWarmup::release_compiler_when_built();
    render(DrawList());
    EXPECT_EQ(_backend.gl_program_count(), before + 2) << "one program a kind, built before any draw";

    DrawList list;
    list.set_material(std::make_shared<eng::Material>(std::make_shared<eng::Shader>("ahead", "", fragment)));
    list.draw_rect(Rect(0, 0, 10, 10), Color(1, 0, 0));
    list.set_material(std::make_shared<eng::Material>(std::make_shared<eng::Shader>(
        "late", "", "out vec4 frag_color;\nvoid main() { frag_color = vec4(0, 0, 1, 1); }")));
    list.draw_rect(Rect(20, 0, 10, 10), Color(1, 0, 0));
    render(list);
    EXPECT_EQ(_backend.gl_program_count(), before + 3);
    EXPECT_EQ(pixel(5, 5), 0x00FF00FFu);
    EXPECT_EQ(pixel(25, 5), 0x0000FFFFu);
}

TEST_F(GlBackendTest, OpaqueRectanglesThatOpenTheFrameClearToWhatTheyWouldHaveDrawn) {
    DrawList list;
    list.draw_rect(Rect(-10, -10, WIDTH + 20, HEIGHT + 20), Color(0, 0, 1));  // the backdrop
    list.draw_rect(Rect(20, 20, 100, 100), Color(0, 1, 0));                   // a panel on it
    list.draw_rect(Rect(40.5, 40, 20, 20), Color(1, 0, 0));                   // off the pixel grid
    list.draw_rect(Rect(200, 20, 50, 50), Color(1, 1, 1));                    // after the odd one
    list.draw_rect(Rect(30, 30, 20, 20), Color(1, 0, 0, 0.5f));
    render(list);
    EXPECT_EQ(_backend.stats().fills, 2) << "the rectangle off the grid and all after it draw";
    EXPECT_EQ(pixel(5, 5), 0x0000FFFFu);
    EXPECT_EQ(pixel(20, 20), 0x00FF00FFu);
    EXPECT_EQ(pixel(119, 119), 0x00FF00FFu);
    EXPECT_EQ(pixel(120, 120), 0x0000FFFFu);
    EXPECT_EQ(pixel(41, 50), RED);
    EXPECT_EQ(pixel(225, 45), 0xFFFFFFFFu);
    EXPECT_NEAR(channel(35, 35, 0), 128, 2);
    EXPECT_NEAR(channel(35, 35, 1), 128, 2);
}

// On the software renderer a big plain panel merged with a textured icon is drawn by a call that
// reads no texture, from the second frame on (the first draws everything through the one textured
// program, so that no second program is compiled before it shows); both frames draw the picture the
// merged call would have drawn.
TEST_F(GlBackendTest, PlainPanelsInATexturedCallDrawTheSamePixelsOnTheirOwn) {
    auto texture = std::make_shared<eng::Texture>(2, 2);
    texture->set_pixel(0, 0, Color(0, 1, 0));
    texture->set_pixel(1, 0, Color(0, 1, 0));
    texture->set_pixel(0, 1, Color(0, 1, 0));
    texture->set_pixel(1, 1, Color(0, 1, 0));
    DrawList list;
    list.draw_texture_rect(texture, Rect(10, 10, 20, 20));
    list.draw_rect(Rect(0, 100, 300, 300), Color(0.2f, 0.4f, 0.6f, 0.5f));  // translucent panel
    list.draw_rect(Rect(50, 10, 10, 10), Color(1, 0, 0));                   // a dot: stays merged
    list.draw_texture_rect(texture, Rect(50, 150, 20, 20));                 // an icon on the panel
    const bool software = _backend.description().find("llvmpipe") != std::string::npos;
    render(list);
    const std::vector<uint8_t> first_frame = _pixels;
    if (software) {
        EXPECT_EQ(_backend.stats().draw_calls, 1) << "the first frame: one call on the one program";
    }
    render(list);
    if (software) {
        EXPECT_EQ(_backend.stats().draw_calls, 3) << "icon, panel, then the dot and the last icon";
    }
    // The plain program blends with its own rounding: a channel may land one step off.
    ASSERT_EQ(_pixels.size(), first_frame.size());
    int off = 0;
    for (size_t i = 0; i < _pixels.size(); ++i) {
        off += std::abs(static_cast<int>(_pixels[i]) - static_cast<int>(first_frame[i])) > 1 ? 1 : 0;
    }
    EXPECT_EQ(off, 0) << "the first frame drew other pixels than the split one";
    EXPECT_EQ(pixel(20, 20), 0x00FF00FFu);
    EXPECT_EQ(pixel(55, 15), RED);
    EXPECT_EQ(pixel(60, 160), 0x00FF00FFu);
    EXPECT_NEAR(channel(150, 300, 0), 26, 1);
    EXPECT_NEAR(channel(150, 300, 1), 51, 1);
    EXPECT_NEAR(channel(150, 300, 2), 77, 1);
}

TEST_F(GlBackendTest, InstanceShadersReadCustomDataAndUniforms) {
    // An effect shader that paints each instance from its custom floats and the frame's clock.
    auto shader = std::make_shared<eng::Shader>("custom_probe", "", R"(
in vec4 v_custom;
in vec4 v_color;
uniform float current_time;
out vec4 frag_color;
void main() { frag_color = vec4(v_custom.x, v_custom.y * current_time, v_color.b, 1.0); }
)");
    auto material = std::make_shared<eng::Material>(shader);
    material->set_uniform("current_time", 0.5);
    eng::InstanceBatch batch(true, true);
    batch.set_instance_count(2);
    batch.set_quad_size(Vector2(20, 20));
    batch.set_instance_transform(0, eng::Transform::from_parts(Vector2(20, 20), 0, Vector2(1, 1)));
    batch.set_instance_custom_data(0, 1.0f, 1.0f, 0, 0);
    batch.set_instance_color(0, Color(0, 0, 1));
    batch.set_instance_transform(1, eng::Transform::from_parts(Vector2(60, 20), 0, Vector2(1, 1)));
    batch.set_instance_custom_data(1, 0.0f, 2.0f, 0, 0);
    batch.set_instance_color(1, Color(0, 0, 0));
    DrawList list;
    list.set_material(material);
    list.draw_instances(batch, nullptr);
    const size_t programs_before = _backend.gl_program_count();
    render(list);
    EXPECT_EQ(_backend.gl_program_count(), programs_before + 1)
        << "a batch with its own shader makes that program alone, not the built-in instanced one";
    EXPECT_EQ(channel(20, 20, 0), 255);
    EXPECT_NEAR(channel(20, 20, 1), 128, 2);
    EXPECT_EQ(channel(20, 20, 2), 255);
    EXPECT_EQ(pixel(60, 20), 0x00FF00FFu);
}

TEST_F(GlBackendTest, DrawsOfOneMaterialWithTheirOwnCustomNumbersShareACall) {
    auto shader = std::make_shared<eng::Shader>("vertex_custom_probe", "", R"(
in vec4 v_custom;
out vec4 frag_color;
void main() { frag_color = vec4(v_custom.xyz, 1.0); }
)");
    auto material = std::make_shared<eng::Material>(shader);
    DrawList list;
    list.set_material(material);
    list.set_custom(Color(1, 0, 0, 0));
    list.draw_rect(Rect(10, 10, 20, 20), Color());
    list.set_custom(Color(0, 1, 0, 0));
    list.draw_rect(Rect(50, 10, 20, 20), Color());
    render(list);
    EXPECT_EQ(pixel(20, 20), RED);
    EXPECT_EQ(pixel(60, 20), 0x00FF00FFu);
    EXPECT_EQ(_backend.stats().draw_calls, 1);
}

TEST_F(GlBackendTest, ScreenOffsetMovesTheWholePicture) {
    DrawList list;
    list.draw_rect(Rect(100, 100, 10, 10), Color(1, 0, 0));
    _backend.set_screen_offset(Vector2(20, -30));
    render(list);
    EXPECT_EQ(pixel(125, 75), RED);
    EXPECT_EQ(pixel(105, 105), BLACK);
    _backend.set_screen_offset(Vector2());
    render(list);
    EXPECT_EQ(pixel(105, 105), RED);
}

TEST_F(GlBackendTest, PostMaterialFiltersTheFinishedFrame) {
    auto invert = std::make_shared<eng::Material>(std::make_shared<eng::Shader>("invert", "", R"(
in vec2 v_uv;
uniform sampler2D u_texture;
uniform float amount;
out vec4 frag_color;
void main() {
    vec4 c = texture(u_texture, v_uv);
    frag_color = vec4(mix(c.rgb, vec3(1.0) - c.rgb, amount), 1.0);
}
)"));
    invert->set_uniform("amount", 1.0);
    DrawList list;
    list.draw_rect(Rect(0, 0, 10, 10), Color(1, 0, 0));
    _backend.set_post_material(invert);
    render(list);
    EXPECT_EQ(pixel(5, 5), 0x00FFFFFFu);
    EXPECT_EQ(pixel(50, 50), 0xFFFFFFFFu);
    _backend.set_post_material(nullptr);
    render(list);
    EXPECT_EQ(pixel(5, 5), RED);
}

// A picture of the frame is read a band at a time: each band holds the frame's own rows top
// first, a band past the bottom is cut short, and the written picture is the frame pixel for
// pixel, with a frame taller than one band.
TEST_F(GlBackendTest, FramePicturesAreReadInBandsOfTheFramesOwnRows) {
    DrawList list;
    for (int y = 0; y < HEIGHT; y += 10) {
        list.draw_rect(Rect(0, y, WIDTH, 10), Color((y % 256) / 255.0f, (y / 10 % 7) / 7.0f, 0.5f));
    }
    list.draw_rect(Rect(100, 95, 40, 3), Color(1, 1, 1));
    render(list);
    const size_t row = static_cast<size_t>(_width) * 4;
    struct Band {
        int top;
        int count;
        int kept;
    };
    for (const Band band : {Band{0, 64, 64}, Band{93, 7, 7}, Band{HEIGHT - 5, 64, 5}, Band{HEIGHT, 8, 0}}) {
        std::vector<uint8_t> rows;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(_backend.read_pixel_rows(band.top, band.count, rows, width, height)) << band.top;
        EXPECT_EQ(width, _width);
        EXPECT_EQ(height, _height);
        ASSERT_EQ(rows.size(), row * band.kept) << band.top;
        EXPECT_TRUE(std::equal(rows.begin(), rows.end(), _pixels.begin() + row * band.top)) << band.top;
    }

    test::ScopedTempDir dir;
    const std::string path = dir.file("frame.png");
    ASSERT_TRUE(eng::Screenshot::capture(_backend, path));
    std::string error;
    const auto picture = eng::TextureCache::load_file(path, &error);
    ASSERT_NE(picture, nullptr) << error;
    EXPECT_EQ(picture->width(), _width);
    EXPECT_EQ(picture->height(), _height);
    EXPECT_TRUE(
        std::equal(picture->pixels().begin(), picture->pixels().end(), _pixels.begin(), _pixels.end()));
}

}  // namespace
