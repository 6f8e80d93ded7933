#pragma once

#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// A relic counting every landing ("land_count", kept for the run); every Nth landing gives the
/// landing ball one echo, which the ball's own echo engine spends on that very landing.
class RefireEveryNBucketLands : public RuleKind<RefireEveryNBucketLands> {
public:
    static constexpr const char* BINDING_ID = "refire_every_n_bucket_lands";
    static constexpr const char* RULE_CLASS = "RefireEveryNBucketLands";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.refire_every_n_bucket_lands";
    static constexpr const char* VALUE_LANDS_PER_REFIRE = "lands_per_refire";
    static constexpr const char* STATE_LAND_COUNT = "land_count";

    int64_t lands_per_refire = 3;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    void on_bucket_land(RuleContext& ctx);

private:
    int64_t _every(RuleContextView view) const;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
