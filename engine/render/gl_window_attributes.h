#pragma once

// The GL context and framebuffer every window of the game asks SDL for. Header-only and free of the
// engine's other parts, because the bare window the benchmarks measure the game's start against
// asks for the same: a peer with a depth buffer pays for a buffer the game never makes.

#include <SDL2/SDL.h>

namespace eng {

/// The context and framebuffer every window of the game asks SDL for, before the window is made.
inline void request_portrait_gl_attributes() {
#if defined(__ANDROID__) || defined(BRIMWOLD_GLES)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // Everything is drawn in painter's order: a depth or stencil buffer would only be a second
    // window-sized buffer nobody reads (SDL asks for 16 bits of depth unless told otherwise).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace eng
