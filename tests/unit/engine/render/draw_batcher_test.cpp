/*
 * Checks how recorded draws are regrouped into fewer draw calls without changing the picture. A
 * DrawList is filled, build() folds its commands into the batcher's own commands and index array,
 * and the tests count or inspect the result; the vertices stay in the list, so list and batcher
 * are read together. A draw may join an earlier call only when their states are compatible and
 * nothing recorded between them is in its way. Two further passes run after build(): one lifts
 * opaque backdrops out as fills, the other splits a merged call into textured and plain stretches.
 */
#include "engine/render/draw_batcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/instance_batch.h"
#include "engine/render/material.h"
#include "engine/render/texture_generator.h"

namespace {

using eng::Color;
using eng::DrawBatcher;
using eng::DrawCommand;
using eng::DrawList;
using eng::Rect;

// Two calls give equal pixels but separate textures, and the tests rely on the batcher keeping
// those apart.
eng::TextureRef make_texture() {
    return eng::TextureGenerator::solid(8, 8, Color(1, 1, 1));
}

// The left x of every quad a merged call draws, in the order it draws them.
std::vector<float> quad_lefts(const DrawBatcher& batcher, const DrawList& list, const DrawCommand& command) {
    std::vector<float> lefts;
    // A quad is six indices. The command's offset counts into the batcher's indices, whose values
    // pick vertices from the list; the list's own indices would give the recorded order instead of
    // the merged one.
    for (uint32_t i = command.index_offset; i + 5 < command.index_offset + command.index_count; i += 6) {
        float left = 1e9f;
        for (uint32_t k = i; k < i + 6; ++k) {
            left = std::min(left, list.vertices()[batcher.indices()[k]].x);
        }
        lefts.push_back(left);
    }
    return lefts;
}

TEST(DrawBatcher, AlikeDrawsThatNothingBetweenCoversJoinInTheirOwnOrder) {
    // A row of cards, each a face and a label over it: the list alternates, the batcher folds.
    auto face = make_texture();
    auto label = make_texture();
    DrawList list;
    for (int i = 0; i < 4; ++i) {
        list.draw_texture_rect(face, Rect(i * 100.0, 0, 80, 80));
        list.draw_texture_rect(label, Rect(i * 100.0 + 10, 10, 60, 20));
    }
    ASSERT_EQ(list.command_count(), 8u);
    DrawBatcher batcher;
    batcher.build(list);
    ASSERT_EQ(batcher.commands().size(), 2u);
    EXPECT_EQ(batcher.commands()[0].texture, face);
    EXPECT_EQ(batcher.commands()[1].texture, label);
    EXPECT_EQ(quad_lefts(batcher, list, batcher.commands()[0]), (std::vector<float>{0, 100, 200, 300}));
    EXPECT_EQ(quad_lefts(batcher, list, batcher.commands()[1]), (std::vector<float>{10, 110, 210, 310}));
}

// Joining the first A would draw the second A before B, which shows wherever the two overlap.
TEST(DrawBatcher, ADrawOverlappingWhatCameBetweenKeepsItsPlace) {
    auto a = make_texture();
    auto b = make_texture();
    struct Case {
        const char* what;
        double second_a_x;  // the second A quad's left edge; B covers x 100..180
        size_t calls;
    };
    // B ends at x 180. A left edge of 150 overlaps it, and 181 still counts as touching although a
    // pixel is free; 200 leaves 20 pixels, so the second A moves ahead of B and joins the first,
    // giving two calls instead of three.
    for (const Case& c : {Case{"over B", 150.0, 3u}, Case{"a pixel from B's edge", 181.0, 3u},
                          Case{"clear of B", 200.0, 2u}}) {
        DrawList list;
        list.draw_texture_rect(a, Rect(0, 0, 80, 80));
        list.draw_texture_rect(b, Rect(100, 0, 80, 80));
        list.draw_texture_rect(a, Rect(c.second_a_x, 0, 80, 80));
        DrawBatcher batcher;
        batcher.build(list);
        EXPECT_EQ(batcher.commands().size(), c.calls) << c.what;
    }
}

TEST(DrawBatcher, OnlyTheSameStateJoinsAndPlainShapesRideAlong) {
    auto texture = make_texture();
    auto other = make_texture();
    auto shader = std::make_shared<eng::Shader>("tint", "", "void main() {}");
    auto material = std::make_shared<eng::Material>(shader);
    auto twin = std::make_shared<eng::Material>(shader);
    // The first two draws cost two calls by themselves, so the result shows what the second part
    // added: 2 means it joined, more means it needed calls of its own.
    const auto calls = [&](const std::function<void(DrawList&)>& second) {
        DrawList list;
        list.draw_texture_rect(texture, Rect(0, 0, 40, 40));
        list.draw_texture_rect(other, Rect(50, 0, 40, 40));
        second(list);
        DrawBatcher batcher;
        batcher.build(list);
        return batcher.commands().size();
    };
    EXPECT_EQ(calls([&](DrawList& l) { l.draw_texture_rect(texture, Rect(100, 0, 40, 40)); }), 2u);
    EXPECT_EQ(calls([&](DrawList& l) { l.draw_rect(Rect(100, 0, 40, 40), Color(1, 0, 0)); }), 2u)
        << "a plain shape samples nothing and joins the nearest call";
    EXPECT_EQ(calls([&](DrawList& l) {
                  l.set_blend_mode(eng::BlendMode::ADD);
                  l.draw_texture_rect(texture, Rect(100, 0, 40, 40));
              }),
              3u);
    // Neither quad overlaps the other or the two base draws, so only the materials decide: 3 calls
    // if they share one, 4 if not.
    const auto twins = [&](DrawList& l) {
        l.set_material(material);
        l.draw_texture_rect(texture, Rect(100, 0, 40, 40));
        l.set_material(twin);
        l.draw_texture_rect(texture, Rect(150, 0, 40, 40));
    };
    material->set_uniform("pulse", 0.5);
    twin->set_uniform("pulse", 0.5);
    EXPECT_EQ(calls(twins), 3u) << "two materials of one shader with the same values draw alike";
    twin->set_uniform("pulse", 0.25);
    EXPECT_EQ(calls(twins), 4u) << "a different value keeps them apart";
    twin->set_uniform("pulse", 0.5);
    twin->set_uniform("extra", 1.0);
    EXPECT_EQ(calls(twins), 4u) << "and so does a value only one of them has";
    EXPECT_EQ(calls([&](DrawList& l) {
                  l.push_clip(Rect(100, 0, 20, 20));
                  l.draw_texture_rect(texture, Rect(100, 0, 40, 40));
              }),
              3u);
}

TEST(DrawBatcher, NothingMovesPastACustomVertexStageOrAnInstancedBatchItOverlaps) {
    auto texture = make_texture();
    auto other = make_texture();
    auto moving = std::make_shared<eng::Material>(
        std::make_shared<eng::Shader>("wobble", "void main() {}", "void main() {}"));
    {
        DrawList list;
        list.draw_texture_rect(texture, Rect(0, 0, 40, 40));
        list.set_material(moving);
        // By its recorded place this quad is far from both others, so an overlap test alone would
        // let the last draw join the first. A vertex shader can move it, so it blocks the merge
        // wherever it is recorded.
        list.draw_texture_rect(other, Rect(500, 500, 4, 4));
        list.set_material(nullptr);
        list.draw_texture_rect(texture, Rect(100, 0, 40, 40));
        DrawBatcher batcher;
        batcher.build(list);
        EXPECT_EQ(batcher.commands().size(), 3u) << "its vertices may land anywhere";
    }
    eng::InstanceBatch sparks(false, false);
    sparks.set_instance_count(2);
    sparks.set_quad_size({10.0, 10.0});
    sparks.set_instance_transform(0, eng::Transform({1, 0}, {0, 1}, {100, 100}));
    sparks.set_instance_transform(1, eng::Transform({1, 0}, {0, 1}, {120, 100}));
    // At x 95 the last quad covers 95 to 105 on both axes and overlaps the spark at (100, 100), so
    // it stays after the batch. At 300 it is clear and joins the first quad, which leaves the
    // instances as the last command.
    for (const double x : {95.0, 300.0}) {
        DrawList list;
        list.draw_texture_rect(texture, Rect(0, 0, 40, 40));
        list.draw_instances(sparks, other);
        list.draw_texture_rect(texture, Rect(x, 95, 10, 10));
        DrawBatcher batcher;
        batcher.build(list);
        ASSERT_EQ(batcher.commands().size(), x < 200.0 ? 3u : 2u) << x;
        EXPECT_EQ(batcher.commands().back().type,
                  x < 200.0 ? DrawCommand::Type::TRIANGLES : DrawCommand::Type::INSTANCES)
            << x;
    }
}

}  // namespace

