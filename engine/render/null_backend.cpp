#include "engine/render/null_backend.h"

namespace eng {

void NullBackend::begin_frame(const FrameTarget& target) {
    _stats = RenderStats();
}

void NullBackend::submit(const DrawList& list) {
    ++_stats.lists;
}

bool NullBackend::read_pixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    rgba.clear();
    width = 0;
    height = 0;
    return false;
}

}  // namespace eng
