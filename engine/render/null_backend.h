#pragma once

#include "engine/render/render_backend.h"

namespace eng {

/// The backend of headless runs and unit tests: draws nothing, reads no pixels, costs nothing.
/// It only counts the lists it was handed, so a test can see that a frame was submitted.
class NullBackend final : public RenderBackend {
public:
    bool draws() const override { return false; }
    void begin_frame(const FrameTarget& target) override;
    void submit(const DrawList& list) override;
    void end_frame() override {}
    bool read_pixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void set_screen_offset(Vector2 offset) override {}
    const RenderStats& stats() const override { return _stats; }
    void shutdown() override {}

private:
    RenderStats _stats;
};

}  // namespace eng
