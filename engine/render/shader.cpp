/*
 * Builds shaders from source text or files and numbers them from one atomic counter, so loading
 * the same path twice yields two objects with different ids.
 */
#include "engine/render/shader.h"

#include <atomic>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace eng {

namespace {

std::atomic<uint64_t> g_next_shader_id{1};

bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

Shader::Shader(std::string name, std::string vertex_source, std::string fragment_source)
    : _name(std::move(name)),
      _vertex(std::move(vertex_source)),
      _fragment(std::move(fragment_source)),
      _id(g_next_shader_id.fetch_add(1)) {}

std::shared_ptr<Shader> Shader::load(const std::string& path) {
    std::string fragment;
    if (!read_file(path + ".frag", fragment)) {
        Log::warning("Shader", "cannot read " + path + ".frag");
        return nullptr;
    }
    std::string vertex;
    // The result is ignored because the vertex file is optional: when it cannot be read, the
    // string stays empty and selects the default vertex stage.
    read_file(path + ".vert", vertex);
    return std::make_shared<Shader>(path, std::move(vertex), std::move(fragment));
}

}  // namespace eng
