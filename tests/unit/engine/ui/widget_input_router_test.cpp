/*
 * Feeds made-up touch and mouse events into a stage and checks which widget receives them and what
 * it does in response. An event first meets the nodes of the stage's input pass, then the router
 * picks the topmost widget under the pointer, and from there it bubbles up through the ancestors
 * until something accepts or stops it. A press ties its pointer to a widget until the release, so
 * tests that send several gestures end one before starting the next with the same pointer. The
 * scroll tests build on this: a view can take over a pointer that a child had captured.
 */
#include "engine/ui/widget_input_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/vbox.h"
#include "engine/ui/widget.h"

namespace {

using eng::InputEvent;
using eng::InputEventType;
using eng::PointerFilter;
using eng::Rect;
using eng::Vector2;
using eng::Widget;

// The type alone tells a press from a release here; the pressed field is left at its default. The
// index names the finger, and captures are kept per index, so a gesture has to use the same index
// from its down to its up event.
InputEvent touch(InputEventType type, Vector2 at, int index = 0, Vector2 relative = {}) {
    InputEvent e;
    e.type = type;
    e.index = index;
    e.position = at;
    e.relative = relative;
    return e;
}

// The mouse shares the capture mechanism with the fingers but under its own reserved index, so a
// mouse press never replaces the capture of finger 0 or 1.
InputEvent mouse_button(Vector2 at, bool pressed, eng::MouseButton button = eng::MouseButton::LEFT) {
    InputEvent e;
    e.type = InputEventType::MOUSE_BUTTON;
    e.index = eng::MOUSE_POINTER_INDEX;
    e.position = at;
    e.button = button;
    e.pressed = pressed;
    return e;
}

// With the default mask of 0 no button is held, which makes this a plain hover movement.
InputEvent mouse_motion(Vector2 at, uint32_t mask = 0) {
    InputEvent e;
    e.type = InputEventType::MOUSE_MOTION;
    e.index = eng::MOUSE_POINTER_INDEX;
    e.position = at;
    e.button_mask = mask;
    return e;
}

/// Records what reaches it, in local coordinates, and accepts when told to.
class Probe : public Widget {
public:
    // The log belongs to the fixture and is shared by its probes, so the order of the names in it
    // is the order in which the widgets were reached.
    Probe(std::string name, std::vector<std::string>* log) : Widget(std::move(name)), _log(log) {}
    void handle_pointer_input(const InputEvent& event) override {
        _log->push_back(get_name());
        last_local = event.position;
        if (accept) {
            mark_input_handled();
        }
    }
    bool accept = false;
    Vector2 last_local;

private:
    std::vector<std::string>* _log;
};

/// A node of the pre-widget pass that consumes presses while armed.
class Filter : public eng::Node {
public:
    void input(const InputEvent& event) override {
        // Only presses are consumed, so drags and releases would still go on to the widgets while
        // this is armed.
        if (armed && event.is_pointer_press()) {
            get_stage()->set_input_as_handled();
        }
    }
    bool armed = false;
};

// Owns a stage, a router working on it and a 720 x 1280 root widget. Root is a plain Widget, not a
// Probe, so events that reach it leave nothing in the log. Members are destroyed in reverse order:
// the log goes before the stage that owns the probes, so a probe must not write to it from a
// destructor.
class WidgetInputRouterTest : public ::testing::Test {
protected:
    WidgetInputRouterTest() : router(stage) {
        root = stage.get_root()->make_child<Widget>("Root");
        root->set_size(Vector2(720, 1280));
    }

    // The rectangle is in the parent's coordinates. The parent owns the widget, and the returned
    // pointer is valid as long as the widget stays in the tree.
    Probe* probe(Widget* parent, const char* name, Rect rect, PointerFilter filter = PointerFilter::STOP) {
        auto* p = parent->make_child<Probe>(name, &log);
        p->set_rect(rect);
        p->set_pointer_filter(filter);
        return p;
    }

