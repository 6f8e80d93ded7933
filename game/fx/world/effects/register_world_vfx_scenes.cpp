/*
 * Binds each effect class to its scene path in the registry, so that code elsewhere can ask for an
 * effect by path without including its class. The template `add` does the work and
 * `register_world_vfx_scenes` is the list of classes, grouped by what asks for them. Nothing is
 * built here: the registry receives a function that makes a node when called. The order of the
 * lines matters only if two classes share a path, in which case the first one stands.
 */
#include "game/fx/world/effects/register_world_vfx_scenes.h"

#include <memory>

#include "engine/scene/scene_registry.h"
#include "game/fx/world/effects/ambient_pegs/ambient_black_hole_vfx.h"
#include "game/fx/world/effects/ambient_pegs/ambient_neutron_star_vfx.h"
#include "game/fx/world/effects/ambient_pegs/ambient_ocean_star_vfx.h"
#include "game/fx/world/effects/ambient_pegs/ambient_portal_vfx.h"
#include "game/fx/world/effects/items/asteroid_shatter_vfx.h"
#include "game/fx/world/effects/items/axe_absorb_vfx.h"
#include "game/fx/world/effects/items/black_hole_absorb_vfx.h"
#include "game/fx/world/effects/items/black_hole_burst_vfx.h"
#include "game/fx/world/effects/items/bomb_explosion_vfx.h"
#include "game/fx/world/effects/items/coil_counter_lightning_vfx.h"
#include "game/fx/world/effects/items/crystal_conversion_vfx.h"
#include "game/fx/world/effects/items/echo_refire_shader_vfx.h"
#include "game/fx/world/effects/items/echo_refire_vfx.h"
#include "game/fx/world/effects/items/imperishable_shield_vfx.h"
#include "game/fx/world/effects/items/neutron_star_laser_sweep_vfx.h"
#include "game/fx/world/effects/items/ocean_star_aura_vfx.h"
#include "game/fx/world/effects/items/relay_lightning_batch_vfx.h"
#include "game/fx/world/effects/items/relay_lightning_shader_vfx.h"
#include "game/fx/world/effects/items/slime_impact_batch.h"
#include "game/fx/world/effects/items/slime_impact_shader.h"
#include "game/fx/world/effects/items/solar_flare_beam_vfx.h"
#include "game/fx/world/effects/items/substitute_redirect_pulse_vfx.h"
#include "game/fx/world/effects/items/supernova_decay_vfx.h"
#include "game/fx/world/effects/items/supernova_full_board_impact_vfx.h"
#include "game/fx/world/effects/items/teleport_rift_vfx.h"
#include "game/fx/world/effects/peg_hits/black_hole_vfx.h"
#include "game/fx/world/effects/peg_hits/ocean_star_hit_vfx.h"
#include "game/fx/world/effects/peg_hits/peg_mineral_chip_burst.h"
#include "game/fx/world/effects/peg_hits/peg_shard_destroy_vfx.h"
#include "game/fx/world/effects/peg_hits/peg_space_ripple_vfx.h"
#include "game/fx/world/effects/peg_hits/peg_star_particle_vfx.h"
#include "game/fx/world/effects/peg_hits/peg_texture_pop_vfx.h"
#include "game/fx/world/effects/peg_hits/peg_vortex_vfx.h"

namespace game {

namespace {

/// Registers the effect class `Effect` under its own `SCENE_PATH`, once.
template <class Effect>
void add(eng::SceneRegistry& registry) {
    // A path already taken is left as it is, which makes a second call of the whole registration
    // harmless. It also means that a new effect which reuses another's `SCENE_PATH` is skipped
    // without a message.
    if (!registry.has_scene(Effect::SCENE_PATH)) {
        // The lambda captures nothing, so it can outlive this call, and it returns a new node each
        // time, owned by whoever receives it. `Effect` must be concrete and have a default
        // constructor, or this line does not compile; a `MultiPlayVfx` subclass, for one, has to
        // define `_start` and `_restart`.
        registry.register_scene(Effect::SCENE_PATH, [] { return std::make_unique<Effect>(); });
    }
}

}  // namespace

void register_world_vfx_scenes(eng::SceneRegistry& registry) {
    // Effects played by id through the pool (the world effect id table names these paths).
    add<SlimeImpactBatch>(registry);
    // The shader-drawn form is a class of its own beside the batch one and needs its own path, or
    // `add` would skip it.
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
    add<NeutronStarLaserSweepVfx>(registry);
    add<TeleportRiftVfx>(registry);
    add<BombExplosionVfx>(registry);
    add<BlackHoleAbsorbVfx>(registry);
    add<BlackHoleBurstVfx>(registry);
    add<SupernovaFullBoardImpactVfx>(registry);
    add<SupernovaDecayVfx>(registry);
    add<AxeAbsorbVfx>(registry);
    add<AsteroidShatterVfx>(registry);
    add<OceanStarAuraVfx>(registry);
    // Peg hit and destroy effects, named by the peg definitions' effect configs.
    add<PegMineralChipBurst>(registry);
    add<PegSpaceRippleVfx>(registry);
    add<PegStarParticleVfx>(registry);
    // Registering it reads neither its capacity setting nor its default config: the setting is
    // read when a node is constructed, the config at the first hit that brings none.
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
