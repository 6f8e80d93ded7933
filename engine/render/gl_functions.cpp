#include "engine/render/gl_functions.h"

#include <SDL2/SDL.h>

namespace eng {

bool GlFunctions::load(const char** missing) {
// A return type and a parameter list spliced into a cast: brackets around them would not compile.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define BRIMWOLD_GL_LOAD(ret, fn, args)                                          \
    fn = reinterpret_cast<ret(APIENTRY*) args>(SDL_GL_GetProcAddress("gl" #fn)); \
    if (fn == nullptr) {                                                         \
        if (missing != nullptr) {                                                \
            *missing = "gl" #fn;                                                 \
        }                                                                        \
        return false;                                                            \
    }
    // NOLINTEND(bugprone-macro-parentheses)
    BRIMWOLD_GL_FUNCTIONS(BRIMWOLD_GL_LOAD)
#undef BRIMWOLD_GL_LOAD
    return true;
}

}  // namespace eng
