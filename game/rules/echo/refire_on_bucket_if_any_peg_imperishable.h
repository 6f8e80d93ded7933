#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/itemtext/feedback_text.h"

namespace game {

class RuleContext;

/// A peg that refires every landing ball by spending one imperishable charge of any peg on the
/// board (the first in slot order that holds one). No echo is spent and the round's limit of 99
/// does not apply; of several such pegs only the first in board order acts on a landing.
class RefireOnBucketIfAnyPegImperishable : public RuleKind<RefireOnBucketIfAnyPegImperishable> {
public:
    static constexpr const char* BINDING_ID = "refire_on_bucket_if_any_peg_imperishable";
    static constexpr const char* RULE_CLASS = "RefireOnBucketIfAnyPegImperishable";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.refire_on_bucket_if_any_peg_imperishable";

    /// A feedback key.
    std::string feedback_text = FeedbackText::REFIRE;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_bucket_land(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
