#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class RenderBackend;

/// Writes frames to PNG files (the `--screenshot` switch, render tests). Stateless.
class Screenshot {
public:
    /// Writes RGBA8 pixels (top row first) to `path`, which must be free or a regular file in a
    /// folder that exists (`Files::output_refusal`). False with "Screenshot: cannot write <path>:
    /// <reason>" logged on failure.
    static bool save_png(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
    /// Reads the backend's finished frame and writes it; call after `end_frame`, before the swap.
    static bool capture(RenderBackend& backend, const std::string& path);
};

}  // namespace eng
