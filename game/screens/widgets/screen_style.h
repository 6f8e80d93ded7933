#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/box_style.h"

namespace eng {
class Button;
class Widget;
}  // namespace eng

namespace game {

/// The one look of the front-end screens and the run's pop-ups: warm paper sheets with dark
/// ink borders, and buttons that read as pressable when enabled and greyed when not. Every
/// screen builds its buttons here, so a Confirm on an overlay looks like a Done in the shop.
/// Stateless.
class ScreenStyle {
public:
    static constexpr eng::Color INK{0.12f, 0.09f, 0.07f, 1.0f};
    static constexpr eng::Color MUTED_INK{0.36f, 0.30f, 0.24f, 1.0f};
    static constexpr eng::Color PAPER{0.98f, 0.94f, 0.85f, 1.0f};
    static constexpr eng::Color AMBER{0.96f, 0.68f, 0.14f, 1.0f};
    static constexpr eng::Color CREAM{0.92f, 0.87f, 0.76f, 1.0f};
    /// Slider tracks, progress tracks and the idle collection tabs.
    static constexpr eng::Color TAN{0.84f, 0.78f, 0.66f, 1.0f};
    static constexpr eng::Color GREEN{0.20f, 0.45f, 0.30f, 1.0f};
    static constexpr eng::Color BRICK{0.62f, 0.20f, 0.16f, 1.0f};
    static constexpr eng::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    /// The dimmed screen behind a pop-up sheet.
    static constexpr eng::Color BACKDROP{0.02f, 0.03f, 0.025f, 0.72f};

    static constexpr double BUTTON_RADIUS = 18.0;
    static constexpr double BUTTON_BORDER = 3.0;
    static constexpr int BUTTON_FONT_SIZE = 30;

    /// A rounded card with an ink border and a soft drop shadow.
    static eng::BoxStyle card(eng::Color fill, double radius = 20.0, double border = 3.0);
    /// The sheet a pop-up panel stands on: rounded, thick-bordered, casting a deep shadow.
    static eng::BoxStyle sheet(eng::Color fill = PAPER);
    /// Gives `button` the rounded ink-bordered card look in `fill`, lighter on hover, darker
    /// pressed and greyed while disabled; `text` for its bold font in every enabled state.
    static void style_button(eng::Button& button, eng::Color fill, eng::Color text,
                             int font_size = BUTTON_FONT_SIZE, double radius = BUTTON_RADIUS,
                             double border = BUTTON_BORDER);
    /// A styled button made under `parent` at `rect`.
    static eng::Button* make_button(eng::Widget& parent, const std::string& name, const eng::Rect& rect,
                                    eng::Color fill, eng::Color text, int font_size = BUTTON_FONT_SIZE);
};

}  // namespace game