namespace {

// A fill leaves the call it was recorded in, so a rectangle qualifies only if it comes before the
// other draws and simply overwrites what it covers. The cases with 0 fills show what disqualifies
// it.
TEST(DrawBatcherFills, OnlyOpaquePlainUprightRectanglesThatOpenTheFrameBecomeFills) {
    const Rect screen(0, 0, 100, 200);
    const auto on_screen = [&](const Rect& r) { return r.intersects(screen); };
    const Color backdrop(0.1f, 0.2f, 0.3f);
    auto texture = make_texture();
    struct Case {
        const char* what;
        std::function<void(DrawList&)> draw;
        size_t fills;
    };
    const std::vector<Case> cases{
        {"the screen's backdrop", [&](DrawList& l) { l.draw_rect(Rect(0, 0, 100, 200), backdrop); }, 1},
        {"a backdrop and a panel on it",
         [&](DrawList& l) {
             l.draw_rect(Rect(0, 0, 100, 200), backdrop);
             l.draw_rect(Rect(10, 10, 80, 100), backdrop);
         },
         2},
        {"translucent",
         [&](DrawList& l) { l.draw_rect(Rect(0, 0, 100, 200), Color(0.1f, 0.2f, 0.3f, 0.5f)); }, 0},
        {"off the screen", [&](DrawList& l) { l.draw_rect(Rect(300, 0, 100, 200), backdrop); }, 0},
        {"textured", [&](DrawList& l) { l.draw_texture_rect(texture, Rect(0, 0, 100, 200)); }, 0},
        {"turned",
         [&](DrawList& l) {
             l.set_transform(eng::Transform::from_parts({50, 100}, 0.3, {1, 1}));
             // Turned about (50, 100), the 400-pixel square still covers the whole screen, whose
             // corners are about 112 pixels away, so only the tilt disqualifies it.
             l.draw_rect(Rect(-200, -200, 400, 400), backdrop);
         },
         0},
        {"added light",
         [&](DrawList& l) {
             l.set_blend_mode(eng::BlendMode::ADD);
             l.draw_rect(Rect(0, 0, 100, 200), backdrop);
         },
         0},
    };
    for (const Case& c : cases) {
        DrawList list;
        c.draw(list);
        list.set_transform(eng::Transform());
        list.set_blend_mode(eng::BlendMode::NORMAL);
        // A half see-through rectangle can't become a fill. It ends the leading run and leaves
        // something to draw, so commands().front() still exists after the fills are taken.
        list.draw_rect(Rect(10, 10, 20, 20), Color(1, 0, 0, 0.5f));
        DrawBatcher batcher;
        batcher.build(list);
        // Read before take_leading_fills, which shortens the batcher's first command by six
        // indices per fill: with a backdrop and a panel, 18 becomes 6.
        const uint32_t indices = batcher.commands().front().index_count;
        std::vector<DrawBatcher::Fill> fills;
        batcher.take_leading_fills(list, on_screen, fills);
        ASSERT_EQ(fills.size(), c.fills) << c.what;
        if (!fills.empty()) {
            EXPECT_EQ(fills[0].colour, Color(0.1f, 0.2f, 0.3f, 1.0f)) << c.what;
            EXPECT_EQ(fills[0].rect, Rect(0, 0, 100, 200)) << c.what;
            EXPECT_EQ(batcher.commands().front().index_count, indices - 6 * fills.size())
                << "the rest still draws";
        }
    }
}

// Plain shapes merged into a textured call come out as calls of their own only where they cover
// enough pixels; each stretch is a run of the call's own indices, in order.
TEST(DrawBatcherPlainRuns, BigStretchesOfPlainShapesStandAloneAndSmallOnesStay) {
    auto texture = make_texture();
    const Rect icon(0, 0, 10, 10);
    const Rect panel(0, 20, 100, 100);  // 10,000 design pixels
    const Rect dot(200, 0, 4, 4);
    struct Case {
        const char* name;
        // 'i' textured icon, 'P' big opaque plain panel, 'g' the same panel half see-through,
        // 'd' small opaque plain dot
        std::vector<char> shapes;
        double min_area;
        // Two triangles per rectangle, so "T2 O4 T2" reads as an icon, then two opaque rectangles,
        // then an icon.
        std::string runs;  // T textured, O opaque plain, P see-through plain, each with its triangles
    };
    // The panel's 10,000 pixels beat a minimum of 5,000 but not 20,000. Neighbouring plain shapes
    // are summed, so a dot beside a panel shares its run (10,016 pixels), while a dot alone, with
    // 16, stays in the textured run. One see-through shape makes its whole run see-through, as "T2
    // P4" shows.
    const std::vector<Case> cases = {
        {"an icon then a panel", {'i', 'P'}, 5000.0, "T2 O2"},
        {"a panel too small to pay for a call", {'i', 'P'}, 20000.0, "T4"},
        {"a dot stays with the icons", {'i', 'd', 'i'}, 5000.0, "T6"},
        {"a panel between icons", {'i', 'P', 'd', 'i'}, 5000.0, "T2 O4 T2"},
        {"a see-through panel", {'i', 'g', 'd'}, 5000.0, "T2 P4"},
        {"plain only", {'P', 'd'}, 5000.0, "O4"},
        {"plain stretches add up", {'d', 'P', 'i'}, 5000.0, "O4 T2"},
    };
    for (const Case& c : cases) {
        DrawList list;
        for (char shape : c.shapes) {
            if (shape == 'i') {
                list.draw_texture_rect(texture, icon);
            } else {
                list.draw_rect(shape == 'd' ? dot : panel, Color(1, 0, 0, shape == 'g' ? 0.5f : 1.0f));
            }
        }
        DrawBatcher batcher;
        batcher.build(list);
        ASSERT_EQ(batcher.commands().size(), 1u) << c.name;
        const DrawCommand& call = batcher.commands().front();
        std::vector<DrawBatcher::Run> runs;
        batcher.plain_runs(list, call, c.min_area, runs);
        std::string got;
        // Tracks where the next run has to begin. Together with the final check it shows that the
        // runs cover the call's indices without gap or overlap, so drawing them in turn draws the
        // same triangles.
        uint32_t next = call.index_offset;
        for (const DrawBatcher::Run& run : runs) {
            EXPECT_EQ(run.index_offset, next) << c.name << ": the runs follow one another";
            next += run.index_count;
            got += std::string(got.empty() ? "" : " ") +
                   (!run.plain   ? "T"
                    : run.opaque ? "O"
                                 : "P") +
                   std::to_string(run.index_count / 3);
        }
        EXPECT_EQ(next, call.index_offset + call.index_count) << c.name;
        EXPECT_EQ(got, c.runs) << c.name;
    }
}

}  // namespace
