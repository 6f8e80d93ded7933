#pragma once

#include <memory>

#include "game/items/rules/rule_binding.h"

namespace game {

class RuleContext;

/// Built-in landing rule bound on every board without owner: puts the landing ball's own score
/// and multiplier into the landing's settlement, the multiplier explained as one entry per item
/// that changed it. The board's action runtime registers a fresh one at every registry rebuild.
class DefaultBucketBallBaseRule {
public:
    static constexpr const char* RULE_ID = "system.bucket_ball_base";

    void execute(RuleContext& context);

    /// The binding on ("bucket_land", "modify", "source_ball"), priority 0, keeping a new rule alive.
    static RuleBindingRef make_binding();
};

}  // namespace game
