/*
 * Checks where widgets and containers end up, comparing exact rectangles with sums that can be
 * done by hand. Most tests hang a container under a 400 x 300 root, give its children minimum
 * sizes and read back the resulting rectangles. Minimum sizes travel up from the children to the
 * containers, while positions and final sizes are handed down from the parent. The theme on the
 * root supplies a box gap of 4 and text metrics of fixed width, so the results do not depend on
 * installed fonts. The last two tests use a stage and a pure rectangle conversion instead of that
 * root.
 */
#include "engine/ui/widget.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/stage.h"
#include "engine/ui/box_style.h"
#include "engine/ui/centered.h"
#include "engine/ui/grid.h"
#include "engine/ui/hbox.h"
#include "engine/ui/label.h"
#include "engine/ui/margins.h"
#include "engine/ui/panel.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/theme.h"
#include "engine/ui/vbox.h"
#include "tests/support/fixed_advance_metrics.h"

namespace {

using eng::Rect;
using eng::Vector2;
using eng::Widget;

// The theme points at the metrics member without owning it. Metrics is declared before root, so it
// is destroyed after the widgets that measure with it; swapping the two would break that.
class WidgetLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto theme = std::make_shared<eng::Theme>();
        theme->metrics = &metrics;
        theme->box_separation = 4.0;
        root = std::make_unique<Widget>("Root");
        root->set_theme(theme);
        root->set_size(Vector2(400, 300));
    }

    // Forwards the extra arguments to the widget's constructor. The size given is a minimum and
    // not a final size: a container may make the widget larger, and explicit sizes are raised to
    // it.
    template <class T, class... Args>
    T* add(Widget* parent, Vector2 min, Args&&... args) {
        T* widget = parent->make_child<T>(std::forward<Args>(args)...);
        widget->set_min_size(min);
        return widget;
    }

    test::FixedAdvanceMetrics metrics;
    std::unique_ptr<Widget> root;
};

TEST_F(WidgetLayoutTest, AnchorsAndOffsetsFollowTheParent) {
    Widget* full = root->make_child<Widget>("Full");
    full->place_at_preset(eng::AnchorPreset::FILL_PARENT, 10);
    Widget* centred = add<Widget>(root.get(), Vector2(100, 50));
    centred->place_at_preset(eng::AnchorPreset::CENTER);
    Widget* corner = add<Widget>(root.get(), Vector2(20, 20));
    corner->place_at_preset(eng::AnchorPreset::BOTTOM_RIGHT, 5);

    // Filling with a margin of 10 leaves 400 - 20 by 300 - 20. The centred widget starts at (400 -
    // 100) / 2 = 150 and (300 - 50) / 2 = 125, and the corner one at 400 - 5 - 20 = 375 and 300 -
    // 5 - 20 = 275.
    EXPECT_EQ(full->get_rect(), Rect(10, 10, 380, 280));
    EXPECT_EQ(centred->get_rect(), Rect(150, 125, 100, 50));
    EXPECT_EQ(corner->get_rect(), Rect(375, 275, 20, 20));

    int resized = 0;
    full->resized.connect([&] { ++resized; });
    // The children are not touched again after this; their anchors alone make them follow the new
    // size.
    root->set_size(Vector2(600, 500));
    EXPECT_EQ(full->get_rect(), Rect(10, 10, 580, 480));
    EXPECT_EQ(centred->get_rect(), Rect(250, 225, 100, 50));
    EXPECT_EQ(corner->get_rect(), Rect(575, 475, 20, 20));
    EXPECT_EQ(resized, 1);
    root->set_size(Vector2(600, 500));
    EXPECT_EQ(resized, 1) << "no notification without a change";
}

TEST_F(WidgetLayoutTest, SizeNeverGoesBelowTheCombinedMinimum) {
    Widget* w = add<Widget>(root.get(), Vector2(50, 0));
    w->set_size(Vector2(10, 10));
    // The limit applies to each axis by itself: x is raised from 10 to 50, while y keeps 10
    // because its minimum is 0.
    EXPECT_EQ(w->get_size(), Vector2(50, 10));
    w->set_min_size(Vector2(80, 40));
    EXPECT_EQ(w->get_size(), Vector2(80, 40)) << "grows when the minimum grows";
    EXPECT_EQ(w->get_required_min_size(), Vector2(80, 40));
}

