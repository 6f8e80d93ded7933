/*
 * Gives the debris ball its flight physics and turns its first valid hit of a launch into a fan of
 * smaller balls. Control passes through four handlers: the roll clears the split flag and sets the
 * physics, the drop fixes the speed, the peg hit records the ball's state and destroys it, and the
 * destroy payout spawns the pieces. The peg hit and the payout are separate actions, so position,
 * velocity and stats travel between them in the owner state, with fallbacks for values that are
 * absent there.
 */
#include "game/rules/space/space_debris_behavior.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/actions/commands/destroy_ball_command.h"
#include "game/actions/commands/set_ball_physics_command.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/destroy_event.h"
#include "game/items/destroy_payout_event.h"
#include "game/items/stat_id.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/support/ball_motion.h"
#include "game/rules/support/rule_helpers.h"
#include "game/rules/support/split_share.h"

namespace game {

namespace {

double degrees_to_radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

/// A saved value read back as its type, else `fallback`: the save writes vectors as JSON, so a
/// restored value of another shape counts as absent.
eng::Vector2 stored_vector(const eng::Variant& value, eng::Vector2 fallback) {
    // A vector of the right type that is marked unset is also refused, so callers get their
    // fallback instead of the marker.
    return value.is_vector2() && !value.as_vector2().is_unset() ? value.as_vector2() : fallback;
}

}  // namespace

void SpaceDebrisBehavior::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("mini_debris_catalog_id", &mini_debris_catalog_id);
    tunables.add("split_count", &split_count);
    tunables.add("split_settlement_source_enabled", &split_settlement_source_enabled);
    tunables.add("speed_ratio", &speed_ratio);
    tunables.add("spawn_angle_range_deg", &spawn_angle_range_deg);
    tunables.add("gravity_scale", &gravity_scale);
    tunables.add("launch_speed", &launch_speed);
    tunables.add("bounce_multiplier", &bounce_multiplier);
    tunables.add("spawn_radius", &spawn_radius);
}

void SpaceDebrisBehavior::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, ROLL_BINDING_ID, ActionType::BALL_ROLL,
                      ActionPhase::MODIFY, ActionRole::SOURCE_BALL, &SpaceDebrisBehavior::on_roll);
    RuleHelpers::bind(registry, owner, this, rule_index, VELOCITY_BINDING_ID,
                      ActionType::BALL_DROP_VELOCITY_READY, ActionPhase::MODIFY, ActionRole::SOURCE_BALL,
                      &SpaceDebrisBehavior::on_drop_velocity_ready);
    RuleHelpers::bind(registry, owner, this, rule_index, SPLIT_BINDING_ID, ActionType::PEG_HIT,
                      ActionPhase::MODIFY, ActionRole::SOURCE_BALL, &SpaceDebrisBehavior::on_peg_hit);
    // This binding uses the target role because in a payout the ball is the thing destroyed; in
    // the three bindings above it is the source of the action.
    RuleHelpers::bind(registry, owner, this, rule_index, PAYOUT_BINDING_ID, ActionType::DESTROY_PAYOUT,
                      ActionPhase::MODIFY, ActionRole::TARGET_BALL, &SpaceDebrisBehavior::on_destroy_payout);
}

void SpaceDebrisBehavior::on_roll(RuleContext& ctx) {
    // Cleared before the actor check, so that a roll without an actor still lets the ball split
    // again on its next valid hit.
    ctx.set_owner_state(STATE_HAS_SPLIT, false);
    BallActor* ball = RuleHelpers::ball_node(ctx);
    if (ball == nullptr) {
        return;
    }
    auto physics = SetBallPhysicsCommand::make(ball, ctx.source_for_owner());
    physics->gravity_scale = gravity_scale;
    physics->bounce_multiplier = bounce_multiplier;
    ctx.commit_command(physics);
}

void SpaceDebrisBehavior::on_drop_velocity_ready(RuleContext& ctx) {
    BallActor* ball = RuleHelpers::ball_node(ctx);
    if (ball == nullptr) {
        return;
    }
    auto physics = SetBallPhysicsCommand::make(ball, ctx.source_for_owner());
    // Keeps the direction of the drop and replaces its speed with launch_speed; a ball with no
    // usable direction goes straight down, since y grows downwards.
    physics->linear_velocity =
        BallMotion::direction_or(BallMotion::velocity(ball), eng::Vector2(0.0, 1.0)) * launch_speed;
    ctx.commit_command(physics);
}

void SpaceDebrisBehavior::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    if (!hit || ctx.get_owner_state(STATE_HAS_SPLIT, false).as_bool()) {
        return;
    }
    // Set before the destroy command is committed, so another hit of the same launch, even one
    // raised while that command runs, returns at the check above.
    ctx.set_owner_state(STATE_HAS_SPLIT, true);
    BallActor* ball = RuleHelpers::ball_node(ctx);
    if (ball == nullptr) {
        return;
    }
    ctx.set_owner_state(STATE_SPLIT_POSITION, ball->get_global_position());
    ctx.set_owner_state(STATE_SPLIT_VELOCITY, BallMotion::velocity(ball));
    eng::Dictionary snapshot;
    // The stats are read through the modifier registry now, so the pieces share the values in
    // force at the hit, not the item's base values. Without an item the snapshot stays empty and
    // the payout uses its fallbacks.
    if (const std::shared_ptr<BallItem> item = ball->item()) {
        StatModifierRegistry* registry = ctx.stat_registry();
        snapshot["score"] = item->get_stat_value(StatId::SCORE, registry, item->score_value);
        snapshot["multiplier"] = item->get_multiplier_value(registry);
        snapshot["damage"] = item->get_damage_value(registry);
    }
    ctx.set_owner_state(STATE_SPLIT_STAT_SNAPSHOT, snapshot);
    // The TEMP kind matters: on_destroy_payout ignores a payout that is not a temporary ball
    // destroy, so another kind would break the ball without spawning pieces.
    auto split = DestroyBallCommand::make(ball, DestroyKind::TEMP, ctx.source_for_owner());
    split->feedback_text = FeedbackText::text(FeedbackText::SPLIT);
    split->source_kind = DestroyEvent::Source::BALL_SELF;
    split->source_ball = ball;
    split->source_peg = hit->peg;
    ctx.commit_command(split);
}

