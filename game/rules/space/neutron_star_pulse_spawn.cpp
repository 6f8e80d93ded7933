/*
 * Fires a sweeping pulse from a star peg when a ball hits some other peg on the board. The handler
 * filters the hit, claims the cooldown kept in owner state, rolls a random sector and collects the
 * pegs and reward buckets inside it. It then commits one queued command holding the targets,
 * timings and effect parameters. The same rolled sector drives both the target choice and the
 * effect, so the two agree on area and direction.
 */
#include "game/rules/space/neutron_star_pulse_spawn.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/rng.h"
#include "game/actions/board/board_members.h"
#include "game/actions/commands/queue_neutron_star_pulse_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/bucket_actor.h"
#include "game/items/peg_actor.h"
#include "game/rules/space/space_chain_hit.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

double degrees_to_radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

// Measures how far the sweep must turn from its start to reach the point, with clockwise meaning
// growing angles. For a start of 0 and a spread of 90 degrees, a point at 45 degrees is inside a
// clockwise sweep; counterclockwise it would need 315 degrees and is outside.
bool NeutronStarPulseSpawn::Sector::contains(eng::Vector2 origin, eng::Vector2 point) const {
    const eng::Vector2 offset = point - origin;
    if (offset.length() > depth) {
        return false;
    }
    double span = std::fmod(offset.angle() - start_angle, TAU);
    // The remainder from fmod keeps the sign of its input, so negative differences are shifted
    // into the range from 0 to a full turn.
    if (span < 0.0) {
        span += TAU;
    }
    if (!clockwise) {
        span = TAU - span;
    }
    return span <= spread;
}

void NeutronStarPulseSpawn::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("sweep_angle_degrees", &sweep_angle_degrees);
    tunables.add("min_sweep_depth", &min_sweep_depth);
    tunables.add("max_sweep_depth", &max_sweep_depth);
    tunables.add("laser_width", &laser_width);
    tunables.add("max_effect_chain_depth", &max_effect_chain_depth);
    tunables.add("cooldown_seconds", &cooldown_seconds);
    tunables.add("sweep_start_delay", &sweep_start_delay);
    tunables.add("sweep_duration", &sweep_duration);
}

void NeutronStarPulseSpawn::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::BOARD_PEG, &NeutronStarPulseSpawn::on_peg_hit);
}

// A cooldown shorter than the whole pulse has no effect: the star stays unavailable until the
// delay, the sweep and the effect's decay have passed.
double NeutronStarPulseSpawn::rearm_interval_seconds() const {
    return std::max(cooldown_seconds, sweep_start_delay + sweep_duration + VFX_DECAY_SECONDS);
}

// Returning true also starts the next wait, so this is not a plain query. With an interval of 3000
// ms, a pulse at 10000 stores 13000: a call at 12000 is refused and one at 13000 passes.
bool NeutronStarPulseSpawn::try_rearm(eng::Dictionary& state, int64_t now_msec) const {
    const int64_t interval_msec = std::llround(rearm_interval_seconds() * 1000.0);
    const eng::Variant stored = state.get(STATE_NEXT_READY_AT_MSEC);
    if (stored.is_number()) {
        const int64_t ready_at = stored.as_int();
        // A remaining wait longer than the interval cannot come from the current clock and
        // settings. If the monotonic clock restarted and reads 500 against a stored 13000, the old
        // value is ignored instead of blocking the star for 12.5 seconds.
        if (now_msec < ready_at && ready_at - now_msec <= interval_msec) {
            return false;
        }
    }
    state[STATE_NEXT_READY_AT_MSEC] = now_msec + interval_msec;
    return true;
}

NeutronStarPulseSpawn::Sector NeutronStarPulseSpawn::roll_sector() const {
    eng::Rng& rng = eng::Rng::global();
    Sector sector;
    const double centre = rng.randf_range(-std::numbers::pi, std::numbers::pi);
    // A sweep angle of 90 rolls a spread from 45 to 90 degrees; an angle of 45 or less is used as
    // it is, because both bounds become equal.
    sector.spread =
        degrees_to_radians(rng.randf_range(std::min(45.0, sweep_angle_degrees), sweep_angle_degrees));
    sector.clockwise = rng.randf() < 0.5;
    sector.depth = rng.randf_range(min_sweep_depth, max_sweep_depth);
    const double half = sector.spread / 2.0;
    // The start and end swap with the direction: around a centre of 0, a 90 degree spread runs
    // from -45 to 45 clockwise and from 45 to -45 otherwise. The angles may pass a half turn
    // either way, which the containment test wraps.
    sector.start_angle = sector.clockwise ? centre - half : centre + half;
    sector.end_angle = sector.clockwise ? centre + half : centre - half;
    return sector;
}

void NeutronStarPulseSpawn::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    if (!hit || hit->effect_chain_depth != 0 || RuleHelpers::members(ctx) == nullptr) {
        return;
    }
    PegActor* star = RuleHelpers::owner_peg_node(ctx);
    PegActor* hit_peg = hit->peg.get();
    BallActor* ball = RuleHelpers::ball_node(ctx);
    // A hit on the star itself does not fire it.
    if (star == nullptr || hit_peg == nullptr || hit_peg == star || ball == nullptr) {
        return;
    }
    // Claimed only after the other checks, since success uses up the cooldown; placed earlier, a
    // rejected hit would spend it without a pulse.
    if (!try_rearm(ctx.owner_state(), eng::Clock::monotonic_msec())) {
        return;
    }
    const Sector sector = roll_sector();
    const eng::Vector2 origin = star->get_global_position();
    const std::shared_ptr<BallItem> ball_item = ball->item();
    auto pulse = QueueNeutronStarPulseCommand::make(star, ball, hit, ctx.source_for_owner());
    // Every sweep chain-hits the star itself first.
    pulse->peg_targets.push_back(star);
    // Targets are picked from positions at the time of the hit, so a peg that drifts into the
    // sector during the start delay is not added to this list.
    for (PegActor* peg : ctx.board_peg_nodes()) {
        if (SpaceChainHit::is_eligible(peg, star, ball_item.get()) &&
            sector.contains(origin, peg->get_global_position())) {
            pulse->peg_targets.push_back(peg);
        }
    }
    if (BoardMembers* runtime = RuleHelpers::members(ctx)) {
        for (BucketActor* bucket : runtime->bucket_container_nodes()) {
            // Buckets join only if they hold a reward item.
            if (bucket != nullptr && bucket->bucket_item() && bucket->has_reward_item() &&
                sector.contains(origin, bucket->get_global_position())) {
                pulse->bucket_targets.push_back(bucket);
            }
        }
    }
    // The angles are in radians, as rolled.
    pulse->vfx_params = eng::Dictionary{{"origin", origin},
                                        {"depth", sector.depth},
                                        {"laser_width", laser_width},
                                        {"sweep_clockwise", sector.clockwise},
                                        {"start_angle", sector.start_angle},
                                        {"end_angle", sector.end_angle},
                                        {"sweep_start_delay", sweep_start_delay},
                                        {"sweep_duration", sweep_duration}};
    pulse->max_effect_chain_depth = max_effect_chain_depth;
    // The command receives the plain cooldown, not the possibly longer interval used for rearming.
    pulse->cooldown_seconds = cooldown_seconds;
    pulse->sweep_start_delay = sweep_start_delay;
    ctx.commit_command(pulse);
}

}  // namespace game