TEST_F(WidgetLayoutTest, BoxesStackWithSeparationExpandAndAlignment) {
    auto* box = root->make_child<eng::VBox>();
    box->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    Widget* a = add<Widget>(box, Vector2(30, 50));
    Widget* hidden = add<Widget>(box, Vector2(10, 500));
    hidden->hide();
    Widget* b = add<Widget>(box, Vector2(20, 30));
    b->set_layout_horizontal(eng::LayoutPolicy::fixed(eng::Fit::CENTER));
    Widget* c = add<Widget>(box, Vector2(10, 20));

    // The hidden child counts for neither its 500 px nor a gap: 50 + 4 + 30 + 4 + 20 = 108. The
    // width is that of the widest visible child.
    EXPECT_EQ(box->get_required_min_size(), Vector2(30, 108));
    EXPECT_EQ(a->get_rect(), Rect(0, 0, 400, 50));
    // The fixed, centred policy keeps b at its 20 px and places it at (400 - 20) / 2 = 190, while
    // a and c are stretched to the full 400. Its y is the 50 px of a plus the gap.
    EXPECT_EQ(b->get_rect(), Rect(190, 54, 20, 30));
    EXPECT_EQ(c->get_rect(), Rect(0, 88, 400, 20));

    box->set_alignment(eng::BoxContainer::Alignment::END);
    EXPECT_DOUBLE_EQ(a->get_position().y, 300 - 108);

    c->set_layout_vertical(eng::LayoutPolicy::growing());
    // With the END alignment still set, c starts at 88 again and takes 300 - 88 = 212, so no spare
    // room is left to shift the children by.
    EXPECT_EQ(c->get_rect(), Rect(0, 88, 400, 212)) << "an expander takes the spare room; alignment is moot";

    hidden->show();
    // The shown child now takes 54 to 554, and b follows after the gap at 558, below the 300 px
    // the box was given.
    EXPECT_DOUBLE_EQ(b->get_position().y, 558) << "showing a child reflows the box";
}

TEST_F(WidgetLayoutTest, StretchRatiosShareRoomButNeverShrinkBelowMinimum) {
    auto* box = root->make_child<eng::HBox>();
    box->set_separation(0);
    box->set_size(Vector2(400, 10));
    Widget* one = add<Widget>(box, Vector2(0, 0));
    Widget* three = add<Widget>(box, Vector2(0, 0));
    one->set_layout_horizontal(eng::LayoutPolicy::growing());
    three->set_layout_horizontal(eng::LayoutPolicy::growing());
    three->set_stretch_ratio(3);
    // The ratios 1 and 3 split 400 px into 100 and 300.
    EXPECT_DOUBLE_EQ(one->get_size().x, 100);
    EXPECT_DOUBLE_EQ(three->get_size().x, 300);

    // A quarter of 400 would be below this new minimum, so the child gets its 250 first and the
    // other one is left with 150, whatever the ratio says.
    one->set_min_size(Vector2(250, 0));
    EXPECT_DOUBLE_EQ(one->get_size().x, 250);
    EXPECT_DOUBLE_EQ(three->get_rect().position.x, 250);
    EXPECT_DOUBLE_EQ(three->get_size().x, 150);
}

TEST_F(WidgetLayoutTest, GridColumnsTakeTheirWidestChild) {
    auto* grid = root->make_child<eng::Grid>();
    grid->set_columns(2);
    grid->set_h_separation(10);
    grid->set_v_separation(5);
    Widget* a = add<Widget>(grid, Vector2(40, 20));
    add<Widget>(grid, Vector2(60, 10));
    Widget* c = add<Widget>(grid, Vector2(50, 30));
    Widget* d = add<Widget>(grid, Vector2(10, 10));
    Widget::layout_tree(root.get());
    // The columns are max(40, 50) = 50 and max(60, 10) = 60 wide, the rows max(20, 10) = 20 and
    // max(30, 10) = 30 high, with one gap each way.
    EXPECT_EQ(grid->get_required_min_size(), Vector2(50 + 10 + 60, 20 + 5 + 30));
    EXPECT_EQ(a->get_rect(), Rect(0, 0, 50, 20));
    EXPECT_EQ(c->get_rect(), Rect(0, 25, 50, 30));
    // Children fill their cell: d asks for only 10 x 10 but gets the 60 x 30 of the second column
    // and row.
    EXPECT_EQ(d->get_rect(), Rect(60, 25, 60, 30));
}

