/*
 * Routes board effects along two paths. Requests from the run's bus are checked against the
 * disabled ids and the pool's registrations and then played by the pool, while peg hits and
 * destroys go straight to the factory. Both helpers are child nodes made on first need and
 * remembered by object id. Registration and the bus connection are each guarded by a flag, so
 * `on_ready` and `bind` may come in either order. Prewarming either follows the run's loadout or,
 * in `prewarm_all_vfx`, covers every registered effect and plays samples.
 */
#include "game/fx/world/framework/world_vfx_layer.h"

#include <algorithm>
#include <numbers>

#include "engine/core/project_settings.h"
#include "engine/render/texture.h"
#include "engine/scene/stage.h"
#include "engine/time/wait.h"
#include "game/core/perf_trace.h"
#include "game/core/test_logger.h"
#include "game/fx/world/framework/peg_vfx_factory.h"
#include "game/fx/world/framework/vfx_pool.h"
#include "game/fx/world/framework/vfx_textures.h"
#include "game/fx/world/framework/world_vfx_id_table.h"
#include "game/items/peg_item.h"
#include "game/items/run_state.h"
#include "game/run/game_context.h"
#include "game/run/game_event_bus.h"
#include "game/run/game_state.h"
#include "game/run/items_database.h"

namespace game {

namespace {

const eng::Vector2 SAMPLE_ORIGIN(360.0, 640.0);
const eng::Vector2 SAMPLE_TARGET(520.0, 500.0);

// Text for the trace marks only: a null config, or one whose `vfx_scene` is not a string, gives an
// empty path instead of failing.
std::string config_path(const std::shared_ptr<const eng::Dictionary>& config) {
    if (!config) {
        return "";
    }
    const eng::Variant scene = config->get("vfx_scene");
    return scene.is_string() ? scene.as_string() : std::string();
}

}  // namespace

const std::vector<std::string>& WorldVfxLayer::terminal_space_vfx_ids() {
    static const std::vector<std::string> ids = {VFX_SUPERNOVA_FULL_BOARD_IMPACT, VFX_SUPERNOVA_DECAY,
                                                 VFX_NEUTRON_STAR_LASER_SWEEP};
    return ids;
}

// The ids given here can come from an item's own list, so an unknown id also gets a count of 1.
// The table's `prewarm_count` is separate: the laser ball's beam has 2 there but 1 here.
int WorldVfxLayer::run_prewarm_count(const std::string& vfx_id) {
    return vfx_id == VFX_NEUTRON_STAR_LASER_SWEEP ? 4 : 1;
}

const std::vector<std::string>& WorldVfxLayer::render_prewarm_vfx_ids() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> made;
        for (const WorldVfxIdTable::Row& row : WorldVfxIdTable::rows()) {
            made.push_back(row.vfx_id);
        }
        return made;
    }();
    return ids;
}

// The keys differ by effect, so a new table id needs a branch here if its sample play depends on
// params. Black hole burst, substitute pulse and teleport rift match no branch and get an empty
// dictionary.
eng::Dictionary WorldVfxLayer::sample_params(const std::string& vfx_id) {
    eng::Dictionary params;
    if (vfx_id == VFX_SOLAR_FLARE_BEAM || vfx_id == VFX_COIL_COUNTER_LIGHTNING ||
        vfx_id == VFX_RELAY_LIGHTNING) {
        params["origin"] = SAMPLE_ORIGIN;
        params["target"] = SAMPLE_TARGET;
    } else if (vfx_id == VFX_NEUTRON_STAR_LASER_SWEEP || vfx_id == VFX_LASER_BALL_BEAM) {
        params["origin"] = SAMPLE_ORIGIN;
        params["depth"] = 520.0;
        // The sample sweep runs from -135 to -45 degrees, a quarter turn centred on -90.
        params["start_angle"] = -0.75 * std::numbers::pi;
        params["end_angle"] = -0.25 * std::numbers::pi;
    } else if (vfx_id == VFX_BLACK_HOLE_ABSORB) {
        params["origin"] = SAMPLE_ORIGIN;
        params["ball_position"] = SAMPLE_TARGET;
    } else if (vfx_id == VFX_SUPERNOVA_FULL_BOARD_IMPACT || vfx_id == VFX_SUPERNOVA_DECAY ||
               vfx_id == VFX_OCEAN_STAR_AURA) {
        params["origin"] = SAMPLE_ORIGIN;
    } else if (vfx_id == VFX_ASTEROID_SHATTER) {
        params["direction"] = eng::Vector2(0.0, -1.0);
        params["velocity"] = 420.0;
    } else if (vfx_id == VFX_BOMB_EXPLOSION) {
        params["radius"] = 120.0;
    } else if (vfx_id == VFX_IMPERISHABLE_SHIELD) {
        params["scale"] = 1.0;
    } else if (vfx_id == VFX_CRYSTAL_STAR_CONVERGE || vfx_id == VFX_AXE_ABSORB || vfx_id == VFX_ECHO_REFIRE) {
        params["target_position"] = SAMPLE_TARGET;
    } else if (vfx_id == VFX_SLIME_IMPACT_BATCH) {
        params["world_position"] = SAMPLE_ORIGIN;
    }
    return params;
}

