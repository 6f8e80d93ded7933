/*
 * Drives the progress bar, slider, tab view, image view and box style with small round sizes, so
 * each expected rectangle can be worked out by hand. The slider and tab tests push touch events
 * into the stage and read the result back from the widget and its signals. The image and box tests
 * need no stage: they ask the object for its rectangles, or count the triangles it puts in a draw
 * list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "engine/scene/stage.h"
#include "engine/ui/box_style.h"
#include "engine/ui/image_view.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/slider.h"
#include "engine/ui/tab_view.h"
#include "engine/ui/theme.h"
#include "engine/ui/widget_input_router.h"

namespace {

using eng::InputEvent;
using eng::InputEventType;
using eng::Rect;
using eng::Vector2;

InputEvent touch(InputEventType type, Vector2 at) {
    InputEvent e;
    e.type = type;
    // The same index on each event makes a down, its drags and its up belong to one finger.
    e.index = 0;
    e.position = at;
    return e;
}

class WidgetControlsTest : public ::testing::Test {
protected:
    // The router takes the stage as an argument, so the stage must stay declared above it: members
    // are built in that order and destroyed in reverse.
    WidgetControlsTest() : router(stage) {}
    eng::Stage stage;
    eng::WidgetInputRouter router;
};

TEST_F(WidgetControlsTest, ProgressBarClampsItsValueAndFillsItsShare) {
    auto* bar = stage.get_root()->make_child<eng::ProgressBar>();
    bar->set_rect(Rect(0, 0, 200, 20));
    std::vector<double> changes;
    bar->value_changed.connect([&](double v) { changes.push_back(v); });
    bar->set_value(25);
    // The bar starts with a range of 0 to 100, so 25 fills a quarter of its 200 pixels.
    EXPECT_EQ(bar->get_fill_rect(), Rect(0, 0, 50, 20));
    bar->set_value(250);
    EXPECT_DOUBLE_EQ(bar->get_value(), 100);
    bar->set_value(std::nan(""));
    EXPECT_DOUBLE_EQ(bar->get_value(), 0) << "a NaN never reaches the bar";
    bar->set_range(0, 0);
    EXPECT_DOUBLE_EQ(bar->get_ratio(), 0) << "an empty range divides by nothing";
    // The signal carries the value after clamping, so 250 arrives as 100 and NaN as 0. Emptying
    // the range leaves the value at 0 and adds no entry.
    EXPECT_EQ(changes, (std::vector<double>{25, 100, 0}));
    bar->set_range(0, 10);
    bar->set_value(5);
    bar->set_vertical(true);
    // Half of the 20 pixel height is filled, and a vertical bar fills from the bottom, so the
    // filled part starts at y 10.
    EXPECT_EQ(bar->get_fill_rect(), Rect(0, 10, 200, 10));
}

TEST_F(WidgetControlsTest, SliderFollowsThePointerSnappedToItsStep) {
    auto* slider = stage.get_root()->make_child<eng::Slider>();
    slider->set_range(0, 10);
    slider->set_step(1);
    auto grabber = std::make_shared<eng::Texture>(20, 30);
    slider->set_grabber_texture(grabber);
    EXPECT_EQ(slider->get_required_min_size(), Vector2(20, 30));
    slider->set_rect(Rect(0, 0, 220, 30));  // track from x 10 to 210: 20 px per step
    std::vector<double> values;
    bool changed_in_drag = false;
    slider->value_changed.connect([&](double v) { values.push_back(v); });
    slider->drag_ended.connect([&](bool changed) { changed_in_drag = changed; });

    // x is 74, which is 64 pixels along the track or 3.2 steps, and snaps to 3. The drag to x 144
    // is 6.7 steps and snaps to 7, and x 500 lies past the end and is held at 10.
    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(10 + 20 * 3 + 4, 15)));
    stage.push_input(touch(InputEventType::TOUCH_DRAG, Vector2(10 + 20 * 7 - 6, 15)));
    stage.push_input(touch(InputEventType::TOUCH_DRAG, Vector2(500, 15)));
    stage.push_input(touch(InputEventType::TOUCH_UP, Vector2(500, 15)));
    // Releasing at the same place changes nothing, so the touch up adds no fourth value.
    EXPECT_EQ(values, (std::vector<double>{3, 7, 10}));
    EXPECT_TRUE(changed_in_drag);
    EXPECT_DOUBLE_EQ(slider->get_grabber_center().x, 210);

    slider->set_value_no_signal(2);
    EXPECT_EQ(values.size(), 3u);
    // The grabber still moves to 10 + 2 * 20 = 50 although no signal was sent.
    EXPECT_DOUBLE_EQ(slider->get_grabber_center().x, 50);
}

TEST_F(WidgetControlsTest, TabViewShowsOnePageAndSwitchesOnTabPress) {
    auto theme = std::make_shared<eng::Theme>();
    theme->tab_height = 40;
    // With no panel margin the page gets everything below the 40 pixel tab row: 400 - 40 = 360
    // high.
    theme->tab_panel.set_content_margin_all(0);
    auto* tabs = stage.get_root()->make_child<eng::TabView>();
    tabs->set_theme(theme);
    tabs->set_rect(Rect(0, 0, 300, 400));
    eng::Widget* pages[3];
    for (int i = 0; i < 3; ++i) {
        pages[i] = tabs->make_child<eng::Widget>("Page" + std::to_string(i));
    }
    std::vector<int> changes;
    tabs->tab_changed.connect([&](int tab) { changes.push_back(tab); });

    EXPECT_EQ(tabs->get_current_tab(), 0);
    EXPECT_TRUE(pages[0]->is_visible());
    EXPECT_FALSE(pages[1]->is_visible());
    EXPECT_EQ(pages[0]->get_rect(), Rect(0, 40, 300, 360));
    EXPECT_EQ(tabs->get_tab_title(1), "Page1");

    // Three tabs share 300 pixels, 100 each, so x 250 falls on the third. The touch down alone
    // switches the page.
    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(250, 20)));
    EXPECT_EQ(tabs->get_current_tab(), 2);
    EXPECT_TRUE(pages[2]->is_visible());
    EXPECT_FALSE(pages[0]->is_visible());

    tabs->set_tab_disabled(1, true);
    // x 150 falls on the middle tab, which is disabled, so the press leaves the current page
    // alone.
    stage.push_input(touch(InputEventType::TOUCH_DOWN, Vector2(150, 20)));
    EXPECT_EQ(tabs->get_current_tab(), 2);
    // An index past the last tab is ignored, and choosing the tab already shown sends no signal,
    // so the list holds only the one real switch.
    tabs->set_current_tab(7);
    tabs->set_current_tab(2);
    EXPECT_EQ(changes, (std::vector<int>{2}));
}

TEST(ImageViewTest, StretchModesPlaceTheTexture) {
    struct Case {
        eng::ImageView::StretchMode mode;
        Rect target;
        Rect source;
    };
    // The texture is 50 by 50 and the view 200 by 100. Fitting inside uses the smaller scale, 2,
    // giving 100 by 100 with 50 pixels free on each side. Covering uses the larger scale, 4, so
    // only 100 / 4 = 25 rows of the source are shown, starting at (50 - 25) / 2 = 12.5.
    const Case cases[] = {
        {eng::ImageView::StretchMode::SCALE, Rect(0, 0, 200, 100), Rect(0, 0, 50, 50)},
        {eng::ImageView::StretchMode::KEEP_CENTERED, Rect(75, 25, 50, 50), Rect(0, 0, 50, 50)},
        {eng::ImageView::StretchMode::KEEP_ASPECT_CENTERED, Rect(50, 0, 100, 100), Rect(0, 0, 50, 50)},
        {eng::ImageView::StretchMode::KEEP_ASPECT_COVERED, Rect(0, 0, 200, 100), Rect(0, 12.5, 50, 25)},
    };
    for (const Case& c : cases) {
        eng::ImageView view("Image", std::make_shared<eng::Texture>(50, 50));
        view.set_size(Vector2(200, 100));
        view.set_stretch_mode(c.mode);
        Rect target;
        Rect source;
        view.get_draw_rects(target, source);
        EXPECT_EQ(target, c.target);
        EXPECT_EQ(source, c.source);
    }
}

TEST(BoxStyleTest, MarginsDefaultToBorderWidthsAndDrawingSkipsWhatIsOff) {
    eng::BoxStyle style;
    style.border_width[0] = 3;
    style.border_width[3] = 1;
    style.content_margin[1] = 14;
    // Sides run left, top, right, bottom. A side without its own content margin uses its border
    // width, so the left is 3, the top 14 and the bottom 1: 3 wide and 14 + 1 = 15 high.
    EXPECT_EQ(style.get_content_min_size(), Vector2(3, 15));
    EXPECT_EQ(style.content_rect(Rect(0, 0, 100, 100)), Rect(3, 14, 97, 85));

    const auto triangles = [](const eng::BoxStyle& s, Rect rect) {
        eng::DrawList list;
        s.draw(list, rect);
        return list.indices().size() / 3;
    };
    eng::BoxStyle fill_only = eng::BoxStyle::filled(eng::Color(1, 0, 0), 10);
    const size_t fill = triangles(fill_only, Rect(0, 0, 100, 50));
    EXPECT_GT(fill, 0u);
    eng::BoxStyle off = fill_only;
    off.draw_center = false;
    EXPECT_EQ(triangles(off, Rect(0, 0, 100, 50)), 0u) << "fill off and no border draws nothing";
    off.set_border_width_all(2);
    // The counts are compared with the plain fill, so they hold however finely the corners are
    // divided. If a fill takes n triangles, a ring along the same outline takes 2n.
    EXPECT_EQ(triangles(off, Rect(0, 0, 100, 50)), 2 * fill) << "only the border ring";
    eng::BoxStyle shadowed = fill_only;
    shadowed.shadow_size = 10;
    // The shadow adds n for its fill and 2n for its fade, on top of the n of the box itself.
    EXPECT_EQ(triangles(shadowed, Rect(0, 0, 100, 50)), 4 * fill) << "shadow fill and fade ring";
    EXPECT_EQ(triangles(fill_only, Rect(0, 0, 0, 50)), 0u);

    // A radius larger than half the box is cut to it: every outline point stays inside the box.
    eng::BoxStyle round = eng::BoxStyle::filled(eng::Color(1, 1, 1), 500);
    eng::DrawList list;
    round.draw(list, Rect(0, 0, 100, 40));
    for (const eng::DrawVertex& v : list.vertices()) {
        // The small tolerance allows for rounding in the corner points.
        EXPECT_GE(v.x, -1e-3);
        EXPECT_LE(v.x, 100 + 1e-3);
        EXPECT_GE(v.y, -1e-3);
        EXPECT_LE(v.y, 40 + 1e-3);
    }
}

}  // namespace
