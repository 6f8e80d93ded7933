#pragma once

// The size a windowed start opens at. Header-only and free of the engine's other parts, because the
// bare window the benchmarks measure the game's start against opens exactly this window too: a peer
// of another size pays for other buffers, and the comparison would say nothing.

#include <algorithm>
#include <cmath>

namespace eng {

struct PortraitWindowSize {
    int width = 405;
    int height = 720;
};

/// Portrait, as tall as most of a display `usable_height` pixels tall allows, never above the
/// design height; the fallback size when the display's bounds are unknown (0).
inline PortraitWindowSize portrait_window_size(int usable_height) {
    constexpr double DESIGN_WIDTH = 720.0;
    constexpr double DESIGN_HEIGHT = 1280.0;
    PortraitWindowSize size;
    if (usable_height <= 0) {
        return size;
    }
    size.height = std::min(static_cast<int>(DESIGN_HEIGHT), static_cast<int>(usable_height * 0.9));
    size.height = std::max(size.height, 320);
    size.width = static_cast<int>(std::lround(size.height * DESIGN_WIDTH / DESIGN_HEIGHT));
    return size;
}

}  // namespace eng