    eng::Stage stage;
    eng::WidgetInputRouter router;
    Widget* root = nullptr;
    std::vector<std::string> log;
};

TEST_F(WidgetInputRouterTest, PicksTopmostInDrawOrderHonouringFiltersVisibilityAndClips) {
    // Root covers the whole area, so it has to ignore the pointer for a miss to come back as null
    // instead of as root.
    root->set_pointer_filter(PointerFilter::IGNORE);
    Probe* under = probe(root, "Under", Rect(0, 0, 200, 200));
    Probe* over = probe(root, "Over", Rect(100, 100, 200, 200));
    // Under spans 0 to 200 and Over 100 to 300 on both axes, so (150, 150) lies in both and (50,
    // 50) only in Under.
    EXPECT_EQ(router.pick(Vector2(150, 150)), over) << "the later sibling draws on top";
    EXPECT_EQ(router.pick(Vector2(50, 50)), under);

    under->set_z_index(1);
    EXPECT_EQ(router.pick(Vector2(150, 150)), under) << "z-index before tree order";
    under->set_z_index(0);

    over->set_pointer_filter(PointerFilter::IGNORE);
    EXPECT_EQ(router.pick(Vector2(150, 150)), under);
    over->set_pointer_filter(PointerFilter::STOP);
    over->hide();
    EXPECT_EQ(router.pick(Vector2(150, 150)), under);
    over->show();

    // A child sticking out of a clipping parent is not hit outside the parent.
    Probe* clipper = probe(root, "Clipper", Rect(400, 400, 100, 100));
    clipper->set_clip_children(true);
    Probe* inner = probe(clipper, "Inner", Rect(50, 50, 100, 100));
    // Inner starts at 400 + 50 = 450 and runs to 550, while the clipper ends at 500. The point 460
    // is inside both; 520 is inside Inner's own rectangle but cut off by the parent.
    EXPECT_EQ(router.pick(Vector2(460, 460)), inner);
    EXPECT_EQ(router.pick(Vector2(520, 520)), nullptr);
    EXPECT_EQ(router.pick(Vector2(700, 5)), nullptr);
}

TEST_F(WidgetInputRouterTest, EventsBubbleThroughPassUntilAcceptedOrStopped) {
    root->set_pointer_filter(PointerFilter::IGNORE);
    Probe* outer = probe(root, "Outer", Rect(100, 100, 300, 300), PointerFilter::PASS);
    Probe* middle = probe(outer, "Middle", Rect(10, 10, 200, 200), PointerFilter::IGNORE);
    Probe* leaf = probe(middle, "Leaf", Rect(10, 10, 50, 50), PointerFilter::PASS);

    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(125, 125)));
    EXPECT_EQ(log, (std::vector<std::string>{"Leaf", "Outer"})) << "IGNORE ancestors are skipped";
    // Positions are translated for each receiver. Outer starts at 100, Middle at 110 and Leaf at
    // 120, so a touch at 125 is 5 for Leaf and 25 for Outer. Middle still adds its offset although
    // it ignores the pointer.
    EXPECT_EQ(leaf->last_local, Vector2(5, 5));
    EXPECT_EQ(outer->last_local, Vector2(25, 25));
    EXPECT_FALSE(stage.is_input_handled()) << "nobody stopped or accepted it";
    // The release ends the capture made by the press; without it the next press would not start
    // from a clean pointer.
    stage.push_input(touch(InputEventType::TOUCH_UP, Vector2(125, 125)));

    log.clear();
    // Acceptance ends the bubbling at the leaf even though its filter is still PASS.
    leaf->accept = true;
    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(125, 125)));
    EXPECT_EQ(log, (std::vector<std::string>{"Leaf"}));
    EXPECT_TRUE(stage.is_input_handled());
    stage.push_input(touch(InputEventType::TOUCH_UP, Vector2(125, 125)));

    log.clear();
    leaf->accept = false;
    leaf->set_pointer_filter(PointerFilter::STOP);
    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(125, 125)));
    EXPECT_EQ(log, (std::vector<std::string>{"Leaf"})) << "STOP consumes without accepting";
    EXPECT_TRUE(stage.is_input_handled());
}

