/*
 * Gathers the small steps that rule handlers repeat: reading participants and destroy events from
 * the context, counting in the owner's state, rolling chances, and committing commands or effects.
 * The class passes everything through its arguments; progress between calls lives in the owner's
 * state under the key the caller names. Lookups answer a missing participant with null or an unset
 * position, and the text helpers skip an unset position, so a caller can pass one on unchecked.
 */
#include "game/rules/support/rule_helpers.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "engine/core/rng.h"
#include "game/actions/action_runtime.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/effects/keyword_delta_effect.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/bucket_actor.h"
#include "game/items/item_rule.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"
#include "game/items/rules/action_target.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/run_state.h"

namespace game {

std::shared_ptr<DestroyPayoutEvent> RuleHelpers::payout_event(const RuleContext& ctx) {
    // The "destroy_payout_event" entry takes precedence; "destroy_event" is read when the first
    // yields no payout event.
    auto record = ctx.get_payload("destroy_payout_event").object<DestroyPayoutEvent>();
    return record ? record : ctx.get_payload("destroy_event").object<DestroyPayoutEvent>();
}

std::shared_ptr<DestroyPayoutEvent> RuleHelpers::counted_payout(const RuleContext& ctx, bool ball_destroy,
                                                                bool peg_destroy) {
    std::shared_ptr<DestroyPayoutEvent> payout = payout_event(ctx);
    // Each flag rejects just its own kind, so a payout that reports neither kind passes even with
    // both flags false.
    if (!payout || (payout->is_ball_destroy() && !ball_destroy) ||
        (payout->is_peg_destroy() && !peg_destroy)) {
        return nullptr;
    }
    return payout;
}

std::shared_ptr<DestroyPayoutEvent> RuleHelpers::own_temp_peg_payout(const RuleContext& ctx) {
    const std::shared_ptr<DestroyPayoutEvent> payout = payout_event(ctx);
    const ItemRef owner = ctx.owner ? ctx.owner->item : nullptr;
    // The owner is compared by address, so the payout must carry the very same item object;
    // another peg with equal content does not match.
    if (!payout || !payout->is_peg_destroy() || !payout->is_temp_destroy() || !owner ||
        static_cast<const Item*>(payout->peg_item.get()) != owner.get()) {
        return nullptr;
    }
    return payout;
}

// The peg is both the target and the source of its own destruction. A null ball is allowed and
// leaves the command's source ball as make set it.
void RuleHelpers::commit_self_destroy(RuleContext& ctx, PegActor* peg, BallActor* ball, DestroyKind kind) {
    auto destroy = DestroyPegCommand::make(peg, kind, ctx.source_for_owner());
    destroy->source_kind = PegDestroyEvent::Source::SELF;
    if (ball != nullptr) {
        destroy->source_ball = ActorLink<BallActor>(ball);
    }
    destroy->source_peg = ActorLink<PegActor>(peg);
    ctx.commit_command(destroy);
}

// Reads the item from the live node alone, unlike landing_ball_item, which takes the item recorded
// in the target first and asks the node as a fallback.
std::shared_ptr<BallItem> RuleHelpers::_node_ball_item(const RuleContext& ctx) {
    const ActionTargetRef ball = ctx.source_ball();
    if (!ball) {
        return nullptr;
    }
    BallActor* node = ball->ball.get();
    return node != nullptr ? node->item() : nullptr;
}

ItemRef RuleHelpers::landing_ball_item(const RuleContext& ctx) {
    const ActionTargetRef ball = ctx.source_ball();
    if (!ball) {
        return nullptr;
    }
    if (ball->item) {
        return ball->item;
    }
    BallActor* node = ball->ball.get();
    return node != nullptr ? node->item() : nullptr;
}

BallActor* RuleHelpers::ball_node(const RuleContext& ctx) {
    const ActionTargetRef ball = ctx.source_ball();
    return ball ? ball->ball.get() : nullptr;
}

BucketActor* RuleHelpers::landed_bucket_node(const RuleContext& ctx) {
    const ActionTargetRef bucket = ctx.landed_bucket();
    return bucket ? bucket->bucket.get() : nullptr;
}

eng::Vector2 RuleHelpers::landed_feedback_position(const RuleContext& ctx) {
    const BucketActor* bucket = landed_bucket_node(ctx);
    return bucket != nullptr ? bucket->get_score_feedback_position() : eng::Vector2::unset();
}

// One cast down to the whole runtime; the views are its bases, so each is then a plain
// conversion.
RunCatalog* RuleHelpers::catalog(GameplayBoard* board) {
    // The cast gives null for a null board as well as for a board that is not an ActionRuntime.
    return dynamic_cast<ActionRuntime*>(board);
}

BoardMembers* RuleHelpers::members(GameplayBoard* board) {
    return dynamic_cast<ActionRuntime*>(board);
}

BoardFields* RuleHelpers::fields(GameplayBoard* board) {
    return dynamic_cast<ActionRuntime*>(board);
}

CommandRuntime* RuleHelpers::command_runtime(GameplayBoard* board) {
    return dynamic_cast<ActionRuntime*>(board);
}

BoardMembers* RuleHelpers::members(const RuleContext& ctx) {
    return ctx.action_runtime();
}

BoardFields* RuleHelpers::fields(const RuleContext& ctx) {
    return ctx.action_runtime();
}

CommandRuntime* RuleHelpers::command_runtime(const RuleContext& ctx) {
    return ctx.action_runtime();
}

int64_t RuleHelpers::thresholds_crossed(int64_t before, int64_t after, int64_t every) {
    if (every < 1) {
        return 0;
    }
    // Counts the multiples of `every` passed on the way up: from 7 to 16 by 5 gives 3 - 1 = 2.
    // Division truncates toward zero, so going from -3 to 3 by 5 gives 0.
    return after / every - before / every;
}

// Adds one hit and keeps the remainder, so progress beyond a threshold is not lost. With `every`
// 5, a stored 4 becomes 5 and gives one trigger with 0 left. If the threshold has dropped and 12
// is stored, 13 gives two triggers and leaves 3.
int64_t RuleHelpers::count_triggers(RuleContext& ctx, std::string_view key, int64_t every) {
    const int64_t per = std::max<int64_t>(1, every);
    int64_t progress = ctx.bump_owner_state(key, 1);
    const int64_t triggers = progress / per;
    progress -= triggers * per;
    ctx.set_owner_state(key, progress);
    return triggers;
}

// Unlike count_triggers, this fires at most once per call and drops any surplus: a stored 12 with
// threshold 5 returns true and restarts at 0. From a count of 0 or more, a threshold of 1 or less
// fires on every call.
bool RuleHelpers::count_to(RuleContext& ctx, std::string_view key, int64_t threshold) {
    if (ctx.bump_owner_state(key, 1) < threshold) {
        return false;
    }
    ctx.set_owner_state(key, int64_t{0});
    return true;
}

int64_t RuleHelpers::resolved_count(const ItemRule& rule, RuleContextView view, std::string_view value_key,
                                    int64_t base) {
    // Rounding comes before the lower limit: 2.5 becomes 3, while 0.4 becomes 0 and is then raised
    // to 1. Callers can therefore divide by the result.
    return std::max<int64_t>(
        1, std::llround(rule.resolve_rule_real(view, value_key, static_cast<double>(base))));
}

std::vector<RuleStateBadgeRef> RuleHelpers::progress_badge(RuleTextContext& context,
                                                           std::string_view state_key,
                                                           const eng::Variant& maximum) {
    if (context.run_state == nullptr) {
        return {};
    }
    return {RuleStateBadge::make(RuleStateBadge::StatKey::PROGRESS,
                                 eng::Variant(context.get_state(state_key, int64_t{0}).as_int()), maximum)};
}

bool RuleHelpers::roll_chance(const RuleContext& ctx, double chance) {
    // With a run, its luck takes part in the roll; without one, the plain roll below decides.
    if (ctx.run_state != nullptr) {
        return RunState::roll_chance_with_luck(chance, RunState::LuckDirection::GOOD_CHANCE,
                                               ctx.run_state->luck);
    }
    // The chance is in percent and the draw is a whole number, so a fraction has no effect: 25.5
    // passes the same draws as 25.
    return static_cast<double>(eng::Rng::global().randi_range(1, 100)) <= chance;
}

bool RuleHelpers::approx_equal(double a, double b) {
    // The tolerance scales with `a` alone, so swapping the arguments can change a borderline
    // result. For a = 1000000 it is 10; near zero the fixed 0.00001 takes over.
    const double tolerance = std::max(0.00001, std::abs(a) * 0.00001);
    return std::abs(a - b) < tolerance;
}

bool RuleHelpers::approx_zero(double value) {
    return std::abs(value) < 0.00001;
}

void RuleHelpers::push_keyword_delta(RuleContext& ctx, ItemRef target, const std::string& keyword_id,
                                     int64_t delta, eng::Vector2 feedback_position) {
    auto effect = KeywordDeltaEffect::make(std::move(target), keyword_id, delta, ctx.source_for_owner());
    effect->feedback_position = feedback_position;
    ctx.push_effect(effect);
}

void RuleHelpers::show_text(RuleContext& ctx, const std::string& text, eng::Vector2 position,
                            eng::Dictionary extra_params) {
    if (text.empty() || position.is_unset()) {
        return;
    }
    // A record let go earlier, filled in place: a hit may show a few of these.
    EmitVfxCommandRef command =
        EmitVfxCommand::make_in_place("ui.feedback_text", position, ctx.source_for_owner());
    // Assigning the whole dictionary replaces whatever parameters the reused record held. It has
    // to come before the text is added, or the text would be overwritten.
    command->params = std::move(extra_params);
    command->params.emplace("text", text);
    ctx.commit_command(std::move(command));
}

void RuleHelpers::show_multiplier(RuleContext& ctx, double multiplier, eng::Vector2 position) {
    // Tested here as well as in the overload below, so no source reference is requested for a text
    // that will not be shown.
    if (position.is_unset()) {
        return;
    }
    show_multiplier(ctx, multiplier, position, ctx.source_for_owner());
}

void RuleHelpers::show_multiplier(RuleContext& ctx, double multiplier, eng::Vector2 position,
                                  ActionSourceRef source) {
    if (position.is_unset()) {
        return;
    }
    EmitVfxCommandRef command =
        EmitVfxCommand::make_in_place("ui.multiplier_text", position, std::move(source));
    command->show_multiplier_of(multiplier);
    ctx.commit_command(std::move(command));
}

}  // namespace game
