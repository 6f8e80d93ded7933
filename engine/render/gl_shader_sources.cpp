/*
 * Holds the GLSL bodies for triangles, instanced quads and a final composite pass, and puts the
 * platform's version header in front of a body. The bodies carry no version line, so each has to
 * go through `with_header` before it is compiled. Vertex and fragment stages meet by name: an `in`
 * of a fragment body needs an `out` of the same name and type in the vertex body it is linked
 * with.
 */
#include "engine/render/gl_shader_sources.h"

namespace eng {

// `v_local` has no meaning for free triangles, but it is still written so that a fragment body
// reading it links with this stage as well as with the instanced one.
const char* const GlShaderSources::TRIANGLES_VERTEX = R"(
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
in float a_textured;
in vec4 a_custom;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
out float v_textured;
out vec4 v_custom;
out vec2 v_local;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_textured = a_textured;
    v_custom = a_custom;
    v_local = vec2(0.0);
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

// The two rows hold a 2x3 transform in the float order `InstanceBatch` stores: x-axis, y-axis, an
// unused slot, origin. With a quad size of (10, 20), the corner (0.5, 0.5) scales to (5, 10);
// identity axes and an origin of (100, 50) then place it at (105, 60), before `u_transform`
// applies. The same corner gets the texture coordinate (1, 1), since 0.5 is added to `a_quad`.
const char* const GlShaderSources::INSTANCES_VERTEX = R"(
in vec2 a_quad;
in vec4 a_row0;
in vec4 a_row1;
in vec4 a_color;
in vec4 a_custom;
uniform mat4 u_projection;
uniform mat3 u_transform;
uniform vec4 u_tint;
uniform vec2 u_quad_size;
out vec2 v_uv;
out vec4 v_color;
out float v_textured;
out vec4 v_custom;
out vec2 v_local;
void main() {
    vec2 corner = a_quad * u_quad_size;
    vec2 local = vec2(a_row0.x * corner.x + a_row0.y * corner.y + a_row0.w,
                      a_row1.x * corner.x + a_row1.y * corner.y + a_row1.w);
    vec3 screen = u_transform * vec3(local, 1.0);
    v_uv = a_quad + vec2(0.5);
    v_color = a_color * u_tint;
    v_textured = 1.0;
    v_custom = a_custom;
    v_local = a_quad;
    gl_Position = u_projection * vec4(screen.xy, 0.0, 1.0);
}
)";

// `v_textured` picks the source without a branch: at 0 the mix gives white and only the vertex
// colour is left, at 1 it gives the full texel. The texture is sampled in both cases.
const char* const GlShaderSources::DEFAULT_FRAGMENT = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_textured;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() {
    vec4 texel = texture(u_texture, v_uv);
    frag_color = v_color * mix(vec4(1.0), texel, v_textured);
}
)";

// Gives the same result as the default fragment when `v_textured` is 0.
const char* const GlShaderSources::PLAIN_FRAGMENT = R"(
in vec4 v_color;
out vec4 frag_color;
void main() {
    frag_color = v_color;
}
)";

// The instanced vertex body always sets `v_textured` to 1, so the mix of the default fragment is
// not needed here.
const char* const GlShaderSources::INSTANCES_FRAGMENT = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() {
    frag_color = v_color * texture(u_texture, v_uv);
}
)";

// Positions are taken as clip space already, -1 to 1 across the target, so no projection is
// applied.
const char* const GlShaderSources::COMPOSITE_VERTEX = R"(
in vec2 a_position;
in vec2 a_uv;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

const char* const GlShaderSources::COMPOSITE_FRAGMENT = R"(
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() {
    frag_color = texture(u_texture, v_uv);
}
)";

std::string GlShaderSources::with_header(const std::string& body, bool fragment) {
#if defined(__ANDROID__) || defined(BRIMWOLD_GLES)
    // GLSL ES requires the version directive on the very first line, so it has to come before the
    // body, whose raw string opens with a line break.
    std::string out = "#version 300 es\n";
    // ES fragment shaders have no default precision for floats; without this line their float
    // declarations would not compile.
    out += fragment ? "precision mediump float;\n" : "precision highp float;\n";
#else
    (void)fragment;
    std::string out = "#version 330 core\n";
#endif
    out += body;
    return out;
}

}  // namespace eng