TEST_F(WidgetInputRouterTest, PreWidgetPassCanConsumeBeforePicking) {
    auto* filter = stage.get_root()->make_child<Filter>();
    filter->armed = true;
    probe(root, "Target", Rect(0, 0, 100, 100));
    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(10, 10)));
    EXPECT_TRUE(log.empty());
    // The first press left no capture behind, since it was consumed before a widget was picked, so
    // a second one can follow without a release between them.
    filter->armed = false;
    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(10, 10)));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(WidgetInputRouterTest, PressCapturesItsPointerUntilRelease) {
    auto* button = root->make_child<eng::Button>("Buy", "Buy");
    button->set_rect(Rect(100, 100, 200, 80));
    int pressed = 0, down = 0, up = 0;
    button->pressed.connect([&] { ++pressed; });
    button->button_down.connect([&] { ++down; });
    button->button_up.connect([&] { ++up; });
    Probe* elsewhere = probe(root, "Elsewhere", Rect(400, 400, 100, 100));

    // Pressed, dragged off the button, released elsewhere: the button hears it all, no press.
    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(150, 150), 0));
    EXPECT_EQ(router.get_captured(0), button);
    stage.push_input(touch(InputEventType::TOUCH_DRAG, Vector2(450, 450), 0));
    stage.push_input(touch(InputEventType::TOUCH_UP, Vector2(450, 450), 0));
    // The release ends the capture even though it happens outside the button. The button reports
    // down and up once each, but pressed needs the release to land on it.
    EXPECT_EQ(router.get_captured(0), nullptr);
    EXPECT_TRUE(log.empty()) << "a captured pointer does not reach what it passes over";
    EXPECT_EQ(down, 1);
    EXPECT_EQ(up, 1);
    EXPECT_EQ(pressed, 0);

    // Two fingers and the mouse each have their own capture.
    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(150, 150), 0));
    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(450, 450), 1));
    stage.push_input(mouse_button(Vector2(460, 460), true));
    EXPECT_EQ(router.get_captured(0), button);
    EXPECT_EQ(router.get_captured(1), elsewhere);
    EXPECT_EQ(router.get_captured(eng::MOUSE_POINTER_INDEX), elsewhere);
    // Lifting finger 1 must not disturb finger 0, whose button still has to report its press when
    // that finger lifts at (160, 160), inside the button.
    stage.push_input(touch(InputEventType::TOUCH_UP, Vector2(450, 450), 1));
    EXPECT_EQ(router.get_captured(0), button);
    stage.push_input(touch(InputEventType::TOUCH_UP, Vector2(160, 160), 0));
    EXPECT_EQ(pressed, 1);
    // The position is read through a static function, without the router instance. It still holds
    // the place of the mouse press, although two touch releases elsewhere came after it.
    EXPECT_EQ(eng::WidgetInputRouter::get_pointer_position(), Vector2(460, 460));
}

TEST_F(WidgetInputRouterTest, DisabledButtonConsumesButDoesNothing) {
    auto* button = root->make_child<eng::Button>("Buy", "Buy");
    button->set_rect(Rect(0, 0, 100, 100));
    button->set_disabled(true);
    int signals = 0;
    button->pressed.connect([&] { ++signals; });
    button->button_down.connect([&] { ++signals; });
    stage.push_input(mouse_button(Vector2(50, 50), true));
    // A disabled button still takes the press, so nothing behind it reacts to a click that appears
    // to land on the button.
    EXPECT_TRUE(stage.is_input_handled());
    stage.push_input(mouse_button(Vector2(50, 50), false));
    EXPECT_EQ(signals, 0);
    EXPECT_EQ(button->get_draw_state(), eng::Button::State::DISABLED);
}

TEST_F(WidgetInputRouterTest, HoverFollowsTheMouse) {
    auto* button = root->make_child<eng::Button>("Buy", "Buy");
    button->set_rect(Rect(0, 0, 100, 100));
    int entered = 0, exited = 0;
    button->mouse_entered.connect([&] { ++entered; });
    button->mouse_exited.connect([&] { ++exited; });
    stage.push_input(mouse_motion(Vector2(50, 50)));
    // A second motion inside the same button must not raise the signal again; entered stays at 1
    // until the mouse has left.
    stage.push_input(mouse_motion(Vector2(60, 60)));
    EXPECT_EQ(button->get_draw_state(), eng::Button::State::HOVER);
    stage.push_input(mouse_motion(Vector2(300, 300)));
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);
    EXPECT_EQ(button->get_draw_state(), eng::Button::State::NORMAL);
}

// Sets up a 400 px high view over content of 1104 px: a 100 px button, a gap of 4 and a 1000 px
// filler. The button covers y 0 to 100 and the filler starts at 104, so the y of a press decides
// which of them it hits.
class ScrollDragTest : public WidgetInputRouterTest {
protected:
    ScrollDragTest() {
        view = root->make_child<eng::ScrollView>("List");
        view->set_horizontal_mode(eng::ScrollView::ScrollMode::DISABLED);
        view->set_rect(Rect(0, 0, 400, 400));
        auto* column = view->make_child<eng::VBox>("Column");
        button = column->make_child<eng::Button>("Buy", "Buy");
        button->set_min_size(Vector2(0, 100));
        auto* filler = column->make_child<Widget>("Filler");
        filler->set_min_size(Vector2(0, 1000));
        // The filler has to pass the pointer on, or a press on it would stop there and never reach
        // the view.
        filler->set_pointer_filter(PointerFilter::PASS);
        button->pressed.connect([this] { ++pressed; });
        button->button_up.connect([this] { ++up; });
    }

