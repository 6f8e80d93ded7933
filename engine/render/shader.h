#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

/// A named shader program as GLSL source without the version line: the GL backend prepends
/// "#version 330 core" on desktop or "#version 300 es" (with precision lines) on mobile. An empty
/// vertex source means the backend's default vertex stage for the geometry drawn.
///
/// What the default vertex stages hand the fragment stage (declare the ones you read):
///   in vec2 v_uv;        texture coordinate
///   in vec4 v_color;     vertex or instance colour times tint (may exceed 1)
///   in float v_textured; 1 when the geometry samples its texture, 0 for plain shapes
///   in vec4 v_custom;    instanced batches only: the instance's four custom floats
///   in vec2 v_local;     instanced batches only: the corner within the quad, -0.5..0.5
///   uniform sampler2D u_texture;
///   out vec4 frag_color;
/// A custom vertex stage for instanced batches reads
///   in vec2 a_quad (corner, -0.5..0.5), in vec4 a_row0 (x-axis x, y-axis x, 0, origin x),
///   in vec4 a_row1 (x-axis y, y-axis y, 0, origin y), in vec4 a_color, in vec4 a_custom,
///   uniform mat3 u_transform (batch to screen), uniform mat4 u_projection, uniform vec4 u_tint,
///   uniform vec2 u_quad_size.
/// Material uniforms ("current_time", ...) are set by name on every draw that uses the material.
class Shader {
public:
    Shader(std::string name, std::string vertex_source, std::string fragment_source);

    const std::string& name() const { return _name; }
    const std::string& vertex_source() const { return _vertex; }
    const std::string& fragment_source() const { return _fragment; }
    /// Process-unique; the backend compiles each id once.
    uint64_t id() const { return _id; }

    /// Reads "<path>.vert" (optional) and "<path>.frag"; null when the fragment file is missing
    /// ("Shader: cannot read <path>.frag").
    static std::shared_ptr<Shader> load(const std::string& path);

private:
    std::string _name;
    std::string _vertex;
    std::string _fragment;
    uint64_t _id;
};

using ShaderRef = std::shared_ptr<Shader>;

}  // namespace eng
