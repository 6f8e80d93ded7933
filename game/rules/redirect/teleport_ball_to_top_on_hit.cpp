/*
 * Teleports the ball that hits this peg, subject to a chance, a limit per ball and a limit for the
 * round. Both counts live in the owner's state, are raised by `on_peg_hit` and are cleared by
 * `on_round_start`. A negative limit means no limit, and a limit of 0 blocks every teleport. The
 * teleport that reaches the round limit also destroys the peg.
 */
#include "game/rules/redirect/teleport_ball_to_top_on_hit.h"

#include <cmath>

#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/teleport_ball_command.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/rules/per_ball_limit_key_script.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void TeleportBallToTopOnHit::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("chance", &chance);
    tunables.add("per_ball_limit", &per_ball_limit);
    tunables.add("round_total_limit", &round_total_limit);
}

void TeleportBallToTopOnHit::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::TARGET_PEG, &TeleportBallToTopOnHit::on_peg_hit);
    // The second binding has its own id suffix to keep it apart from the hit binding, and runs for
    // board pegs, since a round start needs no hit on this peg.
    RuleHelpers::bind(registry, owner, this, rule_index, std::string(BINDING_ID) + ".round_start",
                      ActionType::ROUND_START, ActionPhase::AFTER, ActionRole::BOARD_PEG,
                      &TeleportBallToTopOnHit::on_round_start);
}

void TeleportBallToTopOnHit::on_peg_hit(RuleContext& ctx) {
    BallActor* ball = RuleHelpers::ball_node(ctx);
    if (!RuleHelpers::valid_hit(ctx) || ball == nullptr) {
        return;
    }
    // Checked before the chance, so a peg that has used up its round limit makes no roll. A chance
    // of 100 or more, or of 0 or less, is settled without a roll too.
    const int64_t total = ctx.get_owner_state(STATE_ROUND_TOTAL_COUNT, int64_t{0}).as_int();
    if (round_total_limit >= 0 && total >= round_total_limit) {
        return;
    }
    // The roll comes before the per-ball limit, so a ball over its limit still draws.
    if (chance < 100 && (chance <= 0 || !RuleHelpers::roll_chance(ctx, static_cast<double>(chance)))) {
        return;
    }
    // No dictionary is stored before the first counted hit of a round, so the counts then start
    // empty.
    eng::Variant stored = ctx.get_owner_state(STATE_COUNTS);
    eng::Dictionary counts = stored.is_dictionary() ? stored.as_dictionary() : eng::Dictionary();
    const std::string key = PerBallLimitKeyScript::for_target(ctx.source_ball().get());
    const int64_t ball_count = counts.get(key, int64_t{0}).as_int();
    // With a limit of 2, a ball teleports at counts 0 and 1 and is stopped at 2; other balls have
    // their own keys and are not affected.
    if (per_ball_limit >= 0 && ball_count >= per_ball_limit) {
        ctx.set_owner_state(STATE_COUNTS, counts);
        return;
    }
    ctx.commit_command(TeleportBallCommand::make(ball, ctx.source_for_owner()));
    // Counted only while a limit per ball is set; otherwise the dictionary is stored back
    // unchanged.
    if (per_ball_limit >= 0) {
        counts[key] = ball_count + 1;
    }
    ctx.set_owner_state(STATE_COUNTS, counts);
    if (round_total_limit < 0) {
        return;
    }
    ctx.set_owner_state(STATE_ROUND_TOTAL_COUNT, total + 1);
    const ActionTargetRef target = ctx.primary_peg();
    PegActor* peg = target ? target->peg.get() : nullptr;
    // `total` was read before this teleport, hence the + 1: with a limit of 3, the hit that finds
    // 2 stores 3 and destroys the peg.
    if (total + 1 >= round_total_limit && peg != nullptr) {
        RuleHelpers::commit_self_destroy(ctx, peg, ball, "temp");
    }
}

// Clears both counts together, so every ball and the peg itself start the round with their full
// limits.
void TeleportBallToTopOnHit::on_round_start(RuleContext& ctx) {
    ctx.clear_owner_state(STATE_COUNTS);
    ctx.clear_owner_state(STATE_ROUND_TOTAL_COUNT);
}

std::vector<RuleStateBadgeRef> TeleportBallToTopOnHit::get_state_badges(RuleTextContext& context) {
    if (round_total_limit < 0) {
        return {};
    }
    // The limit is resolved as a real number, then rounded to the nearest whole one for the badge.
    const int64_t maximum = std::llround(
        resolve_rule_real(&context, VALUE_ROUND_TOTAL_LIMIT, static_cast<double>(round_total_limit)));
    return RuleHelpers::progress_badge(context, STATE_ROUND_TOTAL_COUNT, eng::Variant(maximum));
}

// The suffix names the limits in force: a chance of 25 with 2 per ball and no round limit ends in
// ".chance_limited".
std::string TeleportBallToTopOnHit::_text_key(RuleTextContext* /*context*/) const {
    std::string key = std::string("rule.") + BINDING_ID + (chance >= 100 ? ".guaranteed" : ".chance");
    if (per_ball_limit >= 0 && round_total_limit >= 0) {
        key += "_ball_and_round_limited";
    } else if (per_ball_limit >= 0) {
        key += "_limited";
    } else if (round_total_limit >= 0) {
        key += "_round_limited";
    }
    return key;
}

// Follows the same conditions as `_text_key`, in the order chance, ball limit, round limit, so
// that the arguments fit the chosen text; the example there yields 25 and 2.
eng::Array TeleportBallToTopOnHit::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    eng::Array args;
    if (chance < 100) {
        args.push_back(eng::Variant(chance));
    }
    if (per_ball_limit >= 0) {
        args.push_back(eng::Variant(per_ball_limit));
    }
    if (round_total_limit >= 0) {
        args.push_back(eng::Variant(round_total_limit));
    }
    return args;
}

}  // namespace game
