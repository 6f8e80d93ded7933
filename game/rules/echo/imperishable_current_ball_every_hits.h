/*
 * Declares a relic rule that keeps no contact counter of its own: it derives its progress from the
 * hit event and stores it only for the badge. The two public numbers are its defaults, which
 * describe_tunables exposes under their names.
 */
#pragma once

#include <string>
#include <vector>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;

/// A relic giving the hitting ball imperishable charges on every Nth peg contact of its fire;
/// "progress" holds the last hit's contact count modulo N.
class ImperishableCurrentBallEveryHits : public RuleKind<ImperishableCurrentBallEveryHits>,
                                         public StateBadgeSource {
public:
    static constexpr const char* BINDING_ID = "imperishable_current_ball_every_hits";
    static constexpr const char* RULE_CLASS = "ImperishableCurrentBallEveryHits";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.imperishable_current_ball_every_hits";
    // Must match the name given in describe_tunables, since the interval is resolved under this
    // key with the field as fallback.
    static constexpr const char* VALUE_HITS_PER_CHARGE = "hits_per_charge";
    static constexpr const char* STATE_PROGRESS = "progress";
    // NextHitImperishableTempDestroy uses this constant too.
    static constexpr const char* KEYWORD_IMPERISHABLE = "imperishable";

    int64_t hits_per_charge = 3;
    int64_t charges = 1;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

    void on_peg_hit(RuleContext& ctx);

private:
    int64_t _every(RuleContextView view) const;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    // Passes the configured fields, not the interval that _every resolves for a hit.
    eng::Array _text_args(RuleTextContext* /*context*/, bool /*rich*/) const override {
        return eng::Array{eng::Variant(hits_per_charge), eng::Variant(charges)};
    }
};

}  // namespace game
