#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/box_style.h"

namespace eng {

class TextMetrics;

/// Default fonts, sizes, colours and styles for widgets. A widget uses the theme set on it or
/// on its nearest ancestor, else the process default (`get_default`). Per-widget overrides
/// (a label's font size, a button's styles) win over the theme. Plain data; the app builds one
/// at start-up with real font metrics and installs it with `set_default`.
class Theme {
public:
    Theme();

    /// The default theme; built with approximate metrics until the app installs one.
    static const Theme& get_default();
    /// Replaces the default theme (null restores the built-in one).
    static void set_default(std::shared_ptr<Theme> theme);

    /// Fonts to lay text out with; not owned, must outlive every widget using this theme.
    /// Null uses approximate metrics.
    TextMetrics* metrics = nullptr;
    TextMetrics& text_metrics() const;

    int default_font_size = 20;
    Color font_color{1.0f, 1.0f, 1.0f, 1.0f};
    int font_outline_size = 0;
    Color font_outline_color{0.0f, 0.0f, 0.0f, 1.0f};

    BoxStyle panel;

    BoxStyle button_normal;
    BoxStyle button_hover;
    BoxStyle button_pressed;
    BoxStyle button_disabled;
    Color button_font_color{1.0f, 1.0f, 1.0f, 1.0f};
    Color button_font_hover_color{1.0f, 1.0f, 1.0f, 1.0f};
    Color button_font_pressed_color{0.9f, 0.9f, 0.9f, 1.0f};
    Color button_font_disabled_color{1.0f, 1.0f, 1.0f, 0.5f};

    double box_separation = 4.0;
    double grid_h_separation = 4.0;
    double grid_v_separation = 4.0;

    double scroll_bar_width = 8.0;
    BoxStyle scroll_bar;
    BoxStyle scroll_grabber;

    BoxStyle progress_background;
    BoxStyle progress_fill;

    BoxStyle slider_track;
    BoxStyle slider_grabber_area;
    /// Drawn centred on the value when set; otherwise a round grabber of `slider_grabber_size`.
    TextureRef slider_grabber;
    double slider_grabber_size = 24.0;

    double tab_height = 48.0;
    BoxStyle tab_selected;
    BoxStyle tab_unselected;
    BoxStyle tab_panel;
    Color tab_font_selected_color{1.0f, 1.0f, 1.0f, 1.0f};
    Color tab_font_unselected_color{0.75f, 0.75f, 0.75f, 1.0f};
};

}  // namespace eng
