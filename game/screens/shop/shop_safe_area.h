#pragma once

#include <functional>

#include "engine/core/math.h"

namespace eng {
class Stage;
}

namespace game {

class HomeScreenNavigator;

/// Where the loadout screens (edit screen, shop, bag) may draw: the display's safe area in
/// viewport units, and the rules that fit their panels into it. Stateless apart from a source
/// that tests replace to simulate a notched display. Main thread only.
class ShopSafeArea {
public:
    static constexpr double DESIGN_WIDTH = 720.0;
    static constexpr double DESIGN_HEIGHT = 1280.0;

    using Source = std::function<eng::Rect(const eng::Stage&)>;

    /// The safe area of the stage's viewport: from the scene controller's display when there is
    /// one, else the whole visible viewport. Null stage: the 720 x 1280 design viewport.
    static eng::Rect current(const eng::Stage* stage);
    /// Replaces where `current` reads from (an empty function restores the display's).
    static void set_source(Source source);
    /// The scene flow whose display `current` reads when no source is set; the scene controller
    /// names itself while it lives (and only it clears itself). Not owned; null for none.
    static void set_scene_flow(const HomeScreenNavigator* flow);
    static void clear_scene_flow(const HomeScreenNavigator* flow);

    /// The design-aspect panel of the edit screen: inset `margin` from the safe area, as large as
    /// fits at 720:1280, centred in the spare room. `viewport` is the whole viewport.
    static eng::Rect fit_design_panel(const eng::Rect& safe, eng::Vector2 viewport, double margin);
};

}  // namespace game
