#pragma once

#include <memory>

#include "game/items/rules/rule_binding.h"

namespace game {

class RuleContext;

/// Built-in landing rule bound on every board without owner: applies the extra multiplier that
/// some item marked on the landed bucket and has the mark used up when the landing commits. The
/// board's action runtime registers a fresh one at every registry rebuild.
class DefaultMarkedBucketMultiplierRule {
public:
    static constexpr const char* RULE_ID = "system.marked_bucket_multiplier";

    void execute(RuleContext& context);

    /// The binding on ("bucket_land", "modify", "landed_bucket"), priority 0, keeping a new rule alive.
    static RuleBindingRef make_binding();
};

}  // namespace game
