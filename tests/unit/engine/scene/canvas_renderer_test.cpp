/*
 * Records small node trees into a draw list and checks which nodes draw, in what order and with
 * what state. Marker nodes write their names to a log owned by the test and keep the transform,
 * tint and clip flag they were given, so a test builds a tree, calls record once and then reads
 * the log, the markers or the list's commands. The last test goes through render with the null
 * backend instead.
 */
#include "engine/scene/canvas_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/null_backend.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"

namespace {

using eng::Color;
using eng::Vector2;

// Draws a 1x1 rect and notes its name, so the order and state of each draw can be read back.
class Marker : public eng::Node {
public:
    // The log is borrowed: it must outlive every draw of this marker.
    Marker(std::string name, std::vector<std::string>* log) : eng::Node(name), _log(log) {}
    void draw(eng::DrawList& list) override {
        _log->push_back(get_name());
        // State is read before anything is changed, so these fields hold exactly what the renderer
        // set up.
        seen_transform = list.transform();
        seen_tint = list.tint();
        seen_clip = list.is_clipping();
        list.draw_rect(eng::Rect(0, 0, 1, 1), Color());
        // Leaks that the renderer must not carry into the next node.
        list.set_blend_mode(eng::BlendMode::ADD);
        list.push_clip(eng::Rect(0, 0, 1, 1));
    }
    eng::Transform seen_transform;
    Color seen_tint;
    bool seen_clip = false;

private:
    std::vector<std::string>* _log;
};

TEST(CanvasRenderer, OrdersByLayerThenZThenTreeOrder) {
    std::vector<std::string> log;
    eng::Node root("root");
    auto* hud = root.make_child<eng::Layer>("hud", 5);
    hud->make_child<Marker>("hud_text", &log);
    // Z index 1 puts this after board_c although it was added earlier; board_a and board_c share z
    // 0 and keep tree order.
    root.make_child<Marker>("board_b", &log)->set_z_index(1);
    auto* a = root.make_child<Marker>("board_a", &log);
    a->make_child<Marker>("board_a_child", &log);
    // Layer -1 sorts before the root's own layer 0, so a child added late still draws first.
    root.make_child<eng::Layer>("background", -1)->make_child<Marker>("sky", &log);
    root.make_child<Marker>("board_c", &log);

    eng::CanvasRenderer renderer;
    eng::DrawList list;
    renderer.record(root, list);
    const std::vector<std::string> expected = {"sky",     "board_a", "board_a_child",
                                               "board_c", "board_b", "hud_text"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(renderer.recorded_nodes(), 9);  // the root and the two layers draw nothing but count
    // Each marker leaves additive blending and a clip behind; the renderer resets both, so all six
    // rects stay in one normal, unclipped command.
    ASSERT_EQ(list.command_count(), 1u);
    EXPECT_EQ(list.commands()[0].blend, eng::BlendMode::NORMAL);
    EXPECT_FALSE(list.commands()[0].clip_enabled);
}

TEST(CanvasRenderer, HiddenSubtreesAreSkippedAndTransformsAndTintArePassed) {
    std::vector<std::string> log;
    eng::Node root("root");
    auto* parent = root.make_child<Marker>("parent", &log);
    parent->set_position(Vector2(100, 0));
    parent->set_tint(Color(1, 0.5f, 1, 1));
    auto* child = parent->make_child<Marker>("child", &log);
    child->set_position(Vector2(0, 20));
    child->set_self_tint(Color(1, 1, 1, 0.5f));
    auto* hidden = root.make_child<Marker>("hidden", &log);
    hidden->make_child<Marker>("under_hidden", &log);
    hidden->hide();

    eng::CanvasRenderer renderer;
    eng::DrawList list;
    renderer.record(root, list);
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
    EXPECT_EQ(child->seen_transform.origin, Vector2(100, 20));
    // Parent tint times own self tint: green is 0.5 * 1 and alpha is 1 * 0.5.
    EXPECT_EQ(child->seen_tint, Color(1, 0.5f, 1, 0.5f));
    EXPECT_EQ(parent->seen_tint, Color(1, 0.5f, 1, 1));
}

TEST(CanvasRenderer, ClipQueryClipsDescendantsButNotTheNextLayer) {
    std::vector<std::string> log;
    eng::Node root("root");
    auto* panel = root.make_child<Marker>("panel", &log);
    panel->set_position(Vector2(10, 10));
    auto* item = panel->make_child<Marker>("item", &log);
    auto* overlay = panel->make_child<eng::Layer>("overlay", 3)->make_child<Marker>("overlay_item", &log);
    auto* sibling = root.make_child<Marker>("sibling", &log);

    eng::CanvasRenderer renderer;
    // The query answers for one node at a time: false means no clip, true means rect was filled
    // in, in that node's own coordinates.
    renderer.set_clip_query([&](const eng::Node& node, eng::Rect& rect) {
        if (&node != panel) {
            return false;
        }
        rect = eng::Rect(0, 0, 50, 40);
        return true;
    });
    eng::DrawList list;
    renderer.record(root, list);
    EXPECT_FALSE(panel->seen_clip);  // a widget clips its children, not its own frame
    EXPECT_TRUE(item->seen_clip);
    // The overlay sits below the panel in the tree, but its layer 3 is drawn apart from the
    // panel's layer, so the clip does not follow it.
    EXPECT_FALSE(overlay->seen_clip);
    EXPECT_FALSE(sibling->seen_clip);
    bool found = false;
    for (const auto& command : list.commands()) {
        // The local rect (0, 0, 50, 40) moved by the panel's position (10, 10) gives this one.
        if (command.clip_enabled && command.clip == eng::Rect(10, 10, 50, 40)) {
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST(CanvasRenderer, NullBackendSkipsRecording) {
    std::vector<std::string> log;
    eng::Node root("root");
    root.make_child<Marker>("a", &log);
    eng::CanvasRenderer renderer;
    eng::NullBackend backend;
    renderer.render(root, backend, eng::FrameTarget());
    // An empty log proves draw was never called, not merely that its output was thrown away.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(backend.stats().lists, 0);
}

}  // namespace
