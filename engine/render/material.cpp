/*
 * Looks uniforms up without adding missing names, and compares materials by content.
 */
#include "engine/render/material.h"

namespace eng {

const Material::Uniform* Material::get_uniform(const std::string& name) const {
    auto found = _uniforms.find(name);
    return found == _uniforms.end() ? nullptr : &found->second;
}

bool Material::same_look(const Material* a, const Material* b) {
    if (a == b) {
        return true;
    }
    // Variants compare their held type first, so int 1 and float 1 differ.
    return a != nullptr && b != nullptr && a->_shader == b->_shader && a->_uniforms == b->_uniforms;
}

}  // namespace eng
