/*
 * Builds widget trees in memory and checks the measuring and drawing that come out of them. The
 * first test fills a stage with controls, runs one frame, then has a renderer walk the tree into a
 * draw list and searches the commands for the scroll view's clip. The frame comes first because
 * the size and scroll bar checks read the state it leaves behind. The second test needs neither
 * stage nor renderer: it swaps the theme on a root container and compares the sizes before and
 * after.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/draw_list.h"
#include "engine/render/font_library.h"
#include "engine/render/texture.h"
#include "engine/scene/canvas_renderer.h"
#include "engine/scene/stage.h"
#include "engine/ui/button.h"
#include "engine/ui/font_library_metrics.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "engine/ui/nine_patch.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/tab_view.h"
#include "engine/ui/theme.h"
#include "engine/ui/vbox.h"
#include "tests/support/missing_facility.h"

namespace {

using eng::Rect;
using eng::Vector2;

// Every control records through the real renderer walk with real fonts: no GPU needed.
TEST(WidgetDrawingTest, ControlsRecordIntoTheDrawListAndScrollViewsClip) {
    eng::FontLibrary fonts;
    if (!fonts.init()) {
        SKIP_WITHOUT_FACILITY("no font files on this machine");
    }
    // The theme keeps a raw pointer to these metrics, and they in turn are built on the font
    // library, so both are declared before the stage. Locals are destroyed in reverse order, which
    // keeps them alive as long as the widgets that measure with them.
    eng::FontLibraryMetrics metrics(fonts);
    auto theme = std::make_shared<eng::Theme>();
    theme->metrics = &metrics;

    eng::Stage stage;
    auto* screen = stage.get_root()->make_child<eng::Panel>("Screen");
    screen->set_theme(theme);
    screen->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    auto* column = screen->make_child<eng::VBox>();
    auto* title = column->make_child<eng::Label>("Title", "Shop 商店");
    title->set_outline_size(3);
    auto* rich = column->make_child<eng::RichText>();
    rich->set_fit_content(true);
    rich->set_text(
        "[center][outline_size=3][rainbow freq=0.45 sat=0.95 val=0.76][b]神话 Myth[/b][/rainbow][/center]");
    auto* list = column->make_child<eng::ScrollView>("List");
    // Ten rows of 60 px need at least 600 px of height in a view that asks for 200, so the
    // vertical bar has to show and the clip has something to cut.
    list->set_min_size(Vector2(0, 200));
    auto* rows = list->make_child<eng::VBox>();
    for (int i = 0; i < 10; ++i) {
        rows->make_child<eng::Button>("Row", "Row " + std::to_string(i))->set_min_size(Vector2(0, 60));
    }
    auto texture = std::make_shared<eng::Texture>(32, 32);
    column->make_child<eng::ImageView>("Icon", texture)->set_min_size(Vector2(64, 64));
    auto* patch = column->make_child<eng::NinePatch>("Frame", texture);
    patch->set_patch_margin(eng::Side::LEFT, 8);
    patch->set_min_size(Vector2(0, 40));
    column->make_child<eng::ProgressBar>()->set_value(40);
    column->make_child<eng::Slider>()->set_value(30);
    auto* tabs = column->make_child<eng::TabView>();
    tabs->make_child<eng::Widget>("Balls");
    tabs->make_child<eng::Widget>("Pegs");
    stage.process_frame(1.0 / 60.0);

    EXPECT_GT(rich->get_size().y, 0.0);
    EXPECT_TRUE(list->is_bar_visible(true));

    eng::CanvasRenderer renderer;
    // Clip rectangles reach the renderer through this callback; the loop below depends on it to
    // find a clipped command.
    renderer.set_clip_query(&eng::Widget::query_clip);
    eng::DrawList out;
    renderer.record(*stage.get_root(), out);
    EXPECT_GT(renderer.recorded_nodes(), 20);
    bool clipped_to_list = false;
    const Rect list_rect = list->get_global_rect();
    for (const eng::DrawCommand& command : out.commands()) {
        if (command.clip_enabled && command.clip == list_rect) {
            clipped_to_list = true;
        }
    }
    EXPECT_TRUE(clipped_to_list) << "the rows draw clipped to the list";
}

TEST(WidgetDrawingTest, ChangingAnAncestorThemeRemeasuresText) {
    auto small = std::make_shared<eng::Theme>();
    small->default_font_size = 10;
    auto large = std::make_shared<eng::Theme>();
    large->default_font_size = 40;
    eng::VBox root;
    root.set_theme(small);
    auto* label = root.make_child<eng::Label>("Label", "abc");
    const double before = label->get_required_min_size().y;
    root.set_theme(large);
    // The font grows from 10 to 40, four times, so a factor of 3 leaves slack for rounding in the
    // measured line height.
    EXPECT_GT(label->get_required_min_size().y, before * 3);
    EXPECT_GT(root.get_size().y, before * 3) << "the container grew with it";
}

}  // namespace