    // Moves a finger up from (50, 50) in steps of one pixel and lifts it where it ended. Small
    // steps make the crossing of the dead zone visible. For distances up to 50 the release is
    // still over the button's original place, so a missing press is due to the scrolling and not
    // to a release outside.
    void drag(int pixels, int pointer = 0) {
        const Vector2 start(50, 50);
        stage.push_input(touch(InputEventType::TOUCH_DOWN, start, pointer));
        for (int moved = 1; moved <= pixels; ++moved) {
            stage.push_input(
                touch(InputEventType::TOUCH_DRAG, start - Vector2(0, moved), pointer, Vector2(0, -1)));
        }
        stage.push_input(touch(InputEventType::TOUCH_UP, start - Vector2(0, pixels), pointer));
    }

    eng::ScrollView* view = nullptr;
    eng::Button* button = nullptr;
    int pressed = 0;
    int up = 0;
};

TEST_F(ScrollDragTest, DragInsideTheDeadZoneStillPresses) {
    ASSERT_DOUBLE_EQ(view->get_drag_dead_zone(), 10);
    EXPECT_DOUBLE_EQ(view->get_max_scroll().y, 1100 + 4 - 400);
    // Nine pixels stay below the dead zone of 10, so the view leaves the gesture to the button.
    drag(9);
    EXPECT_EQ(pressed, 1);
    EXPECT_DOUBLE_EQ(view->get_scroll().y, 0);
}

TEST_F(ScrollDragTest, DragPastTheDeadZoneScrollsAndCancelsThePress) {
    drag(30);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(up, 1) << "the press ends when the view takes the drag";
    EXPECT_DOUBLE_EQ(view->get_scroll().y, 30) << "the first step carries the movement since the press";
    EXPECT_FALSE(view->is_drag_scrolling());

    // Dragging down at the top stays clamped at 0.
    view->set_scroll_vertical(0);
    // These events carry no relative movement, so the view has to work from positions. The finger
    // moves down 100 px, which would ask for a scroll of -100.
    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(50, 50)));
    stage.push_input(touch(InputEventType::TOUCH_DRAG, Vector2(50, 150)));
    stage.push_input(touch(InputEventType::TOUCH_UP, Vector2(50, 150)));
    EXPECT_DOUBLE_EQ(view->get_scroll().y, 0);
}

TEST_F(ScrollDragTest, DeadZoneOffOrDragDisabled) {
    // With no dead zone the very first pixel belongs to the view, so even this tiny drag costs the
    // button its press.
    view->set_drag_dead_zone(0);
    drag(1);
    EXPECT_DOUBLE_EQ(view->get_scroll().y, 1);
    EXPECT_EQ(pressed, 0);

    view->set_scroll_vertical(0);
    view->set_drag_scroll_enabled(false);
    drag(50);
    EXPECT_DOUBLE_EQ(view->get_scroll().y, 0);
    // The counter runs on from the first drag, which added nothing, so the 1 comes from the second
    // drag alone.
    EXPECT_EQ(pressed, 1) << "without drag scrolling it is an ordinary press, released over the button";
}

TEST_F(ScrollDragTest, AWidgetAcceptingTheMotionKeepsThePointer) {
    // A draggable token decides itself: while it accepts motions, the list does not scroll.
    auto* column = dynamic_cast<Widget*>(button->get_parent());
    Probe* token = probe(column, "Token", Rect(), PointerFilter::PASS);
    token->set_min_size(Vector2(0, 100));
    // At index 0 the token takes the top 100 px and pushes the button down, so the touches at (50,
    // 50) land on the token.
    column->move_child(token, 0);
    stage.process_frame(0.0);  // the reorder is picked up at the next frame
    token->accept = true;
    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(50, 50)));
    stage.push_input(touch(InputEventType::TOUCH_DRAG, Vector2(50, 20)));
    // The finger has moved 30 px, well past the dead zone of 10, so only the token's acceptance
    // holds the view back.
    EXPECT_DOUBLE_EQ(view->get_scroll().y, 0);
    EXPECT_EQ(router.get_captured(0), token);
    // It lets go of the gesture: the next motion scrolls by everything since the press.
    token->accept = false;
    stage.push_input(touch(InputEventType::TOUCH_DRAG, Vector2(50, 10)));
    // The scroll is 50 - 10 = 40, measured from the press, and not just the 10 px of the last
    // motion. The capture moves from the token to the view at the same moment.
    EXPECT_DOUBLE_EQ(view->get_scroll().y, 40);
    EXPECT_EQ(router.get_captured(0), view);
    stage.push_input(touch(InputEventType::TOUCH_UP, Vector2(50, 10)));
}

