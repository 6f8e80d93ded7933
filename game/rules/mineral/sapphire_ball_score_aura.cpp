/*
 * Supplies a flat bonus to the ball's base score that grows with the owner's level. The score
 * query and the badge both go through `bonus_for`, so the shown number follows the same formula as
 * the scored one.
 */
#include "game/rules/mineral/sapphire_ball_score_aura.h"

#include <algorithm>

#include "game/items/peg_item.h"
#include "game/items/rules/rule_text_context.h"

namespace game {

void SapphireBallScoreAura::describe_tunables(RuleTunables& tunables) {
    ItemRule::describe_tunables(tunables);
    tunables.add("score_per_level", &score_per_level);
}

// Level 4 at 3.0 per level gives 12.0; a null owner or a level below 1 counts as level 1 and gives
// 3.0.
double SapphireBallScoreAura::bonus_for(const Item* owner) const {
    const int64_t level = owner != nullptr ? std::max<int64_t>(1, owner->level) : 1;
    return static_cast<double>(level) * score_per_level;
}

double SapphireBallScoreAura::get_hit_score_ball_base_bonus(RuleActionPort& /*context*/, PegItem& peg_item) {
    return bonus_for(&peg_item);
}

std::vector<RuleStateBadgeRef> SapphireBallScoreAura::get_state_badges(RuleTextContext& context) {
    if (context.run_state == nullptr) {
        return {};
    }
    return {RuleStateBadge::make(RuleStateBadge::StatKey::BONUS_SCORE,
                                 eng::Variant(format_number(bonus_for(context.item))))};
}

// The text gets the rate per level, while the badge shows the total for the item's level.
eng::Array SapphireBallScoreAura::_text_args(RuleTextContext* /*context*/, bool /*rich*/) const {
    return eng::Array{eng::Variant(format_number(score_per_level))};
}

}  // namespace game
