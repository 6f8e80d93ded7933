/*
 * Counts the owning ball's peg hits and, when the count is full, commits spawn commands for a fan
 * of clones. setup_rules binds on_peg_hit to peg hits in the modify phase for the source ball. The
 * handler checks the hit, advances the count kept in the owner's state, then reads the ball's
 * motion and stats once, so the clones are all built from the same numbers. The rule text takes
 * its hit count from the same _hits call that the handler tests against.
 */
#include "game/rules/spawn/slime_split_on_bumps.h"

#include <algorithm>
#include <cmath>

#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/actions/commands/spawn_ball_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/stat_id.h"
#include "game/rules/support/ball_motion.h"
#include "game/rules/support/rule_helpers.h"
#include "game/rules/support/split_share.h"

namespace game {

void SlimeSplitOnBumps::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hits_per_split", &hits_per_split);
    tunables.add("split_layers", &split_layers);
    tunables.add("spawn_radius", &spawn_radius);
    tunables.add("speed_ratio", &speed_ratio);
}

void SlimeSplitOnBumps::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::SOURCE_BALL, &SlimeSplitOnBumps::on_peg_hit);
}

int64_t SlimeSplitOnBumps::_hits(RuleContextView context) const {
    return RuleHelpers::resolved_count(*this, context, VALUE_HITS_PER_SPLIT, hits_per_split);
}

void SlimeSplitOnBumps::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    BallActor* ball = RuleHelpers::ball_node(ctx);
    const ActionTargetRef source = ctx.source_ball();
    const auto ball_item = source ? std::dynamic_pointer_cast<BallItem>(source->item) : nullptr;
    // These checks come before the count, so a hit without a valid event, ball node or ball item
    // leaves the progress as it was.
    if (!hit || ball == nullptr || !ball_item) {
        return;
    }
    // With a resolved count of 5, hits one to four stop here; the fifth resets the progress to
    // zero and goes on.
    if (!RuleHelpers::count_to(ctx, STATE_PROGRESS, _hits(ctx))) {
        return;
    }
    CommandRuntime* runtime = RuleHelpers::command_runtime(ctx);
    BoardActionServices* services = runtime != nullptr ? runtime->action_services() : nullptr;
    const int64_t clones = services != nullptr ? services->resolve_split_layers(split_layers)
                                               : std::max<int64_t>(1, split_layers);
    const eng::Vector2 velocity = BallMotion::velocity(ball);
    // A ball nearly at rest has no usable heading, so the fan is then turned from (0, 1).
    const eng::Vector2 forward = BallMotion::direction_or(velocity, eng::Vector2(0.0, 1.0));
    StatModifierRegistry* registry = ctx.stat_registry();
    const double score = ball_item->get_stat_value(StatId::SCORE, registry, ball_item->score_value);
    const double multiplier = ball_item->get_multiplier_value(registry);
    const double damage = ball_item->get_damage_value(registry);
    const eng::Vector2 at = ball->get_global_position();
    for (int64_t i = 0; i < clones; ++i) {
        auto clone = std::dynamic_pointer_cast<BallItem>(ball_item->clone_item());
        if (!clone) {
            continue;
        }
        // The cast keeps this a real division: three clones pass 1/3, where whole numbers would
        // give 0.
        SplitShare::apply(*clone, score, multiplier, damage, 1.0 / static_cast<double>(clones));
        const eng::Vector2 direction =
            forward.rotated(SplitShare::fan_angle(i, clones, FAN_SPREAD, SINGLE_SPREAD));
        auto spawn = SpawnBallCommand::make(clone, ctx.source_for_owner());
        spawn->target_position = at + direction * spawn_radius;
        spawn->feedback_position = at;
        spawn->spawn_source_item = ball_item;
        spawn->generation_kind = "split";
        spawn->split_settlement_source_ball_id = ball_item->id();
        // A parent at speed 400 with ratio 0.65 starts its clones at 260; a parent at rest gives
        // them no speed.
        spawn->initial_velocity = direction * (velocity.length() * speed_ratio);
        ctx.commit_command(spawn);
    }
}

eng::Array SlimeSplitOnBumps::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(_hits(context)), eng::Variant(RuleHelpers::resolved_count(
                                                        *this, context, VALUE_SPLIT_LAYERS, split_layers))};
}

}  // namespace game
