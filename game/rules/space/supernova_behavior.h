#pragma once

#include <cstdint>

#include "game/items/rule_kind.h"
#include "game/items/rules/state_badge_source.h"

namespace game {

class BallActor;
class PegActor;
class RuleContext;

/// The supernova: every first-level hit chain-hits up to a few random pegs; after a fixed number
/// of such hits it decays into a neutron star or a black hole, whichever the run does not own
/// yet, or leaves the run when it owns both.
class SupernovaBehavior : public RuleKind<SupernovaBehavior>, public StateBadgeSource {
public:
    static constexpr const char* RULE_CLASS = "SupernovaBehavior";
    static constexpr const char* DEFAULT_RULE_ID = "supernova_behavior";
    static constexpr const char* BINDING_ID = "supernova_behavior";
    static constexpr const char* TEXT_KEY = "rule.supernova_behavior";
    static constexpr const char* VALUE_HITS_TO_BURST = "hits_to_burst";
    static constexpr const char* STATE_HIT_COUNT = "hit_count";
    static constexpr const char* NEUTRON_STAR_CATALOG_ID = "peg.neutron_star";
    static constexpr const char* BLACK_HOLE_CATALOG_ID = "peg.black_hole";

    int64_t hits_to_burst = 120;
    int64_t max_effect_chain_depth = 1;
    int64_t max_chain_peg_targets = 3;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);

    std::vector<RuleStateBadgeRef> get_state_badges(RuleTextContext& context) override;

private:
    void _decay(RuleContext& ctx, PegActor* supernova, BallActor* ball);
    int64_t _shown_hits_to_burst(RuleContextView context) const;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
