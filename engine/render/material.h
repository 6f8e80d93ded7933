#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/math.h"
#include "engine/render/shader.h"

namespace eng {

/// A shader program plus the values of its uniforms. Nodes own their materials (shared when many
/// nodes draw alike; the backend also batches distinct materials with the same shader and values).
class Material {
public:
    using Uniform = std::variant<float, int, Vector2, Color>;

    explicit Material(ShaderRef shader) : _shader(std::move(shader)) {}

    const ShaderRef& shader() const { return _shader; }
    /// Values are read when the frame is submitted, so a change before then shows in this frame.
    void set_uniform(const std::string& name, Uniform value) { _uniforms[name] = value; }
    void set_uniform(const std::string& name, double value) { _uniforms[name] = static_cast<float>(value); }
    /// Null when the uniform was never set.
    const Uniform* get_uniform(const std::string& name) const;
    const std::map<std::string, Uniform>& uniforms() const { return _uniforms; }
    /// Whether draws through `a` and `b` look alike: the same material (or none), or one shader
    /// with equal uniform values. Many effects keep a material each that mostly holds the same
    /// values, and their draws can then share a call.
    static bool same_look(const Material* a, const Material* b);

private:
    ShaderRef _shader;
    std::map<std::string, Uniform> _uniforms;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace eng
