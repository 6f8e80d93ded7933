/*
 * Turns each direct ball hit on a peg into a burst of queued chain hits on randomly chosen other
 * pegs, and counts those direct hits in owner state. When the count reaches its limit, the peg is
 * transformed into one of two catalogue pegs that is neither in the run's item pool nor on the
 * board. If no such peg can be made, it is destroyed permanently. Effects, transformation and
 * destruction go through committed commands, while chain hits are enqueued as actions.
 */
#include "game/rules/space/supernova_behavior.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "game/actions/board/run_catalog.h"
#include "game/actions/commands/destroy_peg_command.h"
#include "game/actions/commands/emit_vfx_command.h"
#include "game/actions/commands/transform_peg_command.h"
#include "game/actions/rule_context.h"
#include "game/items/ball_actor.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_destroy_event.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/run_state.h"
#include "game/rules/space/space_chain_hit.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void SupernovaBehavior::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hits_to_burst", &hits_to_burst);
    tunables.add("max_effect_chain_depth", &max_effect_chain_depth);
    tunables.add("max_chain_peg_targets", &max_chain_peg_targets);
}

void SupernovaBehavior::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::TARGET_PEG, &SupernovaBehavior::on_peg_hit);
}

void SupernovaBehavior::on_peg_hit(RuleContext& ctx) {
    const HitEventRef hit = RuleHelpers::valid_hit(ctx);
    // Only hits at chain depth 0 count, so a hit that itself came from a chain neither starts
    // another burst nor advances the decay. The catalogue check also covers _decay, which uses the
    // catalogue without testing it again.
    if (!hit || hit->effect_chain_depth != 0 || RuleHelpers::catalog(ctx) == nullptr) {
        return;
    }
    PegActor* supernova = hit->peg.get();
    BallActor* ball = RuleHelpers::ball_node(ctx);
    if (supernova == nullptr || ball == nullptr) {
        return;
    }
    const eng::Vector2 origin = supernova->get_global_position();
    ctx.commit_command(EmitVfxCommand::make("peg.supernova_full_board_impact", origin,
                                            eng::Dictionary{{"origin", origin}}, ctx.source_for_owner()));
    const std::shared_ptr<BallItem> ball_item = ball->item();
    std::vector<PegActor*> targets;
    for (PegActor* peg : ctx.board_peg_nodes()) {
        if (SpaceChainHit::is_eligible(peg, supernova, ball_item.get())) {
            targets.push_back(peg);
        }
    }
    // Shuffling before the cut makes the kept pegs a random selection rather than the first ones
    // in board order. With 10 eligible pegs and a limit of 3, three random ones remain.
    eng::Rng::global().shuffle(targets);
    if (static_cast<int64_t>(targets.size()) > max_chain_peg_targets) {
        // A negative limit is raised to 0 before the cast; cast directly to an unsigned size it
        // would become a huge number.
        targets.resize(static_cast<size_t>(std::max<int64_t>(0, max_chain_peg_targets)));
    }
    for (PegActor* peg : targets) {
        // The depth is 0 here because of the guard above, so a maximum of 1 lets the chain hits
        // through and a maximum of 0 or less turns them off.
        if (hit->effect_chain_depth < max_effect_chain_depth) {
            ctx.enqueue_action(SpaceChainHit::make(ctx, *hit, ball, peg));
        }
    }
    // Counted even when no peg was eligible, so decay depends on direct hits alone. At the default
    // of 120, the 120th hit still queues its chain hits and then decays the peg.
    if (ctx.bump_owner_state(STATE_HIT_COUNT) >= hits_to_burst) {
        _decay(ctx, supernova, ball);
    }
}

// Expects a non-null supernova and an available catalogue, both checked by on_peg_hit.
void SupernovaBehavior::_decay(RuleContext& ctx, PegActor* supernova, BallActor* ball) {
    ctx.set_owner_state(STATE_HIT_COUNT, int64_t{0});
    const eng::Vector2 origin = supernova->get_global_position();
    ctx.commit_command(EmitVfxCommand::make("peg.supernova_decay", origin,
                                            eng::Dictionary{{"origin", origin}}, ctx.source_for_owner()));
    // Looks in the item pool and then on the board, so a peg present in only one of them still
    // counts as owned. Without a run state the board alone decides.
    const auto owned = [&](const std::string& catalog_id) {
        if (ctx.run_state != nullptr) {
            for (const ItemRef& item : ctx.run_state->item_pool) {
                if (item && item->catalog_id == catalog_id) {
                    return true;
                }
            }
        }
        for (PegActor* peg : ctx.board_peg_nodes()) {
            const std::shared_ptr<PegItem> item = peg != nullptr ? peg->peg_item() : nullptr;
            if (item && item->catalog_id == catalog_id) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> candidates;
    for (const char* catalog_id : {NEUTRON_STAR_CATALOG_ID, BLACK_HOLE_CATALOG_ID}) {
        if (!owned(catalog_id)) {
            candidates.emplace_back(catalog_id);
        }
    }
    std::shared_ptr<PegItem> product;
    if (!candidates.empty()) {
        // The last index is size minus one: two candidates give a draw of 0 or 1, a single one
        // leaves only 0.
        const int64_t pick = eng::Rng::global().randi_range(0, static_cast<int64_t>(candidates.size()) - 1);
        RunCatalog* runtime = RuleHelpers::catalog(ctx);
        auto made = runtime->get_item_template(candidates[static_cast<size_t>(pick)]);
        product = made ? std::dynamic_pointer_cast<PegItem>(made->clone_item()) : nullptr;
    }
    // Reached with no product when both pegs are owned, or when the picked template is missing or
    // is not a peg. The supernova then leaves for good instead of staying with its count reset.
    if (!product) {
        auto gone = DestroyPegCommand::make(supernova, DestroyKind::PERM, ctx.source_for_owner());
        gone->source_kind = PegDestroyEvent::Source::PEG;
        gone->source_ball = ball;
        gone->source_peg = supernova;
        ctx.commit_command(gone);
        return;
    }
    auto transform = TransformPegCommand::make(supernova->slot_index(), product, ctx.source_for_owner());
    // Both flags are cleared before the commit, so the replacement is not marked as temporary.
    product->temp = false;
    transform->mark_temp = false;
    ctx.commit_command(transform);
}

// The badge and the card both take their number from here, rounded to a whole hit.
int64_t SupernovaBehavior::_shown_hits_to_burst(RuleContextView context) const {
    return std::llround(resolve_rule_real(context, VALUE_HITS_TO_BURST, static_cast<double>(hits_to_burst)));
}

std::vector<RuleStateBadgeRef> SupernovaBehavior::get_state_badges(RuleTextContext& context) {
    return RuleHelpers::progress_badge(context, STATE_HIT_COUNT,
                                       eng::Variant(_shown_hits_to_burst(&context)));
}

eng::Array SupernovaBehavior::_text_args(RuleTextContext* context, bool /*rich*/) const {
    return eng::Array{eng::Variant(_shown_hits_to_burst(context))};
}

}  // namespace game
