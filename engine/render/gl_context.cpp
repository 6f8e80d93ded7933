/*
 * Makes, presents and tears down one SDL GL context, either on a caller's window or on a hidden
 * window made here. Both create calls run `destroy` first and then meet in `make_context`, which
 * records the window and context only once SDL has delivered a context. Two flags remember what
 * has to be undone later: whether the window belongs to this object, and whether this object
 * started SDL video. `destroy` reads both, so creating again or failing halfway leaves no old
 * state behind.
 */
#include "engine/render/gl_context.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/log.h"
#include "engine/render/gl_window_attributes.h"

namespace eng {

GlContext::~GlContext() {
    destroy();
}

void GlContext::request_attributes() {
    request_portrait_gl_attributes();
}

bool GlContext::create_for_window(SDL_Window* window) {
    destroy();
    return make_context(window);
}

bool GlContext::make_context(SDL_Window* window) {
    if (window == nullptr) {
        Log::error("GlContext", "no window");
        return false;
    }
    // SDL reads the version and profile attributes when the context is created, so they are set
    // again here in case other code changed them after the window was made.
    request_attributes();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        Log::error("GlContext", std::string("cannot create a GL 3.3 context: ") + SDL_GetError());
        return false;
    }
    _window = window;
    _context = context;
    // The window counts as the caller's at this point; `create_offscreen` claims its own window
    // after this returns true.
    _owns_window = false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The null test comes first because building a std::string from a null pointer is undefined.
    _presents_offscreen = driver != nullptr && std::string(driver) == "offscreen";
    SDL_GL_MakeCurrent(_window, _context);
    return true;
}

bool GlContext::create_offscreen(int width, int height) {
    destroy();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::error("GlContext", std::string("cannot start video: ") + SDL_GetError());
            return false;
        }
        // Set only when video was not running before, so that `destroy` never stops a subsystem
        // the host program started itself.
        _started_video = true;
    }
    request_attributes();
    SDL_Window* window = SDL_CreateWindow("brimwold", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        Log::error("GlContext", std::string("cannot create an offscreen window: ") + SDL_GetError());
        destroy();
        return false;
    }
    if (!make_context(window)) {
        // A failed `make_context` has not stored the window, so `destroy` cannot know of it. It
        // has to go here, before `destroy` may stop the video subsystem.
        SDL_DestroyWindow(window);
        destroy();
        return false;
    }
    _owns_window = true;
    return true;
}

// Can be called repeatedly or on an empty object, since each step tests its own state and then
// resets it. The order runs from the dependent to what it depends on: context, window, video
// subsystem.
void GlContext::destroy() {
    if (_context != nullptr) {
        // The context is released from the thread before it is deleted, while its window still
        // exists.
        SDL_GL_MakeCurrent(_window, nullptr);
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    if (_owns_window && _window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    _window = nullptr;
    _owns_window = false;
    _presents_offscreen = false;
    if (_started_video) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _started_video = false;
    }
}

Vector2 GlContext::drawable_size() const {
    if (_window == nullptr) {
        return {};
    }
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {static_cast<double>(w), static_cast<double>(h)};
}

void GlContext::make_current() {
    if (_context != nullptr) {
        SDL_GL_MakeCurrent(_window, _context);
    }
}

void GlContext::swap_buffers() {
    if (_window != nullptr) {
        SDL_GL_SwapWindow(_window);
    }
}

}  // namespace eng
