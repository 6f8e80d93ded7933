/*
 * Checks what drawing calls leave in a DrawList: vertices already moved and tinted into screen
 * space, indices, and commands that start anew when the state changes. The state (transform, tint,
 * blend, clips, material, filter) is set first and applies to the draws that follow; instanced
 * batches carry theirs in the command instead of in vertices. The tests read the recorded arrays
 * directly, so many checks depend on vertex order: a rectangle takes four vertices, with 0 and 2
 * at opposite corners.
 */
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/instance_batch.h"
#include "engine/render/material.h"
#include "engine/render/texture_generator.h"

namespace {

using eng::BlendMode;
using eng::Color;
using eng::DrawCommand;
using eng::DrawList;
using eng::Rect;
using eng::Vector2;

eng::TextureRef make_texture(int size = 8) {
    return eng::TextureGenerator::solid(size, size, Color(1, 1, 1));
}

// Screen-space bounding box of every vertex recorded.
Rect bounds(const DrawList& list) {
    // Starts inside out so that the first vertex sets all four limits; with nothing recorded the
    // size would come out hugely negative, so draw first.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const auto& v : list.vertices()) {
        x0 = std::min<double>(x0, v.x);
        y0 = std::min<double>(y0, v.y);
        x1 = std::max<double>(x1, v.x);
        y1 = std::max<double>(y1, v.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

TEST(DrawListBatching, SharedStateMergesIntoOneCommand) {
    auto texture = make_texture();
    DrawList list;
    for (int i = 0; i < 27; ++i) {
        list.draw_texture_rect(texture, Rect(i * 10, 0, 8, 8));
        // Plain shapes between the sprites (a trail, a ring) do not sample and ride along.
        list.draw_circle(Vector2(i * 10, 20), 3, Color(1, 0, 0));
    }
    ASSERT_EQ(list.command_count(), 1u);
    EXPECT_EQ(list.commands()[0].texture, texture);
    EXPECT_EQ(list.commands()[0].index_count, list.indices().size());
}

TEST(DrawListBatching, PlainShapesAdoptTheFirstTextureThatFollows) {
    auto texture = make_texture();
    DrawList list;
    // Recorded while no texture is set, the rectangle opens a command without one; the next draw
    // fills in the texture instead of opening a second command.
    list.draw_rect(Rect(0, 0, 5, 5), Color());
    list.draw_texture_rect(texture, Rect(0, 0, 5, 5));
    ASSERT_EQ(list.command_count(), 1u);
    EXPECT_EQ(list.commands()[0].texture, texture);
    // The plain rect's vertices still do not sample it.
    EXPECT_EQ(list.vertices()[0].textured, 0.0f);
    EXPECT_EQ(list.vertices()[4].textured, 1.0f);
}

TEST(DrawListBatching, EachStateChangeStartsANewCommand) {
    auto a = make_texture();
    auto b = make_texture();
    auto material =
        std::make_shared<eng::Material>(std::make_shared<eng::Shader>("glow", "", "void main() {}"));
    struct Case {
        const char* name;
        void (*change)(DrawList&, const eng::TextureRef&, const eng::MaterialRef&);
    };
    const Case cases[] = {
        {"texture", [](DrawList& l, const eng::TextureRef& t,
                       const eng::MaterialRef&) { l.draw_texture_rect(t, Rect(0, 0, 1, 1)); }},
        {"blend", [](DrawList& l, const eng::TextureRef&,
                     const eng::MaterialRef&) { l.set_blend_mode(BlendMode::ADD); }},
        {"material",
         [](DrawList& l, const eng::TextureRef&, const eng::MaterialRef& m) { l.set_material(m); }},
        {"clip",
         [](DrawList& l, const eng::TextureRef&, const eng::MaterialRef&) { l.push_clip(Rect(0, 0, 4, 4)); }},
        {"filter", [](DrawList& l, const eng::TextureRef&,
                      const eng::MaterialRef&) { l.set_filter_override(eng::TextureFilter::NEAREST); }},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.draw_texture_rect(a, Rect(0, 0, 1, 1));
        c.change(list, b, material);
        list.draw_texture_rect(a, Rect(0, 0, 1, 1));
        // The texture case draws with b in between and so records three draws; the others record
        // two around a state change. The bound of 2 serves both.
        EXPECT_GE(list.command_count(), 2u) << c.name;
    }
    // The same state again after a change merges with nothing before it, but does with itself.
    DrawList list;
    list.set_blend_mode(BlendMode::ADD);
    for (int i = 0; i < 2000; ++i) {
        list.draw_texture_rect(a, Rect(i, 0, 2, 2), Color(1, 0.5f, 0));
    }
    EXPECT_EQ(list.command_count(), 1u);
    EXPECT_EQ(list.commands()[0].blend, BlendMode::ADD);
}

TEST(DrawListBatching, InstancedBatchesAreCommandsOfTheirOwnAndSkippedWhenNothingIsVisible) {
    eng::InstanceBatch batch(true, true);
    batch.set_instance_count(10);
    DrawList list;
    list.draw_rect(Rect(0, 0, 1, 1), Color());
    list.set_transform(eng::Transform::from_parts(Vector2(5, 6), 0, Vector2(1, 1)));
    list.set_tint(Color(1, 1, 1, 0.5f));
    list.draw_instances(batch, nullptr);
    list.draw_rect(Rect(0, 0, 1, 1), Color());
    ASSERT_EQ(list.command_count(), 3u);
    const DrawCommand& command = list.commands()[1];
    EXPECT_EQ(command.type, DrawCommand::Type::INSTANCES);
    // The command refers to the caller's batch by address, so the batch has to outlive any use of
    // the list.
    EXPECT_EQ(command.batch, &batch);
    EXPECT_EQ(command.transform.origin, Vector2(5, 6));
    EXPECT_EQ(command.tint.a, 0.5f);

    batch.set_visible_count(0);
    DrawList empty;
    empty.draw_instances(batch, nullptr);
    EXPECT_EQ(empty.command_count(), 0u);
}

TEST(DrawList, TransformAndTintApplyToRecordedVertices) {
    DrawList list;
    list.set_transform(eng::Transform::from_parts(Vector2(100, 50), eng::PI / 2, Vector2(2, 2)));
    list.set_tint(Color(0.5f, 1, 1, 0.5f));
    list.draw_rect(Rect(0, 0, 10, 5), Color(1, 0.5f, 1, 1));
    // Rotated a quarter turn clockwise and doubled: x runs down, y runs left.
    const Rect box = bounds(list);
    // The 10-wide side becomes 20 pixels down from y 50, and the 5-high side 10 pixels to the left
    // of x 100, so the box runs from 90 to 100 and from 50 to 70.
    EXPECT_NEAR(box.position.x, 90, 1e-4);
    EXPECT_NEAR(box.position.y, 50, 1e-4);
    EXPECT_NEAR(box.size.x, 10, 1e-4);
    EXPECT_NEAR(box.size.y, 20, 1e-4);
    // Tint and colour multiply per channel: red 1 * 0.5, green 0.5 * 1, alpha 1 * 0.5.
    EXPECT_FLOAT_EQ(list.vertices()[0].r, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices()[0].g, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices()[0].a, 0.5f);
}

TEST(DrawList, ClipsNestAndTransformToScreenSpace) {
    DrawList list;
    list.set_transform(eng::Transform::from_parts(Vector2(10, 10), 0, Vector2(2, 2)));
    list.push_clip(Rect(0, 0, 50, 50));  // screen 10..110
    // Changing the transform must not move the clip already pushed, because it was turned into
    // screen space at the push.
    list.set_transform(eng::Transform());
    list.push_clip(Rect(100, 0, 100, 30));
    list.draw_rect(Rect(0, 0, 1, 1), Color());
    ASSERT_EQ(list.command_count(), 1u);
    EXPECT_TRUE(list.commands()[0].clip_enabled);
    // The first clip spans 10 to 110 on both axes, the second x 100 to 200 and y 0 to 30; they
    // share x 100 to 110 and y 10 to 30. The rectangle lies outside that and is recorded all the
    // same.
    EXPECT_EQ(list.commands()[0].clip, Rect(100, 10, 10, 20));
    list.pop_clip();
    list.pop_clip();
    list.pop_clip();  // one too many is harmless
    EXPECT_FALSE(list.is_clipping());
}

TEST(DrawListShapes, RectOutlineStaysInsideTheRect) {
    DrawList list;
    list.draw_rect(Rect(10, 10, 20, 30), Color(), false, 3);
    EXPECT_EQ(bounds(list), Rect(10, 10, 20, 30));
    EXPECT_EQ(list.indices().size(), 4u * 6u);
}

TEST(DrawListShapes, PolylineFollowsWidthCurveGradientAndRoundCaps) {
    const Vector2 points[] = {{0, 0}, {50, 0}, {50, 0}, {100, 0}};  // a repeated point is dropped
    eng::Curve taper{{0.0, 1.0}, {1.0, 0.0}};
    eng::Gradient fade{{0.0, Color(1, 0, 0, 1)}, {1.0, Color(0, 0, 1, 1)}};
    eng::LineStyle style;
    style.width = 10;
    // The style holds plain pointers, so curve and gradient must live until the line is drawn.
    style.width_curve = &taper;
    style.gradient = &fade;
    // Feathering would add two more vertices per point and shift the indices read below.
    style.antialiased = false;
    DrawList list;
    list.draw_polyline(points, style);
    ASSERT_EQ(list.vertices().size(), 6u);         // two per kept point
    EXPECT_NEAR(list.vertices()[0].y, 5, 1e-4);    // full half-width at the start
    EXPECT_NEAR(list.vertices()[2].y, 2.5, 1e-4);  // half at the middle
    EXPECT_NEAR(list.vertices()[4].y, 0, 1e-4);    // nothing at the end
    EXPECT_FLOAT_EQ(list.vertices()[0].r, 1.0f);
    EXPECT_FLOAT_EQ(list.vertices()[4].b, 1.0f);
    EXPECT_FLOAT_EQ(list.vertices()[2].r, 0.5f);

    // Without the taper the half-width is 5 along the whole line, so both caps reach equally far,
    // to -5 and 105.
    style.width_curve = nullptr;
    style.round_caps = true;
    DrawList capped;
    capped.draw_polyline(points, style);
    const Rect box = bounds(capped);
    EXPECT_NEAR(box.position.x, -5, 1e-3);  // the cap reaches half the width past each end
    EXPECT_NEAR(box.end().x, 105, 1e-3);
}

TEST(DrawListShapes, SharpCornersAreRoundNotSpiked) {
    // A ball bouncing back: the trail turns almost all the way round at (100, 0).
    const Vector2 bounce[] = {{0, 0}, {100, 0}, {0, 12}};
    eng::LineStyle style;
    style.width = 10;
    style.antialiased = false;
    DrawList list;
    list.draw_polyline(bounce, style);
    const Rect box = bounds(list);
    // The path turns back at an angle of about 7 degrees. A mitred corner there would shoot some
    // 84 pixels past x 100, where the round join stops at 5.
    EXPECT_NEAR(box.end().x, 105, 0.05);  // the round join reaches one half-width past the corner
    EXPECT_GT(box.end().x, 104.9);
    // A gentle bend stays one mitred strip: two edge vertices per point.
    const Vector2 bend[] = {{0, 0}, {100, 0}, {200, 20}};
    DrawList gentle;
    gentle.draw_polyline(bend, style);
    EXPECT_EQ(gentle.vertices().size(), 6u);
}

TEST(DrawListShapes, AntialiasedLinesFeatherOnePixelOfTransparentEdge) {
    const Vector2 points[] = {{0, 0}, {100, 0}};
    eng::LineStyle style;
    style.width = 4;
    DrawList list;
    list.draw_polyline(points, style);
    // Four vertices across the line at each of two points. Half of the width is 2, solid out to
    // there, and the transparent edge lies one pixel further at 3.
    ASSERT_EQ(list.vertices().size(), 8u);
    EXPECT_NEAR(list.vertices()[0].y, 3, 1e-4);
    EXPECT_EQ(list.vertices()[0].a, 0.0f);
    EXPECT_NEAR(list.vertices()[1].y, 2, 1e-4);
    EXPECT_EQ(list.vertices()[1].a, 1.0f);
}

TEST(DrawListShapes, DegenerateInputDrawsNothing) {
    DrawList list;
    const Vector2 one[] = {{5, 5}};
    const Vector2 same[] = {{5, 5}, {5, 5}};
    // The edges cross at (5, 5) like a bow tie, so there is no simple polygon to cut into
    // triangles.
    const Vector2 crossing[] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    const Color white[] = {Color()};
    list.draw_polyline(one, eng::LineStyle());
    list.draw_polyline(same, eng::LineStyle());
    list.draw_circle(Vector2(), 0, Color());
    list.draw_polygon(crossing, white);
    list.draw_texture_rect(nullptr, Rect(0, 0, 5, 5));
    list.draw_string(nullptr, Vector2(), "text", Color());
    const eng::DrawVertex vertex;
    // Only one vertex is passed, so 1 and 7 point past its end, and the call adds no indices at
    // all.
    const uint32_t bad_indices[] = {0, 1, 7};
    list.draw_triangles(std::span<const eng::DrawVertex>(&vertex, 1), bad_indices, nullptr);
    EXPECT_TRUE(list.indices().empty());
}

TEST(DrawListShapes, ConcavePolygonKeepsPerVertexColours) {
    // (3, 5) is a notch on the left. A fan from (0, 0) would fill it in; the two triangles have to
    // meet along the line from (10, 5) to (3, 5).
    const Vector2 arrow[] = {{0, 0}, {10, 5}, {0, 10}, {3, 5}};
    const Color colors[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 1)};
    DrawList list;
    list.draw_polygon(arrow, colors);
    EXPECT_EQ(list.indices().size(), 6u);
    EXPECT_FLOAT_EQ(list.vertices()[1].g, 1.0f);
}

TEST(DrawListTextures, NinePatchKeepsCornersAndShrinksMarginsInSmallRects) {
    auto texture = make_texture(30);
    DrawList list;
    // The empty source rectangle stands for the whole texture, as the u of 10 / 30 below shows.
    list.draw_nine_patch(texture, Rect(0, 0, 100, 60), Rect(), 10, 10, 10, 10);
    ASSERT_EQ(list.vertices().size(), 9u * 4u);
    // The top-left patch: 10 x 10 on screen, a third of the texture.
    EXPECT_FLOAT_EQ(list.vertices()[2].x, 10.0f);
    EXPECT_FLOAT_EQ(list.vertices()[2].y, 10.0f);
    EXPECT_FLOAT_EQ(list.vertices()[2].u, 1.0f / 3.0f);

    DrawList small;
    // Side margins of 10 + 10 don't fit into a width of 10, so both shrink by half. That leaves
    // two columns of three patches, 24 vertices.
    small.draw_nine_patch(texture, Rect(0, 0, 10, 60), Rect(), 10, 10, 10, 10, false);
    EXPECT_EQ(bounds(small), Rect(0, 0, 10, 60));
    EXPECT_FLOAT_EQ(small.vertices()[2].x, 5.0f);  // each side margin halved to fit
    EXPECT_EQ(small.vertices().size(), 6u * 4u);   // no centre, and the empty middle column dropped
}

TEST(DrawListTextures, RegionMapsSourcePixelsToUvs) {
    auto texture = make_texture(64);
    DrawList list;
    // The target comes first, the source second. In a 64-pixel texture the source runs from 16 /
    // 64 to 32 / 64 across and from 32 / 64 to 48 / 64 down.
    list.draw_texture_region(texture, Rect(0, 0, 8, 8), Rect(16, 32, 16, 16));
    EXPECT_FLOAT_EQ(list.vertices()[0].u, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices()[0].v, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices()[2].u, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices()[2].v, 0.75f);
}

TEST(DrawList, ClearResetsStateAndRecording) {
    DrawList list;
    // Blend, tint and clip are all moved off their defaults first, so that clear() has something
    // to undo.
    list.set_blend_mode(BlendMode::ADD);
    list.set_tint(Color(0, 0, 0, 0));
    list.push_clip(Rect(0, 0, 1, 1));
    list.draw_rect(Rect(0, 0, 1, 1), Color());
    list.clear();
    EXPECT_EQ(list.command_count(), 0u);
    EXPECT_TRUE(list.vertices().empty());
    EXPECT_EQ(list.blend_mode(), BlendMode::NORMAL);
    EXPECT_EQ(list.tint(), Color());
    EXPECT_FALSE(list.is_clipping());
}

}  // namespace