WorldVfxLayer::WorldVfxLayer() : eng::Node("WorldVfxLayer") {}

// Works with or without a context: a bare layer still gets its pool and its registered ids, and a
// later `bind` connects the bus. Registration comes before `connect_bus` because connecting
// prewarms run content by id straight away.
void WorldVfxLayer::on_ready() {
    VfxPool* pool = ensure_pool();
    if (context) {
        pool->bind(context);
    }
    ensure_registered();
    if (context) {
        connect_bus();
    }
}

VfxPool* WorldVfxLayer::ensure_pool() {
    // The id is resolved on each call instead of keeping a raw pointer; when it does not resolve
    // to a pool, a new one is made below.
    if (auto* pool = eng::object_cast<VfxPool>(_pool)) {
        return pool;
    }
    auto* pool = make_child<VfxPool>();
    pool->set_name("VfxPool");
    // The context may still be null here; `bind` passes the real one on once the layer is ready.
    pool->bind(context);
    _pool = pool->id();
    return pool;
}

PegVfxFactory* WorldVfxLayer::ensure_factory() {
    if (auto* factory = eng::object_cast<PegVfxFactory>(_factory)) {
        return factory;
    }
    auto* factory = make_child<PegVfxFactory>();
    factory->set_name("PegVfxFactory");
    _factory = factory->id();
    return factory;
}

void WorldVfxLayer::ensure_registered() {
    if (_registered) {
        return;
    }
    // Later calls return early, so changing the backend setting after this point does not alter
    // which scenes are registered.
    _registered = true;
    VfxPool* pool = ensure_pool();
    const std::string backend = eng::ProjectSettings::get_string(VFX_BACKEND_SETTING, "legacy");
    for (const WorldVfxIdTable::Row& row : WorldVfxIdTable::rows()) {
        pool->register_vfx(row.vfx_id, row.scene_for(backend), row.options);
    }
}

void WorldVfxLayer::bind(std::shared_ptr<GameContext> run_context) {
    context = std::move(run_context);
    // Before the layer is ready the context is only stored; `on_ready` then does the same pool
    // binding and connecting.
    if (!is_ready()) {
        return;
    }
    ensure_pool()->bind(context);
    connect_bus();
}

// Does nothing until there is a context with a bus, and leaves the flag unset in that case so that
// a later call can still succeed.
void WorldVfxLayer::connect_bus() {
    if (_context_bound || !context || !context->bus) {
        return;
    }
    // Set once and not cleared here, so a second `bind` updates the pool's context but adds no
    // second set of connections, which would handle each request twice.
    _context_bound = true;
    context->bus->vfx_requested.connect(
        id(), [this](const VfxRequestRef& request) { handle_vfx_request(request); });
    context->bus->loadout_changed.connect(id(), [this] { prewarm_run_content(); });
    // The signal reports only later changes, so what the run already holds is prewarmed here.
    prewarm_run_content();
}

void WorldVfxLayer::handle_vfx_request(const VfxRequestRef& request) {
    if (!request) {
        return;
    }
    // Disabled is asked first, so a benchmark can silence an id that no table registered.
    if (auto disabled = _disabled.find(request->vfx_id); disabled != _disabled.end()) {
        const double delay = disabled->second;
        // Waiting needs all three: an awaited request, a positive delay and a layer in the stage
        // to run the task. With a delay of 0.5 an awaited request is refused after half a second,
        // while one nobody awaits is refused at once.
        if (request->await_completion && delay > 0.0 && is_in_stage()) {
            start_task(complete_later(request, delay));
        } else {
            request->complete(VfxPool::refusal(REASON_DISABLED));
        }
        return;
    }
    VfxPool* pool = ensure_pool();
    // The refusal still completes the request, so a caller awaiting an unknown id is not left
    // hanging. It returns before `_logged`, so such ids leave no log entry.
    if (!pool->has_vfx(request->vfx_id)) {
        request->complete(VfxPool::refusal(VfxPool::REASON_UNREGISTERED));
        return;
    }
    pool->play(_logged(request), this);
}