TEST_F(WidgetLayoutTest, MarginsCentredAndPanelPlaceTheirChildren) {
    auto* margins = root->make_child<eng::Margins>();
    margins->set_margin_all(10);
    // Set after the common margin, which would otherwise overwrite it.
    margins->set_margin(eng::Side::TOP, 20);
    Widget* in_margins = add<Widget>(margins, Vector2(30, 30));
    margins->set_size(Vector2(200, 100));
    // The child gets 200 - 10 - 10 by 100 - 20 - 10. The minimum adds the same margins to the
    // child's 30 x 30, which makes 50 x 60.
    EXPECT_EQ(in_margins->get_rect(), Rect(10, 20, 180, 70));
    EXPECT_EQ(margins->get_required_min_size(), Vector2(50, 60));

    auto* centred = root->make_child<eng::Centered>();
    Widget* middle = add<Widget>(centred, Vector2(40, 20));
    centred->set_size(Vector2(100, 100));
    EXPECT_EQ(middle->get_rect(), Rect(30, 40, 40, 20));

    auto* panel = root->make_child<eng::Panel>();
    eng::BoxStyle style = eng::BoxStyle::filled(eng::Color(0, 0, 0), 14);
    // The panel insets its content by these margins, so they add 36 to the width and 28 to the
    // height: 100 x 40 needs 136 x 68, and a 300 x 100 panel leaves 264 x 72.
    style.set_content_margins(18, 14, 18, 14);
    panel->set_style(style);
    Widget* content = add<Widget>(panel, Vector2(100, 40));
    EXPECT_EQ(panel->get_required_min_size(), Vector2(136, 68));
    panel->set_size(Vector2(300, 100));
    EXPECT_EQ(content->get_rect(), Rect(18, 14, 264, 72));
}

TEST_F(WidgetLayoutTest, PivotScalesAndRotatesAboutItsPoint) {
    Widget* w = add<Widget>(root.get(), Vector2(100, 100));
    w->set_position(Vector2(50, 50));
    w->set_pivot_offset(Vector2(50, 50));
    w->set_scale(Vector2(2, 2));
    // The pivot lies at 50 + 50 = 100 in the parent and stays there. The edges move from 50 to 100
    // px away from it, so the rectangle runs from 0 to 200.
    EXPECT_EQ(w->get_global_rect(), Rect(0, 0, 200, 200));
    EXPECT_EQ(w->get_position(), Vector2(50, 50)) << "the layout position is unchanged";
    w->set_scale(Vector2(1, 1));
    w->set_rotation(eng::PI);
    const Vector2 centre = w->get_global_transform().xform(Vector2(50, 50));
    EXPECT_NEAR(centre.x, 100, 1e-9);
    EXPECT_NEAR(centre.y, 100, 1e-9);
    // After the half turn (60, 60) lies 40 px before the pivot on both axes, which is 40 px past
    // it in the widget's own axes: 50 + 40 = 90. The tolerance is needed because the sine of a
    // floating-point pi is not exactly 0.
    const Vector2 local = w->to_local(Vector2(60, 60));
    EXPECT_NEAR(local.x, 90, 1e-9);
    EXPECT_NEAR(local.y, 90, 1e-9);
}

TEST_F(WidgetLayoutTest, TextChangesGrowTheContainersAbove) {
    auto* box = root->make_child<eng::VBox>();
    // The height of 0 is only a request; the box takes the minimum its children need, so its size
    // shows directly how that minimum changes.
    box->set_size(Vector2(100, 0));
    auto* label = box->make_child<eng::Label>("Title", "abc");  // 30 x 25
    auto* rich = box->make_child<eng::RichText>();
    rich->set_fit_content(true);
    rich->set_wrap_mode(eng::WrapMode::ANY_CHAR);
    rich->set_text("abcdefghij");  // 100 px: one line at width 100
    EXPECT_EQ(label->get_required_min_size(), Vector2(30, 25));
    EXPECT_DOUBLE_EQ(rich->get_size().y, 25);
    EXPECT_DOUBLE_EQ(box->get_size().y, 25 + 4 + 25);

    rich->set_text("[b]abcdefghij[/b]");  // bold 12 px: 8 glyphs fit, two lines
    EXPECT_EQ(rich->get_line_count(), 2);
    EXPECT_DOUBLE_EQ(box->get_size().y, 25 + 4 + 50);

    rich->set_all_font_sizes(40);  // bold 22 px each: 4 a line, 3 lines of 50
    EXPECT_EQ(rich->get_line_count(), 3);
    EXPECT_DOUBLE_EQ(rich->get_size().y, 150);

    label->set_text("a much longer title");
    // The title has 19 characters of 10 px. The rich text wraps at any character and asks for no
    // width, so the label alone sets this minimum.
    EXPECT_DOUBLE_EQ(box->get_required_min_size().x, 190);
    label->set_autowrap_mode(eng::WrapMode::WORD);
    EXPECT_DOUBLE_EQ(box->get_required_min_size().x, 0) << "a wrapping label asks no width";
    // The box has dropped back from the 190 px it needed a moment ago, where the title would fit
    // on one line. At 100 px "a much longer" takes 130 and "longer title" 120, so both break.
    EXPECT_EQ(label->get_line_count(), 3) << "a much / longer / title";
}

