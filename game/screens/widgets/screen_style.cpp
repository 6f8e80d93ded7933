/*
 * Builds the shared box styles and dresses buttons with them. make_button creates and places a
 * button, then hands it to style_button, which calls card once per button state with a shifted
 * fill. Nothing is stored here, so a later change of colour needs another style_button call.
 */
#include "game/screens/widgets/screen_style.h"

#include "engine/ui/button.h"

namespace game {

eng::BoxStyle ScreenStyle::card(eng::Color fill, double radius, double border) {
    eng::BoxStyle style = eng::BoxStyle::filled(fill, radius);
    style.border_color = INK;
    style.set_border_width_all(border);
    style.shadow_color = eng::Color(0.0f, 0.0f, 0.0f, 0.35f);
    style.shadow_size = 4.0;
    style.shadow_offset = eng::Vector2(0.0, 5.0);
    return style;
}

eng::BoxStyle ScreenStyle::sheet(eng::Color fill) {
    eng::BoxStyle style = eng::BoxStyle::filled(fill, 28.0);
    style.border_color = INK;
    style.set_border_width_all(4.0);
    style.shadow_color = eng::Color(0.0f, 0.0f, 0.0f, 0.45f);
    style.shadow_size = 18.0;
    style.shadow_offset = eng::Vector2(0.0, 10.0);
    return style;
}

void ScreenStyle::style_button(eng::Button& button, eng::Color fill, eng::Color text, int font_size,
                               double radius, double border) {
    using State = eng::Button::State;
    // The blend targets carry the fill's own alpha, so hover, pressed and disabled shift the
    // colour but not the opacity of a translucent fill.
    const eng::Color white(1.0f, 1.0f, 1.0f, fill.a);
    const eng::Color black(0.0f, 0.0f, 0.0f, fill.a);
    button.set_style(State::NORMAL, card(fill, radius, border));
    button.set_style(State::HOVER, card(fill.lerp(white, 0.12f), radius, border));
    button.set_style(State::PRESSED, card(fill.lerp(black, 0.1f), radius, border));
    // Goes 60% of the way to mid-grey: a channel of 1.0 becomes 0.7 and one of 0.0 becomes 0.3.
    button.set_style(State::DISABLED,
                     card(fill.lerp(eng::Color(0.5f, 0.5f, 0.5f, fill.a), 0.6f), radius, border));
    for (State state : {State::NORMAL, State::HOVER, State::PRESSED}) {
        button.set_font_color(state, text);
    }
    // The disabled alpha is a fixed 0.5, whatever alpha the text colour came with.
    button.set_font_color(State::DISABLED, eng::Color(text.r, text.g, text.b, 0.5f));
    button.label().set_font_size(font_size);
    button.label().set_bold(true);
}

eng::Button* ScreenStyle::make_button(eng::Widget& parent, const std::string& name, const eng::Rect& rect,
                                      eng::Color fill, eng::Color text, int font_size) {
    auto* button = parent.make_child<eng::Button>(name);
    button->set_rect(rect);
    // Radius and border stay at the defaults; a button needing others has to go through
    // style_button itself.
    style_button(*button, fill, text, font_size);
    return button;
}

}  // namespace game
