#include "game/rules/mineral/ruby_mineral_hit_aura.h"

#include <algorithm>
#include <typeinfo>

#include "game/actions/rule_context.h"
#include "game/items/ball_item.h"
#include "game/items/peg_item.h"
#include "game/items/rules/rule_text_context.h"
#include "game/rules/mineral/mineral_level_helpers.h"
#include "game/rules/mineral/mineral_rule_support.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

void RubyMineralHitAura::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("hit_score_layers_per_level", &hit_score_layers_per_level);
    tunables.add("repeat_count", &repeat_count);
}

void RubyMineralHitAura::setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) {
    // Its check reads the hit peg alone (and that the participant has an item, which the walk
    // asks first): one ruby's answer is every ruby's until something runs.
    RuleHelpers::bind<&RubyMineralHitAura::on_peg_hit, &RubyMineralHitAura::turns_away, true>(
        registry, owner, this, rule_index, DEFAULT_RULE_ID, ActionType::PEG_HIT, ActionPhase::MODIFY,
        ActionRole::BOARD_PEG);
}

int64_t RubyMineralHitAura::_layer_count(const Item* owner) const {
    const int64_t level = owner != nullptr ? std::max<int64_t>(1, owner->level) : 1;
    return level * hit_score_layers_per_level;
}

double RubyMineralHitAura::_layers(const Item* owner) const {
    return static_cast<double>(_layer_count(owner));
}

[[gnu::always_inline]] inline bool RubyMineralHitAura::_turns_away(const RuleContext& ctx,
                                                                   const ActionTarget& participant) const {
    if (!RuleHelpers::valid_hit(ctx) || !participant.item) {
        return true;
    }
    // Most hits are on pegs that are no mineral: the item is shared only once it is one.
    const PegItem* seen = ctx.target_peg_item_ptr();
    // MineralLevelHelpers::has_effective_tag, read in place: every ruby of the board asks.
    return seen == nullptr || (!seen->has_tag(MineralLevelHelpers::MINERAL_TAG) &&
                               !ctx.lends_tag(seen, MineralLevelHelpers::MINERAL_TAG));
}

bool RubyMineralHitAura::turns_away(const RuleContext& ctx, const ActionTarget& participant) const {
    if (_turns_away(ctx, participant)) {
        return true;
    }
    _let_through.note(ctx, participant);
    return false;
}

void RubyMineralHitAura::on_peg_hit(RuleContext& ctx) {
    // Taken first, so that no return below leaves it for a later call.
    const bool let_through = _let_through.take(ctx);
    if (!ctx.owner) {
        return;
    }
    // The walk's check has just let this very participant through, and nothing ran since.
    if (!let_through && _turns_away(ctx, *ctx.owner)) {
        return;
    }
    _score_mineral_hit(ctx, ctx.owner->item.get());
}

[[gnu::noinline]] void RubyMineralHitAura::_score_mineral_hit(RuleContext& ctx, Item* owner) {
    // Read in place, not shared: nothing this rule calls asks the context for its ball again.
    std::shared_ptr<BallItem> spare;
    const std::shared_ptr<BallItem>& ball = RuleHelpers::ball_item(ctx, spare);
    if (!ball) {
        return;
    }
    // The hit peg's own item when it is a peg item, as the participant holds it (the common case);
    // else the peg item MineralRuleSupport finds.
    // Its turn-away check has just read the hit peg's participant, which the context keeps.
    const ActionTarget* target = ctx.kept_target_peg();
    if (target == nullptr) {
        target = ctx.find_target(ActionRole::TARGET_PEG);
    }
    const ItemRef* hit = target != nullptr && target->item && typeid(*target->item) == typeid(PegItem)
                             ? &target->item
                             : nullptr;
    ItemRef found;
    if (hit == nullptr) {
        found = MineralRuleSupport::hit_peg_item(ctx);
        if (!found) {
            return;
        }
        hit = &found;
    }
    const double factor = _hit_score_factor_of(ctx, _layer_count(owner), owner) *
                          static_cast<double>(std::max<int64_t>(1, repeat_count));
    _add_hit_score_from_ball_base(ctx, ball, factor, ctx.owner->item, *hit);
}

std::vector<RuleStateBadgeRef> RubyMineralHitAura::get_state_badges(RuleTextContext& context) {
    if (context.run_state == nullptr) {
        return {};
    }
    return {RuleStateBadge::make(RuleStateBadge::StatKey::BONUS_MULT,
                                 eng::Variant(_format_hit_score_layers(&context, _layers(context.item))))};
}

}  // namespace game
