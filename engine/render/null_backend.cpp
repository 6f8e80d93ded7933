#include "engine/render/null_backend.h"

#include "engine/render/program_warmup.h"

namespace eng {

void NullBackend::begin_frame(const FrameTarget& target) {
    _stats = RenderStats();
    // Nothing is compiled here: what was asked ahead is dropped, not kept for ever.
    ProgramWarmup::take_requests();
    ProgramWarmup::take_compiler_release();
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
