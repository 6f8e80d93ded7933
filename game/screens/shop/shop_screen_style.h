#pragma once

#include "engine/core/math.h"
#include "game/screens/widgets/screen_style.h"

namespace eng {
class Button;
}

namespace game {

/// The colours of the edit screen, the shop panel and the bag view beyond the screens' shared
/// ones: the deep table under the paper cards, sections, money and the sell zone; and the tab
/// bar's look. Stateless; the cards and buttons themselves come from `ScreenStyle`.
class ShopScreenStyle {
public:
    static constexpr eng::Color INK = ScreenStyle::INK;
    static constexpr eng::Color PAPER = ScreenStyle::PAPER;
    static constexpr eng::Color AMBER = ScreenStyle::AMBER;
    static constexpr eng::Color CREAM = ScreenStyle::CREAM;
    static constexpr eng::Color TABLE{0.16f, 0.11f, 0.20f, 0.96f};
    static constexpr eng::Color SECTION{0.23f, 0.17f, 0.27f, 1.0f};
    static constexpr eng::Color MONEY{1.0f, 0.86f, 0.42f, 1.0f};
    static constexpr eng::Color SELL_RED = ScreenStyle::BRICK;

    /// A tab of the edit screen's tab bar: the shown tab amber, the others cream. The shown tab
    /// cannot be pressed again yet keeps its selected look rather than a greyed one.
    static void style_tab_button(eng::Button& button, bool selected);
};

}  // namespace game
