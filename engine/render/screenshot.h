#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class RenderBackend;

/// Writes frames to PNG files (the `--screenshot` switch, render tests). Stateless.
class Screenshot {
public:
    /// A picture of the largest window compresses to a small part of this; a file past it is
    /// refused like any other the player's writer will not keep.
    static constexpr uint64_t MAX_PNG_BYTES = 64ull << 20;

    /// Writes RGBA8 pixels (top row first) to `path`, which must be free or a regular file in a
    /// folder that exists (`Files::output_refusal`); written through PlainFile::write_with with
    /// MAX_PNG_BYTES. False with "Screenshot: cannot write <path>:
    /// <reason>" logged on failure.
    static bool save_png(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
    /// Reads the backend's finished frame and writes it; call after `end_frame`, before the swap.
    static bool capture(RenderBackend& backend, const std::string& path);
};

}  // namespace eng
