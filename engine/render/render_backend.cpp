/*
 * Cuts a band of rows out of a full `read_pixels` copy.
 */
#include "engine/render/render_backend.h"

#include <algorithm>
#include <cstring>

namespace eng {

bool RenderBackend::read_pixel_rows(int top, int count, std::vector<uint8_t>& rgba, int& width, int& height) {
    std::vector<uint8_t> frame;
    if (!read_pixels(frame, width, height)) {
        rgba.clear();
        return false;
    }
    // At height 100, top 90 and count 64 give 10 rows; top 120 gives none, still returning true.
    top = std::clamp(top, 0, height);
    count = std::clamp(count, 0, height - top);
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * count);
    if (count > 0) {
        std::memcpy(rgba.data(), frame.data() + row * top, row * count);
    }
    return true;
}

}  // namespace eng
