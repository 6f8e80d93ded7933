#pragma once

#include <vector>

#include "game/items/rules/rule_state_badge.h"

namespace game {

class RuleTextContext;

/// A rule that shows its live state as badges on the item's detail text. The item text asks only
/// in detail view with a run, and only rules visible in the item text.
class StateBadgeSource {
public:
    virtual ~StateBadgeSource() = default;

    virtual std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) = 0;
};

}  // namespace game