TEST_F(WidgetLayoutTest, LabelAlignsAndClipsWithinItsRect) {
    auto* label = root->make_child<eng::Label>("Price", "abcd");  // 40 x 25
    label->set_size(Vector2(100, 50));
    label->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    // The 40 px of text leave 60 px free: half of it goes before the text when centred, all of it
    // when aligned right.
    EXPECT_FLOAT_EQ(label->get_layout().lines()[0].x, 30.0f);
    label->set_horizontal_alignment(eng::HorizontalAlignment::RIGHT);
    EXPECT_FLOAT_EQ(label->get_layout().lines()[0].x, 60.0f);
    label->set_clip_text(true);
    // Clipped text may be cut at any width, so it asks for none, but the line height still counts.
    EXPECT_EQ(label->get_required_min_size(), Vector2(0, 25));
    EXPECT_TRUE(label->is_clipping_children());
    label->set_text("");
    EXPECT_EQ(label->get_required_min_size(), Vector2(0, 25)) << "an empty label keeps one line";
    label->set_text("\r");
    EXPECT_EQ(label->get_required_min_size(), Vector2(0, 25)) << "nothing to show is not a crash";
}

TEST_F(WidgetLayoutTest, ShrinkingTextKeepsToTheBoxItIsGiven) {
    // A one-line label shrinks to its width and keeps the height of a full-size line.
    auto* label = root->make_child<eng::Label>("Tab", "abcdefghijkl");  // 120 x 25 at 20
    label->set_min_font_size(12);
    label->set_size(Vector2(80, 25));
    EXPECT_EQ(label->get_required_min_size(), Vector2(0, 25));
    // With advances in proportion to the font size, 12 glyphs need 84 px at size 14 and 78 px at
    // 13, so 13 is the largest size that fits 80.
    EXPECT_EQ(label->get_layout().font_size(), 13);
    EXPECT_LE(label->get_layout().content_width(), 80.0f);
    label->set_size(Vector2(200, 25));
    EXPECT_EQ(label->get_layout().font_size(), 20) << "a wider box gives the full size back";

    // A fixed text box of a card: lines that would run past its bottom shrink instead.
    auto* rich = root->make_child<eng::RichText>();
    rich->set_rect(Rect(0, 0, 100, 60));
    rich->set_min_font_size(10);
    rich->set_shrink_to_fit(true);
    rich->set_text("aaaa bbbb cccc dddd eeee ffff gggg hhhh");
    // At 20 two words fit a line, and four lines of 25 px need 100. At 15 three words would take
    // 105 px, so there are still four lines, 75 px high. At 14 they take 98 px, and three lines of
    // 17.5 px fit into 60.
    EXPECT_EQ(rich->get_layout().font_size(), 14);
    EXPECT_LE(rich->get_content_height(), 60.0f);
    rich->set_size(Vector2(100, 200));
    EXPECT_EQ(rich->get_layout().font_size(), 20) << "a taller box gives the full size back";
}

