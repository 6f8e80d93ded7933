#pragma once

#include "engine/core/math.h"

struct SDL_Window;

namespace eng {

/// An OpenGL 3.3 core (GL ES 3.0 on mobile) context made through SDL, for a game window or for a
/// hidden window of its own (render tests, benchmarks, screenshots with SDL_VIDEODRIVER=offscreen,
/// which is EGL on Mesa and needs no X server). Owned by the frame presenter; everything that
/// holds GL objects (the backend) must shut down before `destroy`.
class GlContext {
public:
    GlContext() = default;
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    /// Sets SDL's context attributes; call before creating the window that will carry GL.
    static void request_attributes();
    /// Makes a context for `window` (not owned; created with SDL_WINDOW_OPENGL). False with
    /// "GlContext: ..." logged when SDL cannot.
    bool create_for_window(SDL_Window* window);
    /// Starts SDL video if needed and makes a hidden `width` x `height` window of its own with a
    /// context. False with a log line when the video driver offers no GL.
    bool create_offscreen(int width, int height);
    void destroy();

    bool is_valid() const { return _context != nullptr; }
    SDL_Window* window() const { return _window; }
    /// Drawable size in pixels.
    Vector2 drawable_size() const;
    void make_current();
    void swap_buffers();
    /// True when SDL presents to its offscreen driver, where nothing waits for a display.
    bool presents_offscreen() const { return _presents_offscreen; }

private:
    bool make_context(SDL_Window* window);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _owns_window = false;
    bool _started_video = false;
    bool _presents_offscreen = false;
};

}  // namespace eng
