#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/platform/frame_presenter.h"
#include "engine/render/gl_backend.h"
#include "engine/render/gl_context.h"
#include "engine/render/screen_shake_target.h"
#include "engine/scene/canvas_renderer.h"

namespace eng {

/// The App's renderer in a window (or in the hidden window of a headless screenshot): owns the GL
/// context, the GL backend and the canvas renderer; each `present` records the stage's tree,
/// draws it letterboxed into the window and swaps. Owned by the App through `set_presenter`.
///
/// Wiring in app/main.cpp:
///   auto presenter = std::make_unique<eng::GlFramePresenter>();
///   auto* gl = presenter.get();
///   app.set_presenter(std::move(presenter));
///   app.set_screenshot_hook([gl](const std::string& path) { gl->capture(path); });
///
/// While it runs it is also the shared ScreenShakeTarget (published by a successful `init`
/// when no other target is, withdrawn by `shutdown`), so the game's screen shake moves the
/// composited picture or runs its post shader without seeing GL.
class GlFramePresenter final : public FramePresenter, public ScreenShakeTarget {
public:
    explicit GlFramePresenter(Vector2 design_size = Vector2(720.0, 1280.0));
    ~GlFramePresenter() override;

    void before_window() override;
    /// Makes the context for `window` and starts the backend; false (logged) when GL 3.3 is missing.
    bool init(SDL_Window* window) override;
    void present(Stage& stage) override;
    /// Frees GPU objects, then the context. Safe to call twice.
    void shutdown() override;

    /// Draws the last presented frame again into the back buffer, reads it before anything is
    /// swapped and writes it as a PNG at `path`. False (logged) before the first frame or when
    /// the file cannot be written.
    bool capture(const std::string& path);

    // ScreenShakeTarget: forwarded to the backend, applied at the next composite.
    void set_screen_offset(Vector2 offset) override { _backend.set_screen_offset(offset); }
    void set_post_material(MaterialRef material) override { _backend.set_post_material(std::move(material)); }

    void set_clear_color(Color color) { _clear_color = color; }
    CanvasRenderer& renderer() { return _renderer; }
    GlBackend& backend() { return _backend; }
    /// Where the last frame landed (window size, letterboxed viewport).
    const FrameTarget& last_target() const { return _target; }

private:
    FrameTarget make_target() const;

    Vector2 _design_size;
    Color _clear_color{0.0f, 0.0f, 0.0f, 1.0f};
    GlContext _context;
    GlBackend _backend;
    CanvasRenderer _renderer;
    FrameTarget _target;
    bool _has_frame = false;
};

}  // namespace eng
