#include "engine/render/material.h"

namespace eng {

const Material::Uniform* Material::get_uniform(const std::string& name) const {
    auto found = _uniforms.find(name);
    return found == _uniforms.end() ? nullptr : &found->second;
}

}  // namespace eng
