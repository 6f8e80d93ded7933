#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// The imperishable keyword's rule: while its item holds a charge, a destroy request for it is
/// blocked (the item stays, the destroy event still fires) and one charge is spent by the
/// committed guard command. Guards both ball and peg requests, ahead of every other guard.
class ImperishableDestroyGuard : public RuleKind<ImperishableDestroyGuard> {
public:
    static constexpr const char* RULE_CLASS = "ImperishableDestroyGuard";
    static constexpr const char* DEFAULT_RULE_ID = "imperishable_destroy_guard";
    static constexpr int64_t PRIORITY = -100;
    static constexpr const char* BALL_BINDING_ID = "imperishable_destroy_guard.ball";
    static constexpr const char* PEG_BINDING_ID = "imperishable_destroy_guard.peg";

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override { return ""; }

    /// The handler of both bindings.
    static void guard_destroy(RuleContext& context);
};

}  // namespace game
