#pragma once

#include "engine/core/math.h"
#include "engine/ui/box_style.h"

namespace eng {
class Button;
}

namespace game {

/// The look shared by the edit screen, the shop panel and the bag view: warm paper cards with
/// dark ink on a deep table colour. Stateless; screens copy what they need.
class ShopScreenStyle {
public:
    static constexpr eng::Color INK{0.12f, 0.09f, 0.07f, 1.0f};
    static constexpr eng::Color PAPER{0.98f, 0.94f, 0.85f, 1.0f};
    static constexpr eng::Color TABLE{0.16f, 0.11f, 0.20f, 0.96f};
    static constexpr eng::Color SECTION{0.23f, 0.17f, 0.27f, 1.0f};
    static constexpr eng::Color AMBER{0.96f, 0.68f, 0.14f, 1.0f};
    static constexpr eng::Color CREAM{0.92f, 0.87f, 0.76f, 1.0f};
    static constexpr eng::Color MONEY{1.0f, 0.86f, 0.42f, 1.0f};
    static constexpr eng::Color SELL_RED{0.62f, 0.20f, 0.16f, 1.0f};

    /// A rounded card with an ink border and a soft drop shadow.
    static eng::BoxStyle card(eng::Color fill, double radius = 20.0, double border = 3.0);
    /// Gives `button` the rounded ink-bordered look in `fill`, lighter on hover, darker pressed
    /// and greyed while disabled; `text` for its font in every enabled state.
    static void style_button(eng::Button& button, eng::Color fill, eng::Color text, int font_size = 30);
    /// A tab of the edit screen's tab bar: the shown tab amber, the others cream. The shown tab
    /// cannot be pressed again yet keeps its selected look rather than a greyed one.
    static void style_tab_button(eng::Button& button, bool selected);
};

}  // namespace game
