#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/ui/box_style.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

namespace eng {

/// A pressable box with a text: per-state styles (normal, hover, pressed, disabled) and font
/// colours, falling back to the theme. `button_down` fires on the press, `button_up` when the
/// press ends in any way (release, or a scroll view taking the drag), `pressed` only for a
/// release over the button while enabled. A disabled button takes the pointer but does nothing.
class Button : public Widget {
public:
    enum class State { NORMAL = 0, HOVER, PRESSED, DISABLED };

    explicit Button(std::string name = "Button", std::string text = "");

    void set_text(std::string text);
    const std::string& get_text() const { return _label->get_text(); }
    /// The text's label, for font size, outline and wrapping.
    Label& label() { return *_label; }
    /// The short hint a pointer hover may show for an icon-only button.
    void set_tooltip_text(std::string text) { _tooltip_text = std::move(text); }
    const std::string& get_tooltip_text() const { return _tooltip_text; }

    void set_disabled(bool disabled);
    bool is_disabled() const { return _disabled; }
    /// True while a press that began on the button is held.
    bool is_pressing() const { return _pressing; }
    State get_draw_state() const;

    void set_style(State state, const BoxStyle& style);
    const BoxStyle& get_style(State state) const;
    void set_font_color(State state, Color color);
    Color get_font_color(State state) const;

    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;

    Vector2 get_content_min_size() const override;
    void handle_pointer_input(const InputEvent& event) override;
    void on_pointer_cancelled(int pointer_index) override;
    void on_mouse_entered() override;
    void on_mouse_exited() override;
    void draw(DrawList& list) override;

protected:
    void on_resized() override;
    void on_theme_changed() override;

private:
    void refresh_label();

    Label* _label;
    std::string _tooltip_text;
    bool _disabled = false;
    bool _pressing = false;
    int _press_pointer = -2;
    std::optional<BoxStyle> _styles[4];
    std::optional<Color> _font_colors[4];
};

}  // namespace eng
