#include "game/fx/world/framework/vfx_shaders.h"

#include <map>

#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/render/shader.h"

namespace game {

eng::MaterialRef VfxShaders::make_material(const std::string& path) {
    // Keyed by the resolved file, so a test that points the content folder elsewhere loads anew.
    static std::map<std::string, eng::ShaderRef> programs;
    const std::string file = eng::Paths::content_path(path);
    auto found = programs.find(file);
    if (found == programs.end()) {
        eng::ShaderRef shader = eng::Files::exists(file + ".frag") ? eng::Shader::load(file) : nullptr;
        found = programs.emplace(file, shader).first;
    }
    return found->second ? std::make_shared<eng::Material>(found->second) : nullptr;
}

}  // namespace game
