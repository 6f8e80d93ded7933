/*
 * Breaks a peg when a ball hits it and spawns balls from the payout of that destruction. The two
 * steps are separate bindings: the hit handler only commits a temporary self-destroy, and the
 * payout handler does the spawning, so the peg also pays out when something other than a hit
 * destroys it temporarily. Direction and speed come from the ball recorded in the payout, with
 * fallbacks when that ball is gone or nearly still.
 */
#include "game/rules/spawn/chicken_spawn_egg_balls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/rng.h"
#include "game/actions/board/run_catalog.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"
#include "game/rules/support/ball_motion.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void ChickenSpawnEggBalls::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("ball_template", &ball_template);
    tunables.add("count", &count);
    tunables.add("angle_jitter", &angle_jitter);
}

void ChickenSpawnEggBalls::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, HIT_BINDING_ID, ActionType::PEG_HIT,
                      ActionPhase::MODIFY, ActionRole::TARGET_PEG, &ChickenSpawnEggBalls::on_peg_hit);
    RuleHelpers::bind(registry, owner, this, rule_index, PAYOUT_BINDING_ID, ActionType::DESTROY_PAYOUT,
                      ActionPhase::MODIFY, ActionRole::TARGET_PEG, &ChickenSpawnEggBalls::on_destroy_payout);
}

double ChickenSpawnEggBalls::egg_speed(double ball_speed) {
    // The limit itself counts as fast: 200 stays 200, while 199 becomes 400. A ball at rest or no
    // ball at all, passed as 0, also gives 400.
    return ball_speed >= SLOW_BALL_SPEED ? ball_speed : EGG_SPEED;
}

int64_t ChickenSpawnEggBalls::_count(RuleContextView context) const {
    return std::llround(resolve_rule_real(context, VALUE_COUNT, static_cast<double>(count)));
}

void ChickenSpawnEggBalls::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    PegActor* peg = hit ? hit->peg.get() : nullptr;
    BallActor* ball = RuleHelpers::ball_node(ctx);
    if (peg == nullptr || ball == nullptr) {
        return;
    }
    RuleHelpers::commit_self_destroy(ctx, peg, ball, DestroyKind::TEMP);
}

void ChickenSpawnEggBalls::on_destroy_payout(RuleContext& ctx) {
    const std::shared_ptr<DestroyPayoutEvent> payout = RuleHelpers::own_temp_peg_payout(ctx);
    if (!payout) {
        return;
    }
    const ItemRef owner = ctx.owner->item;
    eng::Vector2 spawn_point = payout->position;
    // The payout's own position is preferred; the peg is asked only when that is unset, and it may
    // no longer exist by then.
    if (spawn_point.is_unset()) {
        if (PegActor* peg = payout->peg.get()) {
            spawn_point = peg->get_global_position();
        }
    }
    BallActor* source_ball = payout->source_ball.get();
    PegActor* source_peg = payout->source_peg.get();
    // Used when none of the sources below gives a direction: straight along positive y.
    eng::Vector2 direction(0.0, 1.0);
    const eng::Vector2 velocity = BallMotion::velocity(source_ball);
    // The order matters: the ball's travel comes first, then the line from the ball to the spawn
    // point, then the line from the source peg. Each must be longer than 0.1, since a vector near
    // zero has no meaningful direction to normalize.
    if (source_ball != nullptr && velocity.length_squared() > 0.01) {
        direction = velocity.normalized();
    } else if (source_ball != nullptr && !spawn_point.is_unset() &&
               (spawn_point - source_ball->get_global_position()).length_squared() > 0.01) {
        direction = (spawn_point - source_ball->get_global_position()).normalized();
    } else if (source_peg != nullptr && !spawn_point.is_unset() &&
               (spawn_point - source_peg->get_global_position()).length_squared() > 0.01) {
        direction = (spawn_point - source_peg->get_global_position()).normalized();
    }
    // Speed is chosen apart from direction, so a ball moving at 50 still sets the way the eggs
    // fly, but they leave at 400.
    const double speed = egg_speed(source_ball != nullptr ? velocity.length() : 0.0);
    RunCatalog* runtime = RuleHelpers::catalog(ctx);
    const auto egg = runtime != nullptr && !ball_template.empty()
                         ? std::dynamic_pointer_cast<BallItem>(runtime->get_item_template(ball_template))
                         : nullptr;
    // An empty template name, a missing catalogue or a template that is not a ball ends the payout
    // without eggs.
    if (!egg) {
        return;
    }
    // A count that resolves to 0 or less still lays one egg.
    const int64_t eggs = std::max<int64_t>(1, _count(ctx));
    for (int64_t i = 0; i < eggs; ++i) {
        auto clone = std::dynamic_pointer_cast<BallItem>(egg->clone_item());
        if (!clone) {
            continue;
        }
        // Each egg is its own clone, marked with the chicken as its origin before it is handed to
        // the command.
        clone->mark_generated_by(owner.get());
        // Drawn anew for each egg so that they fan out. The jitter is in degrees and is converted
        // to radians: with 15 and a direction of (0, 1), which is 90 degrees, eggs leave between
        // 75 and 105 degrees.
        const double turn =
            eng::Rng::global().randf_range(-angle_jitter, angle_jitter) * std::numbers::pi / 180.0;
        auto spawn = SpawnBallCommand::make(clone, ctx.source_for_owner());
        spawn->target_position = spawn_point;
        spawn->spawn_source_item = owner;
        spawn->initial_velocity = eng::Vector2::from_angle(direction.angle() + turn) * speed;
        ctx.commit_command(spawn);
    }
}

eng::Array ChickenSpawnEggBalls::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(_count(context))};
}

}  // namespace game
