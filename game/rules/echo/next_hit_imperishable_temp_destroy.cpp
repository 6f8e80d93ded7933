/*
 * Runs a two-stage cycle driven by peg hits: a counting stage that ends by setting a primed flag,
 * and a single discharge hit that clears it. Both stages live in the same handler and keep their
 * progress in the owner's state, so they continue across different balls. The badges read the same
 * two keys to show the count and the readiness.
 */
#include "game/rules/echo/next_hit_imperishable_temp_destroy.h"

#include <algorithm>
#include <cmath>

#include "game/actions/commands/destroy_ball_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/destroy_event.h"
#include "game/items/rules/rule_text_context.h"
#include "game/itemtext/feedback_text.h"
#include "game/rules/echo/imperishable_current_ball_every_hits.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void NextHitImperishableTempDestroy::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hits_to_prime", &hits_to_prime);
    tunables.add("charges", &charges);
}

void NextHitImperishableTempDestroy::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::EQUIPPED_RELIC, &NextHitImperishableTempDestroy::on_peg_hit);
}

void NextHitImperishableTempDestroy::on_peg_hit(RuleContext& ctx) {
    const std::shared_ptr<BallItem> ball = RuleHelpers::ball_item(ctx);
    if (!RuleHelpers::valid_hit(ctx) || !ball) {
        return;
    }
    BallActor* node = RuleHelpers::ball_node(ctx);
    // Checked before counting, so the hit that primes the relic never discharges it. With
    // hits_to_prime at 15, the first 15 valid hits count and the 16th discharges.
    if (ctx.get_owner_state(STATE_PRIMED, false).as_bool()) {
        ctx.set_owner_state(STATE_PRIMED, false);
        // The charge has to be pushed before the destroy command is committed, because it is what
        // keeps the ball from being removed.
        RuleHelpers::push_keyword_delta(
            ctx, ball, ImperishableCurrentBallEveryHits::KEYWORD_IMPERISHABLE, charges,
            node != nullptr ? node->get_global_position() : eng::Vector2::unset());
        // Without a ball node the charge is still given and the flag is already spent, but there
        // is nothing to destroy.
        if (node != nullptr) {
            auto destroy = DestroyBallCommand::make(node, "temp", ctx.source_for_owner());
            destroy->feedback_text = FeedbackText::text(FEEDBACK_KEY);
            destroy->source_kind = static_cast<int64_t>(DestroyEvent::Source::RELIC);
            destroy->source_ball = ActorLink<BallActor>(node);
            const ActionTargetRef target = ctx.primary_peg();
            destroy->source_peg = ActorLink<PegActor>(target ? target->peg.get() : nullptr);
            ctx.commit_command(destroy);
        }
        // The discharge hit does not count towards the next priming.
        return;
    }
    // A setting of 0 or less is treated as 1, so a single counted hit primes the relic.
    if (RuleHelpers::count_to(ctx, STATE_HIT_COUNT, std::max<int64_t>(1, hits_to_prime))) {
        ctx.set_owner_state(STATE_PRIMED, true);
    }
}

std::vector<RuleStateBadgeRef> NextHitImperishableTempDestroy::get_state_badges(RuleTextContext& context) {
    if (context.run_state == nullptr) {
        return {};
    }
    const int64_t maximum =
        std::llround(resolve_rule_real(&context, VALUE_HITS_TO_PRIME, static_cast<double>(hits_to_prime)));
    const bool primed = context.get_state(STATE_PRIMED, false).as_bool();
    return {RuleStateBadge::make(RuleStateBadge::StatKey::PROGRESS,
                                 eng::Variant(context.get_state(STATE_HIT_COUNT, int64_t{0}).as_int()),
                                 eng::Variant(maximum)),
            RuleStateBadge::make(RuleStateBadge::StatKey::STATUS,
                                 eng::Variant(_tr_rule(primed ? "rule.ready" : "rule.not_ready")))};
}

}  // namespace game
