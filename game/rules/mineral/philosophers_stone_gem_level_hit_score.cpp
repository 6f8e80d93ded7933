/*
 * Scores a hit on a gem by the levels of the gems on the board, and shows a matching sum in the
 * item's text and badge. The two sums take separate paths. A hit walks the live peg nodes and asks
 * the board which items count as gems, while text and badge go through `run_level_sum`, which
 * needs only the run's layout, item pool and relics. Both count a level below 1 as 1, so a change
 * to that rule belongs in both places.
 */
#include "game/rules/mineral/philosophers_stone_gem_level_hit_score.h"

#include <algorithm>

#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"
#include "game/items/peg_item.h"
#include "game/items/relic_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/items/rules/tag_grant_source.h"
#include "game/items/run_state.h"
#include "game/rules/support/relic_rule_helpers.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

namespace {

/// The board's effective-tag query where the board offers one, else the item's own tags.
bool board_gem(const RuleContext& ctx, const Item* item) {
    // The runtime and its services may each be missing, and then only the item's own tag counts.
    // `item` is dereferenced in that case, so callers check it for null first.
    CommandRuntime* runtime = RuleHelpers::command_runtime(ctx);
    BoardActionServices* services = runtime != nullptr ? runtime->action_services() : nullptr;
    return services != nullptr ? services->item_has_effective_tag(item, Item::Tag::GEM)
                               : item->has_tag(Item::Tag::GEM);
}

// Asks each rule of the relic that can grant tags whether it makes `item` a gem; rules of other
// kinds fail the cast and are passed over.
bool relic_grants_gem(const RelicItem& relic, const Item* item) {
    return std::any_of(relic.rules.begin(), relic.rules.end(), [item](const ItemRuleRef& rule) {
        const auto* source = dynamic_cast<const TagGrantSource*>(rule.get());
        return source != nullptr && source->grants_effective_tag(Item::Tag::GEM, item, nullptr);
    });
}

}  // namespace

void PhilosophersStoneGemLevelHitScore::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    RuleHelpers::bind(registry, owner, this, rule_index, BINDING_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
                      ActionRole::EQUIPPED_RELIC, &PhilosophersStoneGemLevelHitScore::on_peg_hit);
}

// Leaves without scoring unless the hit is valid and its peg is a gem. With gems of levels 1, 3
// and 0 on the board the sum is 1 + 3 + 1 = 5, so a ball score of 20 adds 20 x 0.1 x 5 = 10.
void PhilosophersStoneGemLevelHitScore::on_peg_hit(RuleContext& ctx) {
    if (!RuleHelpers::valid_hit(ctx)) {
        return;
    }
    const std::shared_ptr<PegItem> peg_item = RelicRuleHelpers::target_peg_item(ctx);
    if (!peg_item || !board_gem(ctx, peg_item.get())) {
        return;
    }
    int64_t level_sum = 0;
    for (PegActor* node : ctx.board_peg_nodes()) {
        const std::shared_ptr<PegItem> item = node != nullptr ? node->peg_item() : nullptr;
        // Nothing here leaves out the peg being hit, so its own level counts too if it is among
        // the nodes.
        if (item && !node->is_board_empty_slot() && board_gem(ctx, item.get())) {
            level_sum += std::max<int64_t>(1, item->level);
        }
    }
    if (level_sum <= 0) {
        return;
    }
    const double ball_score = _hit_score_ball_stat_score(ctx, RuleHelpers::ball_item(ctx).get());
    const double extra = ball_score * HIT_SCORE_LAYER_BALL_SCORE_FACTOR * static_cast<double>(level_sum);
    // Written as a negation so that a NaN is turned away along with zero and negative scores.
    if (!(extra > 0.0)) {
        return;
    }
    ctx.add_hit_score(extra, ctx.owner ? ctx.owner->item : nullptr, peg_item);
}

int64_t PhilosophersStoneGemLevelHitScore::run_level_sum(const RunState* run_state) {
    if (run_state == nullptr) {
        return 0;
    }
    // Gathered once, ahead of the placements, so each placed item is tested against the active
    // relics alone. The raw pointers stay valid because the pool keeps the relics and is not
    // changed here.
    std::vector<const RelicItem*> granting;
    const auto& equipped = run_state->equipped_relic_ids;
    for (const ItemRef& item : run_state->item_pool) {
        const auto* relic = dynamic_cast<const RelicItem*>(item.get());
        if (relic == nullptr) {
            continue;
        }
        const bool is_equipped = std::find(equipped.begin(), equipped.end(), relic->id()) != equipped.end();
        if (is_equipped || relic->active_in_bag()) {
            granting.push_back(relic);
        }
    }
    int64_t sum = 0;
    // Goes by placement, not by pool: an item that is owned but not placed adds nothing, and an id
    // placed twice would count twice.
    for (const RunState::PegPlacement& placement : run_state->peg_layout) {
        auto found =
            std::find_if(run_state->item_pool.begin(), run_state->item_pool.end(),
                         [&](const ItemRef& item) { return item && item->id() == placement.item_id; });
        // A placement whose id matches no pool item is skipped.
        if (found == run_state->item_pool.end()) {
            continue;
        }
        const Item* item = found->get();
        // The item's own tag is tested first, so the relics are asked only about items without it.
        const bool gem = item->has_tag(Item::Tag::GEM) ||
                         std::any_of(granting.begin(), granting.end(), [item](const RelicItem* relic) {
                             return relic_grants_gem(*relic, item);
                         });
        if (gem) {
            sum += std::max<int64_t>(1, item->level);
        }
    }
    return sum;
}

std::vector<RuleStateBadgeRef> PhilosophersStoneGemLevelHitScore::get_state_badges(RuleTextContext& context) {
    if (context.run_state == nullptr) {
        return {};
    }
    return {RuleStateBadge::make(RuleStateBadge::StatKey::STACKS,
                                 eng::Variant(run_level_sum(context.run_state)))};
}

// Must choose by the same condition as `_text_args`: the runtime text goes with one argument, the
// plain text with none. Card views, a missing run and a sum of 0 all get the plain text.
std::string PhilosophersStoneGemLevelHitScore::_text_key(RuleTextContext* context) const {
    const bool detail = context != nullptr && !context->is_card_view();
    return detail && run_level_sum(context->run_state) > 0 ? RUNTIME_TEXT_KEY : TEXT_KEY;
}

eng::Array PhilosophersStoneGemLevelHitScore::_text_args(RuleTextContext* context, bool /*rich*/) const {
    const bool detail = context != nullptr && !context->is_card_view();
    const int64_t sum = detail ? run_level_sum(context->run_state) : 0;
    return sum > 0 ? eng::Array{eng::Variant(sum)} : eng::Array{};
}

}  // namespace game
