/*
 * Tracks one pointer's press and turns it into signals, a box style and a label colour. Pointer
 * events and set_disabled change the flags, get_draw_state derives the state from them, and draw
 * looks up the matching style. The text is a child label that on_resized places. Measuring and
 * placing use the normal style in every state, so hovering or pressing does not shift the text.
 */
#include "engine/ui/button.h"

#include "engine/core/input_event.h"
#include "engine/ui/theme.h"

namespace eng {

Button::Button(std::string name, std::string text) : Widget(std::move(name)) {
    _label = make_child<Label>("Text", std::move(text));
    _label->set_horizontal_alignment(HorizontalAlignment::CENTER);
    _label->set_vertical_alignment(VerticalAlignment::CENTER);
    _label->set_anchor_preset(AnchorPreset::FILL_PARENT);
    // A change in the label's needs alters the button's own minimum, and the label must be placed
    // again even if the button keeps its size.
    _label->minimum_size_changed.connect([this] {
        notify_min_size_changed();
        on_resized();
    });
    refresh_label();
}

void Button::set_text(std::string text) {
    _label->set_text(std::move(text));
}

void Button::set_disabled(bool disabled) {
    if (disabled == _disabled) {
        return;
    }
    _disabled = disabled;
    // Disabling ends a held press with button_up and without pressed. The flags change first, so
    // listeners already see the button as disabled and released.
    if (disabled && _pressing) {
        _pressing = false;
        button_up.emit();
    }
    refresh_label();
    request_redraw();
}

Button::State Button::get_draw_state() const {
    if (_disabled) {
        return State::DISABLED;
    }
    // Looks at the held press alone, so the button stays drawn as pressed when the pointer slides
    // off it.
    if (_pressing) {
        return State::PRESSED;
    }
    return is_hovered() ? State::HOVER : State::NORMAL;
}

void Button::set_style(State state, const BoxStyle& style) {
    _styles[static_cast<int>(state)] = style;
    notify_min_size_changed();
    on_resized();
    request_redraw();
}

// The reference points at this button's own style or at the theme's, so do not hold on to it
// across a set_style or theme change.
const BoxStyle& Button::get_style(State state) const {
    const auto& own = _styles[static_cast<int>(state)];
    if (own) {
        return *own;
    }
    const Theme& theme = get_theme();
    switch (state) {
        case State::HOVER:
            return theme.button_hover;
        case State::PRESSED:
            return theme.button_pressed;
        case State::DISABLED:
            return theme.button_disabled;
        case State::NORMAL:
            break;
    }
    return theme.button_normal;
}

void Button::set_font_color(State state, Color color) {
    _font_colors[static_cast<int>(state)] = color;
    refresh_label();
}

Color Button::get_font_color(State state) const {
    const auto& own = _font_colors[static_cast<int>(state)];
    if (own) {
        return *own;
    }
    const Theme& theme = get_theme();
    switch (state) {
        case State::HOVER:
            return theme.button_font_hover_color;
        case State::PRESSED:
            return theme.button_font_pressed_color;
        case State::DISABLED:
            return theme.button_font_disabled_color;
        case State::NORMAL:
            break;
    }
    return theme.button_font_color;
}

// The label keeps its own colour, so it must be set again whenever the state or the theme changes.
// The box style is looked up in draw and needs only a redraw.
void Button::refresh_label() {
    _label->set_font_color(get_font_color(get_draw_state()));
}

Vector2 Button::get_content_min_size() const {
    return _label->get_required_min_size() + get_style(State::NORMAL).get_content_min_size();
}

void Button::on_resized() {
    // The text sits inside the normal style's content margins.
    const BoxStyle& style = get_style(State::NORMAL);
    const Rect inner = style.content_rect(Rect(Vector2(), get_size()));
    // Replaces the constructor's FILL_PARENT anchors, as the rect is worked out here from the
    // margins.
    _label->set_anchor_preset(AnchorPreset::TOP_LEFT);
    _label->set_rect(inner);
}

void Button::on_theme_changed() {
    refresh_label();
    Widget::on_theme_changed();
    // Styles that fall back to the theme may bring new margins, so the label is placed again.
    on_resized();
}

void Button::handle_pointer_input(const InputEvent& event) {
    Widget::handle_pointer_input(event);
    if (event.is_pointer_press()) {
        // Marked before the check, so a disabled button, or a second pointer during a press, still
        // uses up the event.
        mark_input_handled();
        if (_disabled || _pressing) {
            return;
        }
        _pressing = true;
        _press_pointer = event.index;
        refresh_label();
        request_redraw();
        button_down.emit();
        return;
    }
    // Only the pointer that began the press can end it; releases of others are left unhandled.
    if (event.is_pointer_release() && _pressing && event.index == _press_pointer) {
        mark_input_handled();
        _pressing = false;
        _press_pointer = -2;
        refresh_label();
        request_redraw();
        // Tested before button_up, whose listeners might move the button. The disabled flag is
        // read afterwards, so a listener that disables the button also prevents pressed.
        const bool inside = has_point(event.position);
        button_up.emit();
        if (inside && !_disabled) {
            pressed.emit();
        }
        return;
    }
    // Motions are left unaccepted, so a scroll view around the button can take the drag over.
}

void Button::on_pointer_cancelled(int pointer_index) {
    if (_pressing && pointer_index == _press_pointer) {
        _pressing = false;
        _press_pointer = -2;
        refresh_label();
        request_redraw();
        button_up.emit();
    }
}

void Button::on_mouse_entered() {
    Widget::on_mouse_entered();
    refresh_label();
    request_redraw();
}

void Button::on_mouse_exited() {
    Widget::on_mouse_exited();
    refresh_label();
    request_redraw();
}

void Button::draw(DrawList& list) {
    get_style(get_draw_state()).draw(list, Rect(Vector2(), get_size()));
}

}  // namespace eng
