#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/rules/echo/imperishable_grant_taker.h"

namespace game {

class RuleContext;

/// A relic that turns every imperishable grant to a ball into as much echo. It reacts after
/// BallImperishableToBaseScore (priority 0 against -100), so with both equipped the grant becomes
/// score.
class BallImperishableToEcho : public RuleKind<BallImperishableToEcho, ImperishableGrantTaker> {
public:
    static constexpr const char* BINDING_ID = "ball_imperishable_to_echo";
    static constexpr const char* RULE_CLASS = "BallImperishableToEcho";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.ball_imperishable_to_echo";
    static constexpr int64_t TEMPORARY_REPLACEMENT_PRIORITY = 0;

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_keyword_delta(RuleContext& ctx);

private:
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