// A shown bar has a strip of its own: the content is laid out beside it, so the bar never lies
// over a card's edge or a button, and a view that does not scroll across keeps room for it.
TEST_F(WidgetLayoutTest, ScrollBarsTakeAStripBesideTheContent) {
    auto* view = root->make_child<eng::ScrollView>("List");
    view->set_horizontal_mode(eng::ScrollView::ScrollMode::DISABLED);
    view->set_bar_width(18);
    view->set_rect(Rect(0, 0, 200, 100));
    auto* rows = view->make_child<eng::VBox>();
    auto* row = add<Widget>(rows, Vector2(150, 60));
    view->request_layout();
    EXPECT_FALSE(view->is_bar_visible(true));
    EXPECT_DOUBLE_EQ(rows->get_size().x, 200) << "no bar, the whole width";

    add<Widget>(rows, Vector2(150, 60));
    view->request_layout();
    // Two rows and the gap need 60 + 4 + 60 = 124 px in a view of 100, so the bar appears and
    // takes its 18 px from the 200 px of width.
    ASSERT_TRUE(view->is_bar_visible(true));
    EXPECT_DOUBLE_EQ(rows->get_size().x, 182);
    EXPECT_DOUBLE_EQ(row->get_size().x, 182);
    const Rect bar = view->get_bar_rect(true);
    EXPECT_DOUBLE_EQ(bar.position.x, 182);
    EXPECT_FALSE(bar.intersects(row->get_rect())) << "the bar lies beside the rows, not over them";
    EXPECT_DOUBLE_EQ(view->get_max_scroll().y, 124 - 100);
    EXPECT_DOUBLE_EQ(view->get_required_min_size().x, 150 + 18) << "room for the widest row and the bar";

    // A horizontal strip (the keyword cards) keeps the bar's height below its cards.
    auto* strip = root->make_child<eng::ScrollView>("Strip");
    strip->set_vertical_mode(eng::ScrollView::ScrollMode::DISABLED);
    strip->set_bar_width(10);
    auto* cards = strip->make_child<eng::HBox>();
    add<Widget>(cards, Vector2(300, 80));
    EXPECT_DOUBLE_EQ(strip->get_required_min_size().y, 90);
    strip->set_rect(Rect(0, 0, 200, 90));
    strip->request_layout();
    EXPECT_DOUBLE_EQ(cards->get_size().y, 80);
    EXPECT_DOUBLE_EQ(strip->get_bar_rect(false).position.y, 80);
}

TEST(WidgetStageTest, TopLevelWidgetsFollowTheStageSize) {
    eng::Stage stage;
    auto* screen = stage.get_root()->make_child<Widget>("Screen");
    screen->place_at_preset(eng::AnchorPreset::FILL_PARENT, 18);
    // The expected size shows that a new stage is 720 x 1280: less 18 on both sides that leaves
    // 684 x 1244.
    EXPECT_EQ(screen->get_rect(), Rect(18, 18, 684, 1244));
    stage.set_visible_size(Vector2(800, 1280));
    EXPECT_EQ(screen->get_rect(), Rect(18, 18, 764, 1244));
    // Out of the tree it no longer listens; back in, it listens once.
    std::unique_ptr<eng::Node> detached = stage.get_root()->remove_child(screen);
    stage.set_visible_size(Vector2(720, 1280));
    EXPECT_DOUBLE_EQ(screen->get_size().x, 764);
    stage.get_root()->add_child(std::move(detached));
    // Joining the tree again lays the widget out against the current 720 px, making up for the
    // change it missed.
    EXPECT_DOUBLE_EQ(screen->get_size().x, 684);
    Rect clip;
    screen->set_clip_children(true);
    EXPECT_TRUE(Widget::query_clip(*screen, clip));
    // The clip is given in the widget's own coordinates, so it starts at 0 and not at the margin
    // of 18. The stage root asks for no clip, so the query returns false.
    EXPECT_EQ(clip, Rect(0, 0, 684, 1244));
    EXPECT_FALSE(Widget::query_clip(*stage.get_root(), clip));
}

TEST(SafeAreaTest, ScalesTheDisplaySafeAreaOrFallsBackToTheViewport) {
    struct Case {
        Rect safe;
        Vector2 window;
        Rect expected;
    };
    const Vector2 viewport(720, 1280);
    // The first window is half the viewport on both axes, so its area is doubled: 60 becomes 120
    // and 580 becomes 1160. The others fall back to the whole viewport: an empty area, one wider
    // than the window (400 over 360), one taller (700 over 640), and a window of size 0, which
    // would give no usable scale.
    const Case cases[] = {
        {Rect(0, 60, 360, 580), Vector2(360, 640), Rect(0, 120, 720, 1160)},
        {Rect(), Vector2(360, 640), Rect(0, 0, 720, 1280)},
        {Rect(0, 0, 400, 640), Vector2(360, 640), Rect(0, 0, 720, 1280)},
        {Rect(0, 0, 360, 700), Vector2(360, 640), Rect(0, 0, 720, 1280)},
        {Rect(0, 0, 10, 10), Vector2(0, 0), Rect(0, 0, 720, 1280)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::SafeArea::to_viewport(c.safe, c.window, viewport), c.expected);
    }
}

}  // namespace