TEST_F(ScrollDragTest, TheBarIsHitAboveTheContentAndDragsTheGrabber) {
    view->set_bar_width(18);
    const Rect bar = view->get_bar_rect(true);
    ASSERT_EQ(bar, Rect(382, 0, 18, 400));
    EXPECT_EQ(router.pick(Vector2(390, 50)), view);
    // The track (400 px) stands for the whole content (1104 px).
    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(390, 50)));
    stage.push_input(touch(InputEventType::TOUCH_DRAG, Vector2(390, 150)));
    stage.push_input(touch(InputEventType::TOUCH_UP, Vector2(390, 150)));
    // The finger moves 100 px along the track, and each track pixel stands for 1104 / 400 = 2.76
    // px of content, which gives 276. The content follows the finger's direction here, opposite to
    // a drag on the content itself.
    EXPECT_DOUBLE_EQ(view->get_scroll().y, 276);
    EXPECT_EQ(pressed, 0);
}

TEST_F(ScrollDragTest, DragOnTheContentBackgroundAndWheelScroll) {
    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(50, 300)));  // the filler passes it up
    stage.push_input(touch(InputEventType::TOUCH_DRAG, Vector2(50, 250)));
    stage.push_input(touch(InputEventType::TOUCH_UP, Vector2(50, 250)));
    EXPECT_DOUBLE_EQ(view->get_scroll().y, 50);

    InputEvent wheel;
    wheel.type = InputEventType::MOUSE_WHEEL;
    wheel.index = eng::MOUSE_POINTER_INDEX;
    wheel.position = Vector2(50, 300);
    wheel.wheel = Vector2(0, -1);  // down
    stage.push_input(wheel);
    EXPECT_DOUBLE_EQ(view->get_scroll().y, 50 + view->get_scroll_step());
    // Ten notches up ask for more than has been scrolled so far, so the offset stops at 0.
    wheel.wheel = Vector2(0, 10);
    stage.push_input(wheel);
    EXPECT_DOUBLE_EQ(view->get_scroll().y, 0);
    EXPECT_EQ(eng::ScrollView::nearest_ancestor(button), view);
    // The search starts at the parent, so a view does not count as its own ancestor.
    EXPECT_EQ(eng::ScrollView::nearest_ancestor(view), nullptr);
}

// The strip scrolls only across and sits inside a view that scrolls only down. Its content is 1000
// px wide in 400, and the outer column is 100 + 4 + 1000 px high in 400, so both have room to
// move.
TEST_F(WidgetInputRouterTest, NestedViewsEachTakeTheDragAlongTheirOwnAxis) {
    auto* outer = root->make_child<eng::ScrollView>("Outer");
    outer->set_horizontal_mode(eng::ScrollView::ScrollMode::DISABLED);
    outer->set_rect(Rect(0, 0, 400, 400));
    auto* column = outer->make_child<eng::VBox>();
    auto* strip = column->make_child<eng::ScrollView>("Strip");
    strip->set_vertical_mode(eng::ScrollView::ScrollMode::DISABLED);
    strip->set_min_size(Vector2(0, 100));
    auto* wide = strip->make_child<Widget>("Wide");
    wide->set_min_size(Vector2(1000, 100));
    wide->set_pointer_filter(PointerFilter::PASS);
    column->make_child<Widget>("Tall")->set_min_size(Vector2(0, 1000));

    const auto drag = [&](Vector2 by) {
        const Vector2 start(200, 50);
        stage.push_input(touch(InputEventType::TOUCH_DOWN, start));
        // Half of 40 is 20 px, already past a dead zone of 10, so the first motion starts the
        // scroll and the second completes it.
        stage.push_input(touch(InputEventType::TOUCH_DRAG, start + by * 0.5));
        stage.push_input(touch(InputEventType::TOUCH_DRAG, start + by));
        stage.push_input(touch(InputEventType::TOUCH_UP, start + by));
    };
    drag(Vector2(-40, 0));
    EXPECT_DOUBLE_EQ(strip->get_scroll().x, 40);
    EXPECT_DOUBLE_EQ(outer->get_scroll().y, 0);
    drag(Vector2(0, -40));
    // The strip keeps its earlier 40, since the vertical drag went past it to the outer view.
    EXPECT_DOUBLE_EQ(strip->get_scroll().x, 40);
    EXPECT_DOUBLE_EQ(outer->get_scroll().y, 40);
}

}  // namespace
