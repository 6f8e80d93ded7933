#pragma once

#include <string>

#include "game/items/rule_kind.h"
#include "game/rules/relic_run/consume_on_acquire_rule.h"

namespace game {

class RuleContext;

/// A relic spent the moment it is acquired: half of the run's other relics (rounded down, drawn
/// from a seeded stream so a restored run picks the same ones) and every card of one bucket kind
/// leave the run, and then the relic itself.
class AcquiredRemoveBucketCatalogConsume
    : public RuleKind<AcquiredRemoveBucketCatalogConsume, ConsumeOnAcquireRule> {
public:
    static constexpr const char* RULE_CLASS = "AcquiredRemoveBucketCatalogConsume";
    static constexpr const char* DEFAULT_RULE_ID = "acquired_remove_bucket_catalog_consume";
    static constexpr const char* BINDING_ID = DEFAULT_RULE_ID;
    static constexpr const char* TEXT_KEY = "rule.acquired_remove_bucket_catalog_consume";
    static constexpr const char* RANDOM_STREAM = "sacrifice_relic_remove_relics";

    std::string bucket_catalog_id = "bucket.empty";

    void describe_tunables(RuleTunables& tunables) override;

private:
    void _spend(RuleContext& ctx, const ActionSourceRef& source) override;
    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
};

}  // namespace game
