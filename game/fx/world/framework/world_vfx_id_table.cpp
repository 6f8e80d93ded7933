/*
 * Builds the fixed table of world effects once, on first use, and hands it out read-only. Each row
 * pairs an effect id with its scene paths and an options dictionary that `row` fills from a bit
 * mask. `WorldVfxLayer` walks the table in order when it registers its ids, giving the pool the
 * scene that `scene_for` picks for the backend together with the row's options.
 */
#include "game/fx/world/framework/world_vfx_id_table.h"

namespace game {

namespace {

// Option flags in the order they are listed per row below.
enum Flag : unsigned {
    CANVAS = 1u << 0,
    PERMANENT = 1u << 1,
    NO_RUNTIME = 1u << 2,
    MERGE = 1u << 3,
    NO_AUTO = 1u << 4,
    CONTEXT = 1u << 5,
};

// Only `prewarm_count` is written for every row; the other keys exist only when their flag is set.
// The neutron star sweep passes 4 and the flags 2 + 4 + 16 = 22, which gives `prewarm_count` 4,
// `permanent_pool` true, `allow_runtime_instantiate` false and `auto_prewarm` false.
WorldVfxIdTable::Row row(const char* vfx_id, const char* legacy, const char* shader, int prewarm,
                         unsigned flags) {
    WorldVfxIdTable::Row made;
    // The three texts are copied into strings, so none may be null; a row without a second scene
    // passes "", which is what `scene_for` tests.
    made.vfx_id = vfx_id;
    made.legacy_scene = legacy;
    made.shader_scene = shader;
    eng::Dictionary& options = made.options;
    options["prewarm_count"] = static_cast<int64_t>(prewarm);
    if ((flags & CANVAS) != 0) {
        options["use_canvas_position"] = true;
    }
    if ((flags & PERMANENT) != 0) {
        options["permanent_pool"] = true;
    }
    // The two NO_ flags store false under a positively worded key, whereas the other flags store
    // true.
    if ((flags & NO_RUNTIME) != 0) {
        options["allow_runtime_instantiate"] = false;
    }
    if ((flags & MERGE) != 0) {
        options["singleton_merge"] = true;
    }
    if ((flags & NO_AUTO) != 0) {
        options["auto_prewarm"] = false;
    }
    if ((flags & CONTEXT) != 0) {
        options["inject_context"] = true;
    }
    return made;
}

std::vector<WorldVfxIdTable::Row> build_rows() {
    // Two ids play this one scene but keep separate rows, so each has its own prewarm count: 4 for
    // the sweep, 2 for the ball's beam.
    const char* laser = "items/pegs/neutron_star_peg/neutron_star_laser_sweep_vfx";
    return {
        row("peg.asteroid_shatter", "items/pegs/asteroid_belt_peg/asteroid_shatter_vfx", "", 1, CANVAS),
        row("peg.sun_solar_flare_beam", "items/pegs/sun_peg/solar_flare_beam_vfx", "", 1,
            PERMANENT | NO_RUNTIME | MERGE),
        row("peg.coil_counter_lightning", "items/pegs/coil_counter_peg/coil_counter_lightning_vfx", "", 1, 0),
        row("peg.relay_lightning", "items/pegs/relay_peg/relay_lightning_batch_vfx",
            "items/pegs/relay_peg/relay_lightning_shader_vfx", 1, PERMANENT | MERGE),
        row("peg.supernova_full_board_impact", "items/pegs/supernova_peg/supernova_full_board_impact_vfx", "",
            1, PERMANENT | NO_RUNTIME | NO_AUTO),
        row("peg.supernova_decay", "items/pegs/supernova_peg/supernova_decay_vfx", "", 1,
            PERMANENT | NO_RUNTIME | NO_AUTO),
        row("peg.neutron_star_laser_sweep", laser, "", 4, PERMANENT | NO_RUNTIME | NO_AUTO),
        row("ball.laser_beam", laser, "", 2, PERMANENT | NO_RUNTIME | NO_AUTO),
        row("peg.black_hole_absorb", "items/pegs/black_hole_peg/black_hole_absorb_vfx", "", 1, 0),
        row("peg.black_hole_burst", "items/pegs/black_hole_peg/black_hole_burst_vfx", "", 1, 0),
        row("ball.bomb_explosion", "items/balls/bomb_ball/bomb_explosion_vfx", "", 1, CANVAS),
        row("imperishable_shield", "scenes/game/fx/imperishable_shield_vfx", "", 1,
            CANVAS | PERMANENT | NO_RUNTIME | MERGE | CONTEXT),
        row("peg.substitute_redirect_pulse", "scenes/game/fx/substitute_redirect_pulse_vfx", "", 1,
            PERMANENT | NO_RUNTIME | MERGE),
        row("ocean_star_aura", "items/pegs/ocean_star_peg/ocean_star_aura_vfx", "", 1,
            CANVAS | CONTEXT | MERGE),
        row("peg.crystal_star_converge", "items/balls/crystal_ball/crystal_conversion_vfx", "", 1, CANVAS),
        row("peg.axe_absorb", "scenes/game/fx/axe_absorb_vfx", "", 1, CANVAS | CONTEXT),
        row("ball.echo_refire", "scenes/game/fx/echo_refire_vfx", "scenes/game/fx/echo_refire_shader_vfx", 1,
            PERMANENT | NO_RUNTIME | MERGE),
        row("teleport_rift", "scenes/game/fx/teleport_rift_vfx", "", 2, CANVAS),
        row("ball.slime_impact_batch", "items/balls/_core/scenes/slime_impact_batch",
            "items/balls/_core/scenes/slime_impact_shader", 1, PERMANENT | NO_RUNTIME | MERGE),
    };
}

}  // namespace

const std::vector<WorldVfxIdTable::Row>& WorldVfxIdTable::rows() {
    // Initialised on the first call and never changed afterwards, so references to the table and
    // row pointers from `find` stay valid until the program shuts down.
    static const std::vector<Row> table = build_rows();
    return table;
}

// Exact, case-sensitive match by linear scan; if an id were listed twice, the first row would win.
const WorldVfxIdTable::Row* WorldVfxIdTable::find(const std::string& vfx_id) {
    for (const Row& candidate : rows()) {
        if (candidate.vfx_id == vfx_id) {
            return &candidate;
        }
    }
    return nullptr;
}

}  // namespace game
