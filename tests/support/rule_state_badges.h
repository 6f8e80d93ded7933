#pragma once

#include <vector>

#include "game/items/item_rule.h"
#include "game/items/rules/rule_state_badge.h"
#include "game/items/rules/state_badge_source.h"

namespace test {

/// The badges a rule held as a plain rule shows; none when it shows no badges at all.
inline std::vector<game::RuleStateBadgeRef> state_badges(const game::ItemRuleRef& rule,
                                                         game::RuleTextContext& context) {
    auto* source = dynamic_cast<game::StateBadgeSource*>(rule.get());
    return source != nullptr ? source->get_state_badges(context) : std::vector<game::RuleStateBadgeRef>{};
}

}  // namespace test
