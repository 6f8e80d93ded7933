#include "game/fx/world/register_world_vfx_scenes.h"

#include <memory>

#include "engine/scene/scene_registry.h"
#include "game/fx/world/ambient_black_hole_vfx.h"
#include "game/fx/world/ambient_neutron_star_vfx.h"
#include "game/fx/world/ambient_ocean_star_vfx.h"
#include "game/fx/world/ambient_portal_vfx.h"
#include "game/fx/world/black_hole_vfx.h"
#include "game/fx/world/coil_counter_lightning_vfx.h"
#include "game/fx/world/crystal_conversion_vfx.h"
#include "game/fx/world/echo_refire_shader_vfx.h"
#include "game/fx/world/echo_refire_vfx.h"
#include "game/fx/world/imperishable_shield_vfx.h"
#include "game/fx/world/ocean_star_hit_vfx.h"
#include "game/fx/world/peg_mineral_chip_burst.h"
#include "game/fx/world/peg_shard_destroy_vfx.h"
#include "game/fx/world/peg_space_ripple_vfx.h"
#include "game/fx/world/peg_star_particle_vfx.h"
#include "game/fx/world/peg_texture_pop_vfx.h"
#include "game/fx/world/peg_vortex_vfx.h"
#include "game/fx/world/relay_lightning_batch_vfx.h"
#include "game/fx/world/relay_lightning_shader_vfx.h"
#include "game/fx/world/slime_impact_batch.h"
#include "game/fx/world/slime_impact_shader.h"
#include "game/fx/world/solar_flare_beam_vfx.h"
#include "game/fx/world/substitute_redirect_pulse_vfx.h"

namespace game {

namespace {

/// Registers the effect class `Effect` under its own `SCENE_PATH`, once.
template <class Effect>
void add(eng::SceneRegistry& registry) {
    if (!registry.has_scene(Effect::SCENE_PATH)) {
        registry.register_scene(Effect::SCENE_PATH, [] { return std::make_unique<Effect>(); });
    }
}

}  // namespace

void register_world_vfx_scenes(eng::SceneRegistry& registry) {
    // Effects played by id through the pool (the world effect id table names these paths).
    add<SlimeImpactBatch>(registry);
    add<SlimeImpactShader>(registry);
    add<CoilCounterLightningVfx>(registry);
    add<RelayLightningBatchVfx>(registry);
    add<RelayLightningShaderVfx>(registry);
    add<ImperishableShieldVfx>(registry);
    add<SubstituteRedirectPulseVfx>(registry);
    add<EchoRefireVfx>(registry);
    add<EchoRefireShaderVfx>(registry);
    add<CrystalConversionVfx>(registry);
    add<SolarFlareBeamVfx>(registry);
    // Peg hit and destroy effects, named by the peg definitions' effect configs.
    add<PegMineralChipBurst>(registry);
    add<PegSpaceRippleVfx>(registry);
    add<PegStarParticleVfx>(registry);
    add<PegTexturePopVfx>(registry);
    add<PegVortexVfx>(registry);
    add<BlackHoleVfx>(registry);
    add<OceanStarHitVfx>(registry);
    add<PegShardDestroyVfx>(registry);
    // Ambient peg effects, named by the peg definitions' ambient configs (content/fx/ambient/).
    add<AmbientBlackHoleVfx>(registry);
    add<AmbientNeutronStarVfx>(registry);
    add<AmbientOceanStarVfx>(registry);
    add<AmbientPortalVfx>(registry);
}

}  // namespace game
