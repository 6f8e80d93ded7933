/*
 * Styles a tab button through the shared look, then overrides the disabled state of a selected
 * one; the override comes second because it copies the normal style.
 */
#include "game/screens/shop/shop_screen_style.h"

#include "engine/ui/button.h"

namespace game {

void ShopScreenStyle::style_tab_button(eng::Button& button, bool selected) {
    using State = eng::Button::State;
    ScreenStyle::style_button(button, selected ? AMBER : CREAM, INK, 24);
    if (selected) {
        button.set_style(State::DISABLED, button.get_style(State::NORMAL));
        button.set_font_color(State::DISABLED, INK);
    }
}

}  // namespace game
