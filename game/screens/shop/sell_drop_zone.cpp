/*
 * Shows a two-line drop target and answers whether a point lies on it. It handles no input itself:
 * its owner shows it during a drag, passes in the texts, sets the hover tint and asks
 * contains_global_point where the item was released.
 */
#include "game/screens/shop/sell_drop_zone.h"

#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/vbox.h"
#include "game/screens/shop/shop_screen_style.h"

namespace game {

SellDropZone::SellDropZone() : eng::Widget("SellDropZone") {
    set_min_size({0.0, 96.0});
    _panel = make_child<eng::Panel>("Panel");
    _panel->place_at_preset(eng::AnchorPreset::FILL_PARENT);
    eng::BoxStyle style = ScreenStyle::card(ShopScreenStyle::SELL_RED, 22.0, 4.0);
    style.set_content_margins(12.0, 8.0, 12.0, 8.0);
    _panel->set_style(style);
    // Nothing here takes the pointer: the drag in progress keeps it, and the screen tests the
    // drop position against this rectangle itself.
    _panel->set_pointer_filter(eng::PointerFilter::IGNORE);
    set_pointer_filter(eng::PointerFilter::IGNORE);

    auto* column = _panel->make_child<eng::VBox>("Column");
    column->set_alignment(eng::BoxContainer::Alignment::CENTER);
    column->set_separation(2.0);
    column->set_pointer_filter(eng::PointerFilter::IGNORE);
    _title = column->make_child<eng::Label>("SellLabel");
    _title->set_font_size(38);
    _title->set_bold(true);
    _title->set_font_color(ShopScreenStyle::PAPER);
    _title->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    _title->set_pointer_filter(eng::PointerFilter::IGNORE);
    _hint = column->make_child<eng::Label>("HintLabel");
    _hint->set_font_size(20);
    _hint->set_font_color(ShopScreenStyle::CREAM);
    _hint->set_horizontal_alignment(eng::HorizontalAlignment::CENTER);
    _hint->set_pointer_filter(eng::PointerFilter::IGNORE);
    // Starts hidden, so the hit test fails until the owner shows the zone.
    hide();
}

// Takes finished, already translated strings; nothing here listens for locale changes, so the
// owner must call it again after one.
void SellDropZone::set_texts(const std::string& title, const std::string& hint) {
    _title->set_text(title);
    _hint->set_text(hint);
}

void SellDropZone::set_hovered_tint(bool hovered) {
    _hover = hovered;
    set_tint(hovered ? HOVER_TINT : PLAIN_TINT);
}

// Visibility is tested first because a hidden widget can still have a rectangle, and a drop there
// must not count as a hit. The point must be in the same global space as that rectangle.
bool SellDropZone::contains_global_point(eng::Vector2 point) const {
    return is_visible_on_stage() && get_global_rect().has_point(point);
}

}  // namespace game
