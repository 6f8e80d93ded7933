/*
 * Lists the GL entry points once, as a macro that takes another macro `X` and applies it to every
 * row. `GlFunctions` expands the list to declare one function pointer per row, and `load` expands
 * it again to fill those pointers, so members and lookups cannot drift apart. Adding a function
 * means adding one row, with the name spelled as in GL but without its prefix, because `load`
 * builds the lookup string from it. The signature must match GL's exactly: the looked-up address
 * is cast to it, so the compiler cannot notice a wrong parameter. Row order decides which missing
 * function is reported first.
 */
#pragma once

#include <SDL2/SDL_opengl.h>

namespace eng {

// Every GL entry point the engine uses, as (return type, name without "gl", parameters).
#define BRIMWOLD_GL_FUNCTIONS(X)                                                                         \
    X(const GLubyte*, GetString, (GLenum))                                                               \
    X(GLenum, GetError, (void))                                                                          \
    X(void, GetIntegerv, (GLenum, GLint*))                                                               \
    X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))                                                  \
    X(void, Scissor, (GLint, GLint, GLsizei, GLsizei))                                                   \
    X(void, Enable, (GLenum))                                                                            \
    X(void, Disable, (GLenum))                                                                           \
    X(void, BlendFuncSeparate, (GLenum, GLenum, GLenum, GLenum))                                         \
    X(void, BlendEquation, (GLenum))                                                                     \
    X(void, ClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                            \
    X(void, Clear, (GLbitfield))                                                                         \
    X(void, Finish, (void))                                                                              \
    X(void, Flush, (void))                                                                               \
    X(void, PixelStorei, (GLenum, GLint))                                                                \
    X(void, ReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))                         \
    X(void, GenTextures, (GLsizei, GLuint*))                                                             \
    X(void, DeleteTextures, (GLsizei, const GLuint*))                                                    \
    X(void, BindTexture, (GLenum, GLuint))                                                               \
    X(void, ActiveTexture, (GLenum))                                                                     \
    X(void, TexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))    \
    X(void, TexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)) \
    X(void, TexParameteri, (GLenum, GLenum, GLint))                                                      \
    X(void, GenBuffers, (GLsizei, GLuint*))                                                              \
    X(void, DeleteBuffers, (GLsizei, const GLuint*))                                                     \
    X(void, BindBuffer, (GLenum, GLuint))                                                                \
    X(void, BufferData, (GLenum, GLsizeiptr, const void*, GLenum))                                       \
    X(void, BufferSubData, (GLenum, GLintptr, GLsizeiptr, const void*))                                  \
    X(void, GenVertexArrays, (GLsizei, GLuint*))                                                         \
    X(void, DeleteVertexArrays, (GLsizei, const GLuint*))                                                \
    X(void, BindVertexArray, (GLuint))                                                                   \
    X(void, EnableVertexAttribArray, (GLuint))                                                           \
    X(void, DisableVertexAttribArray, (GLuint))                                                          \
    X(void, VertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))               \
    X(void, VertexAttribDivisor, (GLuint, GLuint))                                                       \
    X(void, VertexAttrib4f, (GLuint, GLfloat, GLfloat, GLfloat, GLfloat))                                \
    X(GLuint, CreateShader, (GLenum))                                                                    \
    X(void, ShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))                         \
    X(void, CompileShader, (GLuint))                                                                     \
    X(void, GetShaderiv, (GLuint, GLenum, GLint*))                                                       \
    X(void, GetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                      \
    X(void, DeleteShader, (GLuint))                                                                      \
    X(GLuint, CreateProgram, (void))                                                                     \
    X(void, AttachShader, (GLuint, GLuint))                                                              \
    X(void, BindAttribLocation, (GLuint, GLuint, const GLchar*))                                         \
    X(void, LinkProgram, (GLuint))                                                                       \
    X(void, GetProgramiv, (GLuint, GLenum, GLint*))                                                      \
    X(void, GetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                     \
    X(void, DeleteProgram, (GLuint))                                                                     \
    X(void, UseProgram, (GLuint))                                                                        \
    X(GLint, GetUniformLocation, (GLuint, const GLchar*))                                                \
    X(void, Uniform1i, (GLint, GLint))                                                                   \
    X(void, Uniform1f, (GLint, GLfloat))                                                                 \
    X(void, Uniform2f, (GLint, GLfloat, GLfloat))                                                        \
    X(void, Uniform4f, (GLint, GLfloat, GLfloat, GLfloat, GLfloat))                                      \
    X(void, UniformMatrix3fv, (GLint, GLsizei, GLboolean, const GLfloat*))                               \
    X(void, UniformMatrix4fv, (GLint, GLsizei, GLboolean, const GLfloat*))                               \
    X(void, DrawElements, (GLenum, GLsizei, GLenum, const void*))                                        \
    X(void, DrawArraysInstanced, (GLenum, GLint, GLsizei, GLsizei))                                      \
    X(void, GenFramebuffers, (GLsizei, GLuint*))                                                         \
    X(void, DeleteFramebuffers, (GLsizei, const GLuint*))                                                \
    X(void, BindFramebuffer, (GLenum, GLuint))                                                           \
    X(void, FramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint))                               \
    X(GLenum, CheckFramebufferStatus, (GLenum))

/// The GL entry points, fetched through SDL_GL_GetProcAddress from the current context (no
/// loader library). Owned by the GL backend; valid while its context lives.
struct GlFunctions {
// The arguments are a return type and a parameter list spliced into a declaration: brackets
// around them would not compile.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define BRIMWOLD_GL_MEMBER(ret, name, args) ret(APIENTRY* name) args = nullptr;
    // The row `X(void, Clear, (GLbitfield))` becomes `void(APIENTRY* Clear) (GLbitfield) =
    // nullptr;`, and `load` fills it from the address of "glClear". Members start null, so nothing
    // may be called through them until `load` has returned true with a context current. `load`
    // stops at the first failure: rows before it are already filled, the failing one is null and
    // later ones keep what they held, so a false result means the table is incomplete. The name
    // handed back in `missing` is a string literal, which needs no freeing; `missing` itself may
    // be null, and is left untouched on success.
    BRIMWOLD_GL_FUNCTIONS(BRIMWOLD_GL_MEMBER)
#undef BRIMWOLD_GL_MEMBER

    /// Fetches every function; false (and the name of the first missing one in `missing`) when
    /// the context lacks any.
    bool load(const char** missing);
};

}  // namespace eng
