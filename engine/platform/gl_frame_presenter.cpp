#include "engine/platform/gl_frame_presenter.h"

#include "engine/core/log.h"
#include "engine/platform/letterbox.h"
#include "engine/render/screenshot.h"
#include "engine/scene/stage.h"

namespace eng {

GlFramePresenter::GlFramePresenter(Vector2 design_size) : _design_size(design_size) {}

GlFramePresenter::~GlFramePresenter() {
    shutdown();
}

void GlFramePresenter::before_window() {
    GlContext::request_attributes();
}

bool GlFramePresenter::init(SDL_Window* window) {
    if (!_context.create_for_window(window)) {
        return false;
    }
    if (!_backend.init()) {
        _context.destroy();
        return false;
    }
    Log::info("GlFramePresenter", _backend.description());
    if (ScreenShakeTarget::shared() == nullptr) {
        ScreenShakeTarget::set_shared(this);
    }
    return true;
}

FrameTarget GlFramePresenter::make_target() const {
    FrameTarget target;
    target.design_size = _design_size;
    target.framebuffer_size = _context.drawable_size();
    target.viewport = Letterbox(target.framebuffer_size, _design_size).viewport_rect();
    target.clear_color = _clear_color;
    return target;
}

void GlFramePresenter::present(Stage& stage) {
    if (!_backend.is_ready() || stage.get_root() == nullptr) {
        return;
    }
    _context.make_current();
    _target = make_target();
    _renderer.render(*stage.get_root(), _backend, _target);
    _has_frame = true;
    _context.swap_buffers();
    if (_context.presents_offscreen()) {
        // Offscreen, no display paces the swaps, and a threaded software driver queues frame
        // after frame in memory; waiting for each keeps it to one.
        _backend.finish();
    }
}

bool GlFramePresenter::capture(const std::string& path) {
    if (!_backend.is_ready() || !_has_frame) {
        Log::warning("GlFramePresenter", "cannot capture " + path + ": no frame has been drawn");
        return false;
    }
    _context.make_current();
    // After the swap the back buffer is undefined, so the recorded frame is drawn once more and
    // read before anything else is presented. Nothing ran between the frame and this call.
    _backend.begin_frame(_target);
    _backend.submit(_renderer.list());
    _backend.end_frame();
    return Screenshot::capture(_backend, path);
}

void GlFramePresenter::shutdown() {
    if (ScreenShakeTarget::shared() == this) {
        ScreenShakeTarget::set_shared(nullptr);
    }
    if (_context.is_valid()) {
        _context.make_current();
        _backend.shutdown();
    }
    _context.destroy();
    _has_frame = false;
}

}  // namespace eng
