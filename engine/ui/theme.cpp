/*
 * Builds the built-in look of the widgets and holds the process-wide default theme. The default
 * sits in one slot that `get_default` reads and `set_default` replaces, so a reference from
 * `get_default` lasts only while that theme is kept alive. A theme without metrics of its own
 * shares one approximate object.
 */
#include "engine/ui/theme.h"

#include "engine/ui/approximate_text_metrics.h"

namespace eng {

namespace {

ApproximateTextMetrics g_approximate_metrics;

std::shared_ptr<Theme>& default_slot() {
    // Built on first use, so it is ready even for code that runs during static initialisation.
    static std::shared_ptr<Theme> theme = std::make_shared<Theme>();
    return theme;
}

}  // namespace

Theme::Theme() {
    panel = BoxStyle::filled(Color(0.12f, 0.12f, 0.16f, 0.9f), 6.0);
    panel.set_content_margin_all(8.0);

    button_normal = BoxStyle::filled(Color(0.22f, 0.24f, 0.32f, 1.0f), 8.0);
    button_normal.set_content_margins(16.0, 8.0, 16.0, 8.0);
    // Copied so that the button states keep the same margins; only the colour differs.
    button_hover = button_normal;
    button_hover.bg_color = Color(0.28f, 0.31f, 0.41f, 1.0f);
    button_pressed = button_normal;
    button_pressed.bg_color = Color(0.16f, 0.18f, 0.24f, 1.0f);
    button_disabled = button_normal;
    button_disabled.bg_color = Color(0.22f, 0.24f, 0.32f, 0.5f);

    scroll_bar = BoxStyle::filled(Color(1.0f, 1.0f, 1.0f, 0.08f), 4.0);
    scroll_grabber = BoxStyle::filled(Color(1.0f, 1.0f, 1.0f, 0.35f), 4.0);

    progress_background = BoxStyle::filled(Color(0.1f, 0.1f, 0.1f, 0.8f), 4.0);
    progress_fill = BoxStyle::filled(Color(0.35f, 0.75f, 0.4f, 1.0f), 4.0);

    slider_track = BoxStyle::filled(Color(0.1f, 0.1f, 0.1f, 0.8f), 3.0);
    // `Slider` takes its track thickness from this style's minimum height, so the vertical margins
    // matter here.
    slider_track.set_content_margins(0.0, 3.0, 0.0, 3.0);
    slider_grabber_area = BoxStyle::filled(Color(0.45f, 0.65f, 1.0f, 1.0f), 3.0);

    tab_selected = BoxStyle::filled(Color(0.22f, 0.24f, 0.32f, 1.0f), 6.0);
    tab_selected.set_content_margins(12.0, 6.0, 12.0, 6.0);
    tab_unselected = tab_selected;
    tab_unselected.bg_color = Color(0.14f, 0.15f, 0.2f, 1.0f);
    tab_panel = BoxStyle::filled(Color(0.22f, 0.24f, 0.32f, 1.0f), 0.0);
}

const Theme& Theme::get_default() {
    return *default_slot();
}

void Theme::set_default(std::shared_ptr<Theme> theme) {
    default_slot() = theme != nullptr ? std::move(theme) : std::make_shared<Theme>();
}

TextMetrics& Theme::text_metrics() const {
    return metrics != nullptr ? *metrics : g_approximate_metrics;
}

}  // namespace eng
