#pragma once

#include "engine/core/math.h"

namespace eng {
class Widget;
}

namespace game {

/// The drop-slot lookup of a slot row of the loadout panels (equipped balls, relic slots): the
/// child of the row's grid under a screen point, else one past the last child when the point is
/// elsewhere in the row's section, else none. Stateless.
class LoadoutSlotLookup {
public:
    /// Index of the first child of `grid` (tokens and empty frames alike) whose screen rectangle
    /// holds `screen_position`; the child count when only `section` holds it; -1 otherwise or
    /// when either widget is missing.
    static int slot_at(const eng::Widget* grid, const eng::Widget* section, eng::Vector2 screen_position);
    /// Centre of a widget's screen rectangle.
    static eng::Vector2 global_center(const eng::Widget& widget);
};

}  // namespace game
