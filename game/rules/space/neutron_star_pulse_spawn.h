#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// The neutron star: an aura. When another peg takes a first-level hit and the star is re-armed,
/// it sweeps a laser over a random sector around itself; the board's pulse chain-hits the pegs
/// and lands the ball in the buckets that lie in the sector.
class NeutronStarPulseSpawn : public RuleKind<NeutronStarPulseSpawn> {
public:
    static constexpr const char* RULE_CLASS = "NeutronStarPulseSpawn";
    static constexpr const char* DEFAULT_RULE_ID = "neutron_star_pulse_spawn";
    static constexpr const char* BINDING_ID = "neutron_star_pulse_spawn";
    static constexpr const char* TEXT_KEY = "rule.neutron_star_pulse_spawn";
    static constexpr const char* STATE_NEXT_READY_AT_MSEC = "next_ready_at_msec";
    static constexpr double VFX_DECAY_SECONDS = 0.15;

    /// One random sweep: angles in radians in board coordinates (y down), depth in board units.
    struct Sector {
        double start_angle = 0.0;
        double end_angle = 0.0;
        double spread = 0.0;
        double depth = 0.0;
        bool clockwise = true;

        /// True when `point` lies within `depth` of `origin` and inside the swept angle.
        bool contains(eng::Vector2 origin, eng::Vector2 point) const;
    };

    double sweep_angle_degrees = 170.0;
    double min_sweep_depth = 120.0;
    double max_sweep_depth = 720.0;
    double laser_width = 28.0;
    int64_t max_effect_chain_depth = 1;
    double cooldown_seconds = 0.3;
    double sweep_start_delay = 0.15;
    double sweep_duration = 0.5;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

    /// Seconds between two sweeps: the cooldown, or the whole effect when that lasts longer.
    double rearm_interval_seconds() const;
    /// Re-arms the star in `state` when it is ready at `now_msec` (true), else leaves it (false).
    /// The stored time belongs to the running game, whose clock starts again near zero at each
    /// start: a time more than one interval ahead was written by an earlier start and has
    /// expired, so a continued run's star is ready at once.
    bool try_rearm(eng::Dictionary& state, int64_t now_msec) const;
    /// Draws a sector from the global generator: centre, width, turn and depth, in that order.
    Sector roll_sector() const;

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
