// The floor a window's first frame stands on: SDL with video, a window of the game's size and
// flags, a GL context and framebuffer as the game asks for them (the same headers say both), one
// cleared frame presented and waited for, the line "first-frame" written, then exit. The window
// benchmarks start it beside the game in the same run, so the game's first frame is measured as a
// multiple of what any program pays on this machine and display.

#include <SDL.h>

#include <cstdio>

#include "engine/platform/portrait_window.h"
#include "engine/render/gl_window_attributes.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 1;
    }
    eng::request_portrait_gl_attributes();
    SDL_Rect usable;
    const eng::PortraitWindowSize size =
        eng::portrait_window_size(SDL_GetDisplayUsableBounds(0, &usable) == 0 ? usable.h : 0);
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    using Finish = void (*)();
    auto clear_color = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    constexpr unsigned COLOR_BUFFER_BIT = 0x00004000;
    clear_color(0.1f, 0.08f, 0.16f, 1.0f);
    clear(COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    finish();
    // The game says the same at its first frame; the benchmark times both by this line, so that
    // neither one's exit is counted.
    std::fputs("first-frame\n", stdout);
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
