#pragma once

#include <memory>
#include <string>

#include "game/items/rule_kind.h"

namespace game {

class RuleContext;

/// The round-long landing multiplier that exhausting pegs switch on. Not carried by an item: the
/// keyword registry registers one instance (owner none, rule index -1), so its state is run-wide,
/// kept in the run's GameplayStateStore under STATE_KEY and erased at every round start.
class StimulantBucketExtraMultiplierRuntime : public RuleKind<StimulantBucketExtraMultiplierRuntime> {
public:
    static constexpr const char* RULE_CLASS = "StimulantBucketExtraMultiplierRuntime";
    static constexpr const char* BINDING_ID = "stimulant_bucket_extra_multiplier_runtime";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* STATE_KEY = "stimulant_bucket_extra_multiplier";
    static constexpr const char* STATE_MULTIPLIER = "multiplier";
    static constexpr const char* STATE_ACTIVATED_ITEM_IDS = "activated_item_ids";

    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;

    /// Multiplies the round's multiplier by `amount` once per activation key (empty: the source
    /// item's id) and round. False, with nothing changed, without a context, run state or source
    /// item, for an amount of about 1 or a key already used this round.
    static bool activate(RuleContext* ctx, const Item* source_item, double amount,
                         const std::string& activation_key = "");

    void on_bucket_land(RuleContext& ctx);
    void on_round_start(RuleContext& ctx);
};

}  // namespace game