void SpaceDebrisBehavior::on_destroy_payout(RuleContext& ctx) {
    const std::shared_ptr<DestroyPayoutEvent> payout = RuleHelpers::payout_event(ctx);
    const ItemRef owner = ctx.owner ? ctx.owner->item : nullptr;
    // The payout must be for this very ball item. Both sides are compared as Item pointers, so
    // another ball with the same rule does not spawn this one's pieces.
    if (!payout || !payout->is_ball_destroy() || !payout->is_temp_destroy() || !owner ||
        static_cast<const Item*>(payout->ball_item.get()) != owner.get()) {
        return;
    }
    CommandRuntime* runtime = RuleHelpers::command_runtime(ctx);
    if (runtime == nullptr || !runtime->has_database()) {
        return;
    }
    // An id that is unknown or belongs to something other than a ball gives null, and no pieces
    // are spawned.
    const auto mini = std::dynamic_pointer_cast<BallItem>(runtime->get_item_template(mini_debris_catalog_id));
    if (!mini) {
        return;
    }
    eng::Vector2 velocity = stored_vector(ctx.get_owner_state(STATE_SPLIT_VELOCITY), eng::Vector2(0.0, 0.0));
    // The live velocity replaces the stored one only while the source actor still carries the
    // destroyed item; an actor holding another item would give an unrelated direction.
    if (BallActor* source = payout->source_ball.get();
        source != nullptr && source->item() == payout->ball_item) {
        velocity = BallMotion::velocity(source);
    }
    const double speed = velocity.length();
    const eng::Vector2 forward = BallMotion::direction_or(velocity, eng::Vector2(0.0, 1.0));
    BoardActionServices* services = runtime->action_services();
    // Without board services the raw tunable is raised to at least one, so a count of zero or less
    // still yields one piece.
    const int64_t count =
        services != nullptr ? services->resolve_split_layers(split_count) : std::max<int64_t>(1, split_count);
    // The start point is looked for in three places: the position saved at the hit, the payout's
    // position, then the destroyed actor. If all of them fail it stays unset.
    eng::Vector2 start = stored_vector(ctx.get_owner_state(STATE_SPLIT_POSITION), payout->position);
    if (start.is_unset()) {
        if (BallActor* destroyed = payout->ball.get()) {
            start = destroyed->get_global_position();
        }
    }
    const eng::Variant stored_snapshot = ctx.get_owner_state(STATE_SPLIT_STAT_SNAPSHOT);
    const eng::Dictionary snapshot =
        stored_snapshot.is_dictionary() ? stored_snapshot.as_dictionary() : eng::Dictionary{};
    const auto destroyed_item = std::dynamic_pointer_cast<BallItem>(owner);
    // Each stat falls back on its own, so a snapshot that lacks one number still supplies the
    // others; the fallback is the destroyed item's base value, or a constant when the owner is not
    // a ball.
    const auto snapshot_value = [&](const char* key, double fallback) {
        const eng::Variant value = snapshot.get(key);
        return value.is_number() ? value.as_float() : fallback;
    };
    const double score = snapshot_value("score", destroyed_item ? destroyed_item->score_value : 0.0);
    const double multiplier =
        snapshot_value("multiplier", destroyed_item ? destroyed_item->multiplier_value : 1.0);
    const double damage = snapshot_value("damage", destroyed_item ? destroyed_item->damage : 1.0);
    const double spread = degrees_to_radians(spawn_angle_range_deg);
    for (int64_t i = 0; i < count; ++i) {
        const eng::Vector2 direction = forward.rotated(SplitShare::fan_angle(i, count, spread, spread));
        auto piece = std::dynamic_pointer_cast<BallItem>(mini->clone_item());
        if (!piece) {
            continue;
        }
        // Each piece takes a share of 1 / count, a third for three pieces. The division is inside
        // the loop, so count is at least one here. A clone skipped above does not enlarge the
        // shares of the rest.
        SplitShare::apply(*piece, score, multiplier, damage, 1.0 / static_cast<double>(count));
        auto spawn = SpawnBallCommand::make(piece, ctx.source_for_owner());
        // An unset start is passed on untouched, because adding an offset would turn the marker
        // into a real-looking position. Otherwise a piece heading straight down from (100, 200)
        // with radius 42 appears at (100, 242).
        spawn->target_position = start.is_unset() ? start : start + direction * spawn_radius;
        spawn->feedback_position = start;
        spawn->spawn_source_item = owner;
        spawn->generation_kind = "split";
        if (split_settlement_source_enabled) {
            spawn->split_settlement_source_ball_id = owner->id();
        }
        spawn->gravity_scale = gravity_scale;
        spawn->bounce_multiplier = bounce_multiplier;
        // A ball moving at 500 with a ratio of 0.7 gives pieces a speed of 350. At zero velocity
        // the fan still opens around straight down, but the pieces start at rest.
        spawn->initial_velocity = direction * (speed * speed_ratio);
        ctx.commit_command(spawn);
    }
}

eng::Array SpaceDebrisBehavior::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{
        eng::Variant(RuleHelpers::resolved_count(*this, context, VALUE_SPLIT_LAYERS, split_count))};
}

}  // namespace game
