/*
 * Fires a laser beam when the owner ball is dropped, destroying the pegs inside it for the round
 * and asking for the ball's own end. The roll resets the fire count, the drop fires the first beam
 * and raises the count, and peg hits may fire more beams only once the count is above zero. Both
 * firing handlers choose an origin and a direction and leave the rest to _fire, which picks the
 * targets and commits the commands.
 */
#include "game/rules/destroy/line_destroy_on_first_hit.h"

#include <cmath>
#include <numbers>

#include "engine/core/object_id.h"
#include "engine/core/rng.h"
#include "game/actions/board/board_fields.h"
#include "game/actions/commands/destroy_ball_command.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/destroy_event.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_destroy_event.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/ball_motion.h"
#include "game/rules/support/board_peg_scan.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void LineDestroyOnFirstHit::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("range", &range);
    tunables.add("width", &width);
    tunables.add("feedback_text", &feedback_text);
    tunables.add("destroy_feedback_text", &destroy_feedback_text);
    tunables.add("pause_seconds", &pause_seconds);
}

void LineDestroyOnFirstHit::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, ROLL_BINDING_ID, ActionType::BALL_ROLL,
                      ActionPhase::MODIFY, ActionRole::SOURCE_BALL, &LineDestroyOnFirstHit::on_roll);
    RuleHelpers::bind(registry, owner, this, rule_index, FIRE_BINDING_ID,
                      ActionType::BALL_DROP_VELOCITY_READY, ActionPhase::MODIFY, ActionRole::SOURCE_BALL,
                      &LineDestroyOnFirstHit::on_drop_velocity_ready);
    RuleHelpers::bind(registry, owner, this, rule_index, REFIRE_BINDING_ID, ActionType::PEG_HIT,
                      ActionPhase::MODIFY, ActionRole::SOURCE_BALL, &LineDestroyOnFirstHit::on_peg_hit);
}

eng::Vector2 LineDestroyOnFirstHit::flight_direction(eng::Vector2 velocity) {
    // The fallback (0, 1) points down the board and gives in_beam a usable axis even without
    // motion.
    return BallMotion::direction_or(velocity, eng::Vector2(0.0, 1.0));
}

bool LineDestroyOnFirstHit::in_beam(eng::Vector2 point, eng::Vector2 origin, eng::Vector2 direction,
                                    double range, double width) {
    const eng::Vector2 offset = point - origin;
    const double along = offset.dot(direction);
    // The dot product is the distance ahead, the cross product the distance to the side. From (0,
    // 0) along (1, 0) with width 72, the point (300, 36) is in and (300, 37) is out. A direction
    // of length 2 would halve both reach and width, so it must be a unit vector.
    return along >= 0.0 && along <= range && std::abs(offset.cross(direction)) <= width / 2.0;
}

void LineDestroyOnFirstHit::on_roll(RuleContext& ctx) {
    // Without this reset, a count left from an earlier launch would let a hit fire before the drop
    // beam.
    ctx.set_owner_state(STATE_FIRE_COUNT, int64_t{0});
}

void LineDestroyOnFirstHit::on_drop_velocity_ready(RuleContext& ctx) {
    BallActor* ball = RuleHelpers::ball_node(ctx);
    // Leaving before the count is raised also keeps on_peg_hit from firing later.
    if (ball == nullptr || RuleHelpers::fields(ctx) == nullptr) {
        return;
    }
    ctx.bump_owner_state(STATE_FIRE_COUNT);
    _fire(ctx, ball, ball->get_global_position(), flight_direction(BallMotion::velocity(ball)), nullptr);
}

void LineDestroyOnFirstHit::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    if (!hit || ctx.get_owner_state(STATE_FIRE_COUNT, int64_t{0}).as_int() <= 0) {
        return;
    }
    BallActor* ball = RuleHelpers::ball_node(ctx);
    PegActor* hit_peg = hit->peg.get();
    if (ball == nullptr || hit_peg == nullptr || RuleHelpers::fields(ctx) == nullptr) {
        return;
    }
    ctx.bump_owner_state(STATE_FIRE_COUNT);
    // The range spans a full turn. The hit peg sits at the origin of the beam, at distance 0 on
    // both axes, so in_beam accepts it whatever the angle.
    const double angle = eng::Rng::global().randf_range(-std::numbers::pi, std::numbers::pi);
    _fire(ctx, ball, hit_peg->get_global_position(), eng::Vector2::from_angle(angle), hit_peg);
}

void LineDestroyOnFirstHit::_fire(RuleContext& ctx, BallActor* ball, eng::Vector2 origin,
                                  eng::Vector2 direction, PegActor* source_peg) {
    // The targets are taken before anything is committed, so the beam covers the board as it
    // stood when the laser fired.
    std::vector<PegActor*> targets;
    for (PegActor* peg : BoardPegScan::reachable_pegs(ctx)) {
        // The peg's centre decides; a peg that merely reaches into the beam with its edge is not
        // taken.
        if (in_beam(peg->get_global_position(), origin, direction, range, width)) {
            targets.push_back(peg);
        }
    }
    BallMotion::commit_pause(ctx, ball, pause_seconds);
    auto end = DestroyBallCommand::make(ball, DestroyKind::TEMP, ctx.source_for_owner());
    end->feedback_text = FeedbackText::text(destroy_feedback_text);
    end->source_kind = DestroyEvent::Source::BALL_SELF;
    end->source_ball = ball;
    // Null for the drop beam, the hit peg for a later one.
    end->source_peg = source_peg;
    ctx.commit_command(end);
    const double angle = direction.angle();
    // Equal start and end angles keep the beam from turning. The start delay matches the pause of
    // the ball, so with the defaults the sweep begins after 0.14 and ends at 0.30.
    eng::Dictionary params{{"origin", origin},
                           {"depth", range},
                           {"laser_width", width},
                           {"sweep_clockwise", true},
                           {"start_angle", angle},
                           {"end_angle", angle},
                           {"sweep_start_delay", pause_seconds},
                           {"sweep_duration", SWEEP_DURATION}};
    if (const auto* object = dynamic_cast<const eng::Object*>(ball)) {
        params["ball"] = object->id();
    }
    ctx.commit_command(EmitVfxCommand::make("ball.laser_beam", origin, params, ctx.source_for_owner()));
    for (PegActor* peg : targets) {
        auto destroy = DestroyPegCommand::make(peg, DestroyKind::ROUND, ctx.source_for_owner());
        destroy->source_kind = PegDestroyEvent::Source::BALL;
        destroy->source_ball = ball;
        destroy->source_peg = source_peg;
        // Pegs are silenced one by one because the beam shows a single text at its origin, and
        // only if it caught something.
        destroy->show_feedback = false;
        ctx.commit_command(destroy);
    }
    if (!targets.empty()) {
        RuleHelpers::show_text(ctx, FeedbackText::text(feedback_text), origin);
    }
}

}  // namespace game
