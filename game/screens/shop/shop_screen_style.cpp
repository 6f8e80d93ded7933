#include "game/screens/shop/shop_screen_style.h"

#include "engine/ui/button.h"

namespace game {

eng::BoxStyle ShopScreenStyle::card(eng::Color fill, double radius, double border) {
    eng::BoxStyle style = eng::BoxStyle::filled(fill, radius);
    style.border_color = INK;
    style.set_border_width_all(border);
    style.shadow_color = eng::Color(0.0f, 0.0f, 0.0f, 0.35f);
    style.shadow_size = 4.0;
    style.shadow_offset = eng::Vector2(0.0, 5.0);
    return style;
}

void ShopScreenStyle::style_button(eng::Button& button, eng::Color fill, eng::Color text, int font_size) {
    using State = eng::Button::State;
    const eng::Color white(1.0f, 1.0f, 1.0f, fill.a);
    const eng::Color black(0.0f, 0.0f, 0.0f, fill.a);
    button.set_style(State::NORMAL, card(fill, 18.0));
    button.set_style(State::HOVER, card(fill.lerp(white, 0.12f), 18.0));
    button.set_style(State::PRESSED, card(fill.lerp(black, 0.1f), 18.0));
    button.set_style(State::DISABLED, card(fill.lerp(eng::Color(0.5f, 0.5f, 0.5f, fill.a), 0.6f), 18.0));
    for (State state : {State::NORMAL, State::HOVER, State::PRESSED}) {
        button.set_font_color(state, text);
    }
    button.set_font_color(State::DISABLED, eng::Color(text.r, text.g, text.b, 0.5f));
    button.label().set_font_size(font_size);
    button.label().set_bold(true);
}

void ShopScreenStyle::style_tab_button(eng::Button& button, bool selected) {
    using State = eng::Button::State;
    style_button(button, selected ? AMBER : CREAM, INK, 24);
    if (selected) {
        button.set_style(State::DISABLED, button.get_style(State::NORMAL));
        button.set_font_color(State::DISABLED, INK);
    }
}

}  // namespace game
