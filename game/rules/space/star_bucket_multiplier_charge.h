#pragma once

#include <cstdint>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class RuleContext;

/// The star: every few hits on it charge the hitting ball, whose next bucket landing gets an
/// extra bucket multiplier. Charges of balls that can never land again (bursts, spawned balls,
/// balls that left the run) are dropped at each round start.
class StarBucketMultiplierCharge : public RuleKind<StarBucketMultiplierCharge>, public StateBadgeSource {
public:
    static constexpr const char* RULE_CLASS = "StarBucketMultiplierCharge";
    static constexpr const char* DEFAULT_RULE_ID = "star_bucket_multiplier_charge";
    static constexpr const char* HIT_BINDING_ID = "star_bucket_multiplier_charge.hit";
    static constexpr const char* BUCKET_BINDING_ID = "star_bucket_multiplier_charge.bucket";
    static constexpr const char* ROUND_START_BINDING_ID = "star_bucket_multiplier_charge.round_start";
    static constexpr const char* TEXT_KEY = "rule.star_bucket_multiplier_charge";
    static constexpr const char* VALUE_HITS_PER_CHARGE = "hits_per_charge";
    static constexpr const char* VALUE_BUCKET_MULTIPLIER = "bucket_multiplier";
    static constexpr const char* STATE_PROGRESS = "progress";
    static constexpr const char* STATE_CHARGED = "charged_ball_item_ids";

    int64_t hits_per_charge = 4;
    double bucket_multiplier = 4.0;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);
    void on_bucket_land(RuleContext& ctx);
    void on_round_start(RuleContext& ctx);

    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

private:
    int64_t _hits(RuleContextView context) const;
    double _multiplier(RuleContextView context) const;
    /// The charged ids, a non-dictionary value replaced by an empty one.
    static eng::Dictionary _charged(RuleContext& ctx);
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
