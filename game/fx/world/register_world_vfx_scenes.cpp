#include "game/fx/world/register_world_vfx_scenes.h"

#include <memory>

#include "engine/scene/scene_registry.h"
#include "game/fx/world/slime_impact_batch.h"
#include "game/fx/world/slime_impact_shader.h"

namespace game {

void register_world_vfx_scenes(eng::SceneRegistry& registry) {
    if (!registry.has_scene(SlimeImpactBatch::SCENE_PATH)) {
        registry.register_scene(SlimeImpactBatch::SCENE_PATH,
                                [] { return std::make_unique<SlimeImpactBatch>(); });
    }
    if (!registry.has_scene(SlimeImpactShader::SCENE_PATH)) {
        registry.register_scene(SlimeImpactShader::SCENE_PATH,
                                [] { return std::make_unique<SlimeImpactShader>(); });
    }
}

}  // namespace game
