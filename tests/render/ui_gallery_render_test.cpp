#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/font.h"
#include "engine/ui/box_style.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/vbox.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/front_door_screen_shot.h"

namespace {

using UiGallery = test::FrontDoorScreenShotTest;

// The controls the screens are made of, drawn together: look at ui_gallery.png after a change.
// An outlined rich label in English and Chinese, a rounded panel, and a clipped scroll list.
TEST_F(UiGallery, RichLabelsPanelAndScrollList) {
    eng::Node* root = stage().get_root();

    auto* panel = root->make_child<eng::Panel>("Card");
    eng::BoxStyle card;
    card.bg_color = eng::Color(0.99f, 0.95f, 0.85f, 1.0f);
    card.border_color = eng::Color(0.85f, 0.55f, 0.15f, 1.0f);
    for (int i = 0; i < 4; ++i) {
        card.border_width[i] = 4.0;
        card.corner_radius[i] = 24.0;
    }
    panel->set_style(card);
    panel->set_rect(eng::Rect(40, 60, 640, 420));

    auto* english = root->make_child<eng::RichText>("English");
    english->set_rect(eng::Rect(70, 90, 580, 160));
    english->set_all_font_sizes(34);
    english->set_outline_size(4);
    english->set_outline_color(eng::Color(0.1f, 0.05f, 0.0f, 1.0f));
    english->set_default_color(eng::Color(1, 1, 1, 1));
    english->set_text(
        "[center][b]Lucky[/b] pegs score [color=#ffcc33]x2[/color] and pay "
        "[color=#5fdc6a]$3[/color][lb]bonus[rb][/center]");

    auto* chinese = root->make_child<eng::RichText>("Chinese");
    chinese->set_rect(eng::Rect(70, 270, 580, 180));
    chinese->set_all_font_sizes(34);
    chinese->set_outline_size(4);
    chinese->set_outline_color(eng::Color(0.1f, 0.05f, 0.0f, 1.0f));
    chinese->set_wrap_mode(eng::WrapMode::ANY_CHAR);
    chinese->set_text(
        "[center]幸运钉得分[color=#ffcc33]x2[/color]，落入桶中获得[color=#5fdc6a]$3[/color]奖励[/center]");

    auto* scroll = root->make_child<eng::ScrollView>("List");
    scroll->set_rect(eng::Rect(60, 540, 600, 480));
    auto* rows = scroll->make_child<eng::VBox>("Rows");
    rows->set_separation(8);
    for (int i = 0; i < 20; ++i) {
        auto* row = rows->make_child<eng::Label>("Row" + std::to_string(i));
        row->set_text("Offer " + std::to_string(i + 1) + "  ·  $" + std::to_string(5 * (i + 1)));
        row->set_font_size(30);
        row->set_font_color(i % 2 == 0 ? eng::Color(0.95f, 0.9f, 0.8f, 1) : eng::Color(0.6f, 0.85f, 1.0f, 1));
        row->set_min_size(eng::Vector2(560, 44));
    }
    run_frames(3);
    scroll->set_scroll_vertical(120);
    run_frames(2);

    capture("ui_gallery");
    // The card's cream fill, the dark screen around it, and list rows clipped to the scroll area:
    // nothing of the list shows below its bottom edge.
    EXPECT_EQ(pixel(60, 470) >> 8, 0xfcf2d9u);
    EXPECT_EQ(pixel(20, 20) >> 8, 0x000000u);
    for (int x = 60; x < 660; x += 7) {
        ASSERT_EQ(pixel(x, 1100) >> 8, 0x000000u) << "list drawn outside its clip at x=" << x;
    }
    EXPECT_GT(scroll->get_scroll().y, 0.0);
    // The white letters of both rich labels, inside their outlines.
    EXPECT_GT(frame().count_near(english->get_global_rect(), eng::Color(1, 1, 1)), 500) << "English text";
    EXPECT_GT(frame().count_near(chinese->get_global_rect(), eng::Color(1, 1, 1)), 500) << "Chinese text";
}

// A Chinese name inside English text (a player's name, an item's) draws from the collection
// behind the Latin face, on the same baseline: white ink where each of its characters stands.
TEST_F(UiGallery, AChineseNameInsideEnglishTextDraws) {
    eng::Node* root = stage().get_root();
    auto* label = root->make_child<eng::Label>("Thanks");
    label->set_position(eng::Vector2(40, 200));
    label->set_font_size(40);
    label->set_font_color(eng::Color(1, 1, 1, 1));
    label->set_text("Thanks, 张伟x!");
    run_frames(2);
    capture("ui_gallery_mixed_faces");
    eng::Font* font = _fonts.get(40);
    ASSERT_NE(font, nullptr);
    const eng::Rect box = label->get_global_rect();
    double x = box.position.x + font->measure("Thanks, ");
    for (const char* character : {"张", "伟", "x"}) {
        const double width = font->measure(character);
        const eng::Rect cell(x, box.position.y, width, box.size.y);
        EXPECT_GT(frame().count_near(cell, eng::Color(1, 1, 1)), 40) << character;
        x += width;
    }
}

}  // namespace
