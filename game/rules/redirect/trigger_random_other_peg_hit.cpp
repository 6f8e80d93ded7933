/*
 * Turns a settled hit on the owner peg into one queued relay command; no peg is hit directly here.
 * The handler checks the hit and its chain depth, settles the chance, gathers eligible pegs from
 * the board, shuffles them and passes the first few on with the same ball and the original hit.
 * The text methods read the chance and count through the text context.
 */
#include "game/rules/redirect/trigger_random_other_peg_hit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/rng.h"
#include "game/actions/commands/queue_relay_chain_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/ball_item.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void TriggerRandomOtherPegHit::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("chance", &chance);
    tunables.add("target_count", &target_count);
}

void TriggerRandomOtherPegHit::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::AFTER,
                      ActionRole::TARGET_PEG, &TriggerRandomOtherPegHit::on_peg_hit);
}

int64_t TriggerRandomOtherPegHit::_target_count(RuleContextView view) const {
    return RuleHelpers::resolved_count(*this, view, VALUE_TARGET_COUNT, target_count);
}

void TriggerRandomOtherPegHit::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    const ActionTargetRef target = ctx.primary_peg();
    PegActor* hit_peg = target ? target->peg.get() : nullptr;
    BallActor* ball = RuleHelpers::ball_node(ctx);
    // The depth test comes before the chance, so a hit at depth 256 ends without a roll, while one
    // at depth 255 can still relay.
    if (!hit || hit_peg == nullptr || ball == nullptr || hit->effect_chain_depth >= MAX_RELAY_CHAIN_DEPTH) {
        return;
    }
    // Only a chance from 1 to 99 reaches roll_chance: 100 or more always passes, 0 or less always
    // stops.
    if (chance < 100 && (chance <= 0 || !RuleHelpers::roll_chance(ctx, static_cast<double>(chance)))) {
        return;
    }
    const std::shared_ptr<BallItem> ball_item = ball->item();
    std::vector<PegActor*> candidates;
    for (PegActor* peg : ctx.board_peg_nodes()) {
        if (peg == nullptr || peg == hit_peg || !peg->peg_item() || peg->is_disabled() ||
            peg->is_board_empty_slot()) {
            continue;
        }
        // A peg whose item generated this ball is passed over, so the ball is not relayed to its
        // own source.
        if (ball_item && ball_item->is_generated_by(peg->peg_item().get())) {
            continue;
        }
        candidates.push_back(peg);
    }
    if (candidates.empty()) {
        return;
    }
    eng::Rng::global().shuffle(candidates);
    // Cutting a shuffled list draws without replacement. The minimum keeps resize from growing the
    // list with null pegs: a count of 3 with 2 candidates relays to both.
    candidates.resize(std::min(candidates.size(), static_cast<size_t>(_target_count(ctx))));
    ctx.commit_command(QueueRelayChainCommand::make(hit_peg, candidates, ball, hit, ctx.source_for_owner()));
}

std::string TriggerRandomOtherPegHit::_text_key(RuleTextContext* context) const {
    const double resolved = resolve_rule_real(context, VALUE_CHANCE, static_cast<double>(chance));
    return resolved >= 100.0 ? "rule.trigger_random_other_peg_hit.guaranteed"
                             : "rule.trigger_random_other_peg_hit.chance";
}

eng::Array TriggerRandomOtherPegHit::_text_args(RuleTextContext* context, bool /*rich*/) const {
    const int64_t resolved_chance =
        std::llround(resolve_rule_real(context, VALUE_CHANCE, static_cast<double>(chance)));
    if (resolved_chance >= 100) {
        return eng::Array{eng::Variant(_target_count(context))};
    }
    return eng::Array{eng::Variant(resolved_chance), eng::Variant(_target_count(context))};
}

}  // namespace game
