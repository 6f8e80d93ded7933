#pragma once

#include <memory>
#include <string>

#include "game/items/item_rule.h"

namespace game {

class RuleContext;

/// The imperishable keyword's rule: while its item holds a charge, a destroy request for it is
/// blocked (the item stays, the destroy event still fires) and one charge is spent by the
/// committed guard command. Guards both ball and peg requests, ahead of every other guard.
class ImperishableDestroyGuard : public ItemRule {
public:
    static constexpr int64_t PRIORITY = -100;
    static constexpr const char* BALL_BINDING_ID = "imperishable_destroy_guard.ball";
    static constexpr const char* PEG_BINDING_ID = "imperishable_destroy_guard.peg";

    std::shared_ptr<ItemRule> clone() const override {
        return std::make_shared<ImperishableDestroyGuard>(*this);
    }
    std::string default_rule_id() const override { return "imperishable_destroy_guard"; }
    const char* rule_class() const override { return "ImperishableDestroyGuard"; }

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::string render_description(RuleTextContext* context) override { return ""; }

    /// The handler of both bindings.
    static void guard_destroy(RuleContext& context);
};

}  // namespace game
