#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/render_stats.h"

namespace eng {

class DrawList;

/// Where a frame lands: the design area (what draw lists are recorded in) mapped onto a viewport
/// of the framebuffer, in framebuffer pixels (letterboxing leaves bars around it).
struct FrameTarget {
    Vector2 design_size{720.0, 1280.0};
    Vector2 framebuffer_size{720.0, 1280.0};
    Rect viewport{0.0, 0.0, 720.0, 1280.0};
    Color clear_color{0.0f, 0.0f, 0.0f, 1.0f};
};

/// The drawing backend: receives finished draw lists once per frame. The GL backend draws them;
/// the null backend (headless logic runs, unit tests) ignores them. One per window, owned by the
/// frame presenter. Frame order: `begin_frame`, any number of `submit`, `end_frame`, then
/// optionally `read_pixels` (before the presenter swaps buffers).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// False for a backend that draws nothing, so the renderer can skip recording altogether.
    virtual bool draws() const = 0;
    virtual void begin_frame(const FrameTarget& target) = 0;
    /// Draws `list` over what this frame already holds. The list may be cleared afterwards.
    virtual void submit(const DrawList& list) = 0;
    virtual void end_frame() = 0;
    /// The finished frame as RGBA8, top row first, framebuffer-sized; false when nothing can be read.
    virtual bool read_pixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    /// Rows [`top`, `top` + `count`) of the finished frame (clipped to it) as RGBA8, top row first,
    /// with the whole frame's size: a picture of the frame can be written a band at a time rather
    /// than from a second frame-sized copy. This default reads the whole frame and keeps the band.
    virtual bool read_pixel_rows(int top, int count, std::vector<uint8_t>& rgba, int& width, int& height);
    /// Moves the whole finished picture by `offset` design pixels (screen shake). Applied when the
    /// frame is composited, so nodes keep their places and input is unaffected.
    virtual void set_screen_offset(Vector2 offset) = 0;
    /// A full-screen effect: the finished picture is drawn through this material's fragment stage
    /// (it reads `v_uv` and `u_texture`, the frame). Null turns it off. Ignored by backends that
    /// draw nothing.
    virtual void set_post_material(MaterialRef material) {}
    virtual const RenderStats& stats() const = 0;
    /// Frees every GPU object; call while the context is still current. Safe to call twice.
    virtual void shutdown() = 0;
};

}  // namespace eng