VfxRequestRef WorldVfxLayer::_logged(const VfxRequestRef& request) {
    TestLogger& logger = TestLogger::instance();
    if (!logger.is_enabled()) {
        return request;
    }
    logger.event("vfx_request",
                 eng::Dictionary{{"vfx", request->vfx_id}, {"awaited", request->await_completion}});
    // The pool completes what it is handed; a request nobody waits for has no handle to watch,
    // so the log watches a copy of its own and hands the result on.
    auto watched = std::make_shared<VfxRequest>(*request);
    // The copy starts out sharing the original's handle. It needs a fresh one, so that the pool's
    // completion reaches the logger first and the original is completed just once, by the lambda.
    watched->handle = std::make_shared<VfxHandle>();
    watched->handle->finished.connect(
        [request, vfx_id = request->vfx_id,
         awaited = request->await_completion](const eng::Dictionary& result) {
            // A result without a `played` key counts as played.
            const eng::Variant played = result.get("played", true);
            TestLogger::instance().event("vfx_complete",
                                         eng::Dictionary{{"vfx", vfx_id},
                                                         {"awaited", awaited},
                                                         {"played", played.as_bool()},
                                                         {"reason", result.get("reason", "")}});
            request->complete(result);
        },
        eng::ConnectFlags::ONE_SHOT);
    return watched;
}

// The request is taken by value so that the suspended coroutine holds its own reference; the
// caller's may be gone when the delay ends.
eng::Task WorldVfxLayer::complete_later(VfxRequestRef request, double delay) {
    co_await eng::Wait::seconds(delay);
    request->complete(VfxPool::refusal(REASON_DISABLED));
}

void WorldVfxLayer::set_vfx_disabled(const std::string& vfx_id, bool disabled, double completion_delay) {
    if (disabled) {
        // Disabling an id again replaces its delay; -2 is stored as 0, which means an immediate
        // refusal.
        _disabled[vfx_id] = std::max(completion_delay, 0.0);
    } else {
        _disabled.erase(vfx_id);
    }
}

void WorldVfxLayer::prewarm_vfx(const std::string& vfx_id, int count) {
    ensure_pool()->prewarm(vfx_id, count);
}

void WorldVfxLayer::prewarm_terminal_space_vfx() {
    for (const std::string& vfx_id : terminal_space_vfx_ids()) {
        prewarm_vfx(vfx_id, run_prewarm_count(vfx_id));
    }
}

void WorldVfxLayer::prewarm_peg_vfx(const std::shared_ptr<const eng::Dictionary>& config, int count) {
    ensure_factory()->prewarm_config(config, count);
}

// Runs on connecting and again at each loadout change. Without a run state there is nothing to
// read, so it returns quietly.
void WorldVfxLayer::prewarm_run_content() {
    if (!context || !context->state || !context->state->run_state) {
        return;
    }
    // At the board's load rather than at the round's first hit; a run that draws nothing skips it.
    if (eng::Texture::is_drawn_anywhere()) {
        VfxTextures::prepare_all();
    }
    const GameState& state = *context->state;
    const RunState& run = *state.run_state;
    for (const RunState::PegPlacement& placement : run.peg_layout) {
        // Placements hold only item ids, so the configs come from the database; with no database
        // or an unknown id the placement is skipped. Each placement is handled separately, so two
        // of the same peg ask for prewarming twice.
        std::shared_ptr<PegItem> peg =
            state.database ? state.database->get_peg_by_id(placement.item_id) : nullptr;
        if (!peg) {
            continue;
        }
        if (peg->hit_vfx_config) {
            prewarm_peg_vfx(peg->hit_vfx_config, PEG_HIT_VFX_PREWARM_COUNT);
        }
        if (peg->destroy_vfx_config) {
            prewarm_peg_vfx(peg->destroy_vfx_config, PEG_DESTROY_VFX_PREWARM_COUNT);
        }
    }
    for (const std::shared_ptr<Item>& item : run.item_pool) {
        if (!item) {
            continue;
        }
        for (const std::string& vfx_id : item->prewarm_vfx_ids) {
            prewarm_vfx(vfx_id, run_prewarm_count(vfx_id));
        }
    }
}

