#pragma once

// The board effects' framework (game/fx/world/framework/): this layer, the pool that plays
// effects by id (VfxPool) and the factory that plays peg hits and destroys (PegVfxFactory), with
// their budgets, prewarm and handles; the contracts every effect fulfils and the base kinds it
// may derive from (timed, multi-play, slot batch); and what effects share to draw (the drawing
// steps, shaders, batch programs, textures, sparks and random numbers). It knows no single
// effect: the effects live in game/fx/world/effects/ and include this folder, never the reverse.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "engine/time/task.h"
#include "game/core/vfx_request.h"
#include "game/fx/world/framework/peg_vfx_layer.h"

namespace game {

class GameContext;
class PegItem;
class PegVfxFactory;
class VfxPool;

/// The 2D node that draws every board-space effect: it owns the effect pool "VfxPool" (effects
/// by id from the run's event bus) and the peg effect factory "PegVfxFactory" (hit and destroy
/// effects pegs ask for directly), registers the world effect id table with the pool, routes
/// the bus's requests to it, and prewarms what the run can play. Each play screen has one as
/// its board's child "WorldVfxLayer"; the home screen builds a bare one to warm every effect
/// once and hands it on. Playing effects are its children. Main thread only.
class WorldVfxLayer : public eng::Node, public PegVfxLayer {
public:
    static constexpr const char* VFX_ASTEROID_SHATTER = "peg.asteroid_shatter";
    static constexpr const char* VFX_SOLAR_FLARE_BEAM = "peg.sun_solar_flare_beam";
    static constexpr const char* VFX_COIL_COUNTER_LIGHTNING = "peg.coil_counter_lightning";
    static constexpr const char* VFX_RELAY_LIGHTNING = "peg.relay_lightning";
    static constexpr const char* VFX_SUPERNOVA_FULL_BOARD_IMPACT = "peg.supernova_full_board_impact";
    static constexpr const char* VFX_SUPERNOVA_DECAY = "peg.supernova_decay";
    static constexpr const char* VFX_NEUTRON_STAR_LASER_SWEEP = "peg.neutron_star_laser_sweep";
    static constexpr const char* VFX_LASER_BALL_BEAM = "ball.laser_beam";
    static constexpr const char* VFX_BLACK_HOLE_ABSORB = "peg.black_hole_absorb";
    static constexpr const char* VFX_BLACK_HOLE_BURST = "peg.black_hole_burst";
    static constexpr const char* VFX_BOMB_EXPLOSION = "ball.bomb_explosion";
    static constexpr const char* VFX_IMPERISHABLE_SHIELD = "imperishable_shield";
    static constexpr const char* VFX_SUBSTITUTE_REDIRECT_PULSE = "peg.substitute_redirect_pulse";
    static constexpr const char* VFX_OCEAN_STAR_AURA = "ocean_star_aura";
    static constexpr const char* VFX_CRYSTAL_STAR_CONVERGE = "peg.crystal_star_converge";
    static constexpr const char* VFX_AXE_ABSORB = "peg.axe_absorb";
    static constexpr const char* VFX_ECHO_REFIRE = "ball.echo_refire";
    static constexpr const char* VFX_TELEPORT_RIFT = "teleport_rift";
    static constexpr const char* VFX_SLIME_IMPACT_BATCH = "ball.slime_impact_batch";

    static constexpr const char* VFX_BACKEND_SETTING = "brimwold/performance/vfx_backend";
    static constexpr const char* REASON_DISABLED = "benchmark_disabled";
    static constexpr int PEG_HIT_VFX_PREWARM_COUNT = 4;
    static constexpr int PEG_DESTROY_VFX_PREWARM_COUNT = 1;
    /// Progress calls made by `prewarm_all_vfx`.
    static constexpr int PREWARM_ALL_PROGRESS_UNITS = 7;

    /// The ids whose effects only space pegs (supernova, neutron star, black hole) bring.
    static const std::vector<std::string>& terminal_space_vfx_ids();
    /// How many of an effect a run warms: 4 of the neutron star's sweep, 1 of any other.
    static int run_prewarm_count(const std::string& vfx_id);
    /// Every id of the table, in table order.
    static const std::vector<std::string>& render_prewarm_vfx_ids();
    /// The params of the one sample play `prewarm_all_vfx` makes of `vfx_id`.
    static eng::Dictionary sample_params(const std::string& vfx_id);

    WorldVfxLayer();

    /// The run context; null until bound. Effects reach it here.
    std::shared_ptr<GameContext> context;

    /// Keeps `run_context`; once ready, binds the pool and connects the bus (once per life).
    void bind(std::shared_ptr<GameContext> run_context);
    bool is_context_bound() const { return _context_bound; }

    void prewarm_vfx(const std::string& vfx_id, int count = 1);
    void prewarm_terminal_space_vfx();
    void prewarm_peg_vfx(const std::shared_ptr<const eng::Dictionary>& config, int count = 1);
    /// The home screen's warm-up of every effect; `progress` is called exactly 7 times. Run it as
    /// a task of a node in the tree; it waits for drawn frames of the stage.
    eng::Task prewarm_all_vfx(std::vector<std::shared_ptr<PegItem>> peg_templates,
                              std::function<void()> progress = {});

    /// Before the scene controller keeps the layer: parks every playing node, hides, stops.
    void prepare_for_scene_cache();
    /// After a play screen adopted a kept layer.
    void prepare_for_scene_use();

    void play_peg_hit_vfx(const std::shared_ptr<const eng::Dictionary>& config, eng::Vector2 canvas_position,
                          eng::Vector2 direction, double velocity) override;
    void play_peg_destroy_vfx(const std::shared_ptr<const eng::Dictionary>& config,
                              eng::Vector2 canvas_position,
                              eng::Vector2 target_global_position = eng::Vector2::unset()) override;

    /// While disabled, requests of the id complete with "benchmark_disabled" (awaited ones
    /// after `completion_delay` seconds; a negative delay counts as 0).
    void set_vfx_disabled(const std::string& vfx_id, bool disabled, double completion_delay = 0.0);

    /// The bus's `vfx_requested`: disabled ids refused, unregistered ones refused, the rest
    /// played through the pool under this layer. While the test log is on, every request of an
    /// id this layer knows logs "vfx_request" and, once it completes, "vfx_complete" (with
    /// whether it played and why not), awaited or not, so a scenario can see an effect through.
    void handle_vfx_request(const VfxRequestRef& request);
    /// Prewarms the placed pegs' effects and the terminal and laser effects of owned items.
    void prewarm_run_content();

    void reset_vfx_pool_debug_counters();
    eng::Dictionary get_vfx_pool_debug_counter_snapshot();
    /// The pool's metrics plus "peg_hit_vfx": the factory's, or an empty dictionary before the
    /// factory exists.
    eng::Dictionary get_vfx_pool_debug_metrics();

    /// Made on first need.
    VfxPool* ensure_pool();
    PegVfxFactory* ensure_factory();
    /// Registers the table once; the backend setting is read now.
    void ensure_registered();

protected:
    void on_ready() override;

private:
    void connect_bus();
    eng::Task complete_later(VfxRequestRef request, double delay);
    /// The request to play: `request` itself, or, while the test log is on, a copy whose own
    /// completion is logged and then passed on to `request`.
    VfxRequestRef _logged(const VfxRequestRef& request);

    eng::ObjectId _pool;
    eng::ObjectId _factory;
    bool _registered = false;
    bool _context_bound = false;
    std::map<std::string, double> _disabled;
};

}  // namespace game
