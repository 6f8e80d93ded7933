#pragma once

namespace eng {

/// How a widget takes part in pointer picking.
enum class PointerFilter {
    STOP,   ///< receives pointer events over its rect and consumes them
    PASS,   ///< receives them, and what it does not accept bubbles on to its parent widget
    IGNORE  ///< never picked; the point goes to whatever lies beneath
};

}  // namespace eng
