#pragma once

#include <cstdint>

#include "game/actions/action_source.h"
#include "game/items/item_rule.h"

namespace game {

class Item;
class RuleContext;
class RuleRegistry;

/// The base of the relics spent the moment they are acquired: on acquisition the kind does its
/// part (`_spend`), then the relic leaves the run without ever being equipped. The binding is
/// named after the kind's default rule id.
class ConsumeOnAcquireRule : public ItemRule {
public:
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_acquired(RuleContext& ctx);

protected:
    ConsumeOnAcquireRule() = default;
    ConsumeOnAcquireRule(const ConsumeOnAcquireRule&) = default;

    /// What the relic does as it is spent; its commands go before the relic's own removal.
    virtual void _spend(RuleContext& ctx, const ActionSourceRef& source) = 0;
};

}  // namespace game
