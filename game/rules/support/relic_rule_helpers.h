#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/dictionary.h"
#include "engine/core/math.h"
#include "game/items/rules/rule_state_badge.h"

namespace game {

class Item;
class ItemRule;
class PegItem;
class RuleContext;

/// What the relic rules share: the hit peg's item, the bag-active test, and the destroy counter
/// that two payout relics grow run-wide ball score with. Stateless.
class RelicRuleHelpers {
public:
    RelicRuleHelpers() = delete;

    /// The "target_peg" participant's item when it is a peg item, else its peg node's item.
    static std::shared_ptr<PegItem> target_peg_item(const RuleContext& ctx);
    /// A relic whose definition lets it act from the bag.
    static bool is_bag_active(const Item* item);

    /// Layers of a destroy counter: the stored "layers", else floor(count / per).
    static int64_t counter_layers(const eng::Dictionary& state, int64_t count, int64_t per);
    /// The granted bonus: the stored "bonus", else layers for `count` times `step`.
    static double counter_bonus(const eng::Dictionary& state, int64_t count, int64_t per, double step);
    /// Counts one payout in the owner's state; every `per`-th one adds `step` to the run-wide
    /// "score" modifier `modifier_key` of `scope` and shows "+step Score" at the payout.
    static void count_payout(RuleContext& ctx, int64_t per, double step, const std::string& modifier_key,
                             const std::string& scope, eng::Vector2 position);
    /// STACKS, BONUS_SCORE and PROGRESS of a destroy counter; `progress_max` as configured.
    static std::vector<RuleStateBadgeRef> counter_badges(const eng::Dictionary& state, int64_t per,
                                                         double step, int64_t progress_max);
};

}  // namespace game
