#include "game/items/rules/rule_action_port.h"

#include "game/items/peg_item.h"

namespace game {

double RuleActionPort::add_shared_hit_scores(const std::vector<HitScoreShare>& shares, double factor,
                                             const ItemRef& target_item, double total) {
    // Starts from the caller's total: with factor 2, shares of 3 and 0 on a total of 10 make one
    // entry of 6 and return 16.
    double added = total;
    for (const HitScoreShare& share : shares) {
        const double amount = share.value * factor;
        if (amount > 0.0) {
            add_hit_score(amount, share.item, target_item);
            added += amount;
        }
    }
    return added;
}

}  // namespace game