// Both parameters are taken by value because the coroutine outlives the call across its waits.
// Prewarming is requested first and waited for next, and only then are samples played, so that the
// plays can use prepared nodes.
eng::Task WorldVfxLayer::prewarm_all_vfx(std::vector<std::shared_ptr<PegItem>> peg_templates,
                                         std::function<void()> progress) {
    // Capturing by reference is sound because `progress` lives in the coroutine's frame, as this
    // lambda does.
    auto report = [&progress] {
        if (progress) {
            progress();
        }
    };
    ensure_pool();
    ensure_factory();
    // Must precede the pool's prewarm, which covers registered ids only; a layer that never became
    // ready has none yet.
    ensure_registered();

    co_await ensure_pool()->prewarm_all_registered();
    report();

    for (const std::shared_ptr<PegItem>& peg : peg_templates) {
        if (!peg) {
            continue;
        }
        if (peg->hit_vfx_config) {
            prewarm_peg_vfx(peg->hit_vfx_config, PEG_HIT_VFX_PREWARM_COUNT);
        }
        if (peg->destroy_vfx_config) {
            prewarm_peg_vfx(peg->destroy_vfx_config, PEG_DESTROY_VFX_PREWARM_COUNT);
        }
    }
    report();

    // The peg configs above were only requested, so both the pool and the factory are waited for
    // before anything plays.
    co_await ensure_pool()->wait_for_prewarm();
    report();
    co_await ensure_factory()->wait_for_prewarm();
    report();

    VfxPool* pool = ensure_pool();
    for (const std::string& vfx_id : render_prewarm_vfx_ids()) {
        if (pool->has_vfx(vfx_id)) {
            // The final false marks the sample as not awaited: the loop starts all the effects
            // without waiting for any to finish.
            pool->play(VfxRequest::make(vfx_id, SAMPLE_ORIGIN, sample_params(vfx_id), false), this);
        }
    }
    report();

    PegVfxFactory* factory = ensure_factory();
    for (const std::shared_ptr<PegItem>& peg : peg_templates) {
        if (!peg) {
            continue;
        }
        if (peg->hit_vfx_config) {
            factory->play_hit_vfx(peg->hit_vfx_config, SAMPLE_ORIGIN, eng::Vector2(0.0, -1.0), 500.0);
        }
        if (peg->destroy_vfx_config) {
            factory->play_destroy_vfx(peg->destroy_vfx_config, SAMPLE_ORIGIN, eng::Vector2(440.0, 560.0));
        }
    }
    report();

    // Outside a stage no frame signal can arrive, so the wait is skipped. The last report still
    // follows, which keeps the progress count at seven on either path.
    if (eng::Stage* stage = get_stage()) {
        co_await eng::Wait::signal(stage->frame_drawn);
        co_await eng::Wait::signal(stage->frame_drawn);
    }
    report();
}

// Looks the helpers up without the `ensure_` calls, so caching an unused layer does not create
// them. Playing nodes are recycled before the layer is hidden and its processing disabled.
void WorldVfxLayer::prepare_for_scene_cache() {
    set_position(eng::Vector2());
    if (auto* pool = eng::object_cast<VfxPool>(_pool)) {
        pool->recycle_active_nodes();
    }
    if (auto* factory = eng::object_cast<PegVfxFactory>(_factory)) {
        factory->recycle_active_nodes();
    }
    hide();
    set_pause_behavior(eng::PauseBehavior::DISABLED);
}

// Undoes the hiding and the disabled pause behaviour set for the cache; pool, factory and
// registrations are kept as they were.
void WorldVfxLayer::prepare_for_scene_use() {
    set_position(eng::Vector2());
    show();
    set_pause_behavior(eng::PauseBehavior::INHERIT);
}

void WorldVfxLayer::play_peg_hit_vfx(const std::shared_ptr<const eng::Dictionary>& config,
                                     eng::Vector2 canvas_position, eng::Vector2 direction, double velocity) {
    // The dictionary is built only while tracing is on, so an ordinary hit does not pay for it.
    if (PerfTrace::is_enabled()) {
        eng::Dictionary data;
        data["config"] = config_path(config);
        PerfTrace::mark("world_peg_hit_vfx", data);
    }
    ensure_factory()->play_hit_vfx(config, canvas_position, direction, velocity);
}

void WorldVfxLayer::play_peg_destroy_vfx(const std::shared_ptr<const eng::Dictionary>& config,
                                         eng::Vector2 canvas_position, eng::Vector2 target_global_position) {
    if (PerfTrace::is_enabled()) {
        eng::Dictionary data;
        data["config"] = config_path(config);
        PerfTrace::mark("world_peg_destroy_vfx", data);
    }
    ensure_factory()->play_destroy_vfx(config, canvas_position, target_global_position);
}

// The pool is created if missing, but the factory is reset only if it already exists.
void WorldVfxLayer::reset_vfx_pool_debug_counters() {
    ensure_pool()->reset_debug_counters();
    if (auto* factory = eng::object_cast<PegVfxFactory>(_factory)) {
        factory->reset_debug_metrics();
    }
}

eng::Dictionary WorldVfxLayer::get_vfx_pool_debug_counter_snapshot() {
    return ensure_pool()->debug_counter_snapshot();
}

eng::Dictionary WorldVfxLayer::get_vfx_pool_debug_metrics() {
    eng::Dictionary metrics = ensure_pool()->debug_metrics();
    auto* factory = eng::object_cast<PegVfxFactory>(_factory);
    // The key is present in either case, so readers need not test for it.
    metrics["peg_hit_vfx"] = factory != nullptr ? factory->debug_metrics() : eng::Dictionary();
    return metrics;
}

}  // namespace game
