/*
 * Hands the family's concrete rule classes to the factory, one call per class.
 * ConsumeOnAcquireRule is absent because it is abstract and serves only as a base for two of them.
 * A new class in this family needs its own call here to be registered with the others.
 */
#include "game/rules/relic_run/relic_run_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/relic_run/acquired_bucket_value_multiplier_consume.h"
#include "game/rules/relic_run/acquired_remove_bucket_catalog_consume.h"
#include "game/rules/relic_run/add_ball_slots.h"
#include "game/rules/relic_run/federal_reserve_growth.h"
#include "game/rules/relic_run/hit_score_x_modifier.h"
#include "game/rules/relic_run/shop_discount.h"

namespace game {

void register_relic_run_rules(RuleFactory& factory) {
    factory.register_rule_class<AcquiredBucketValueMultiplierConsume>();
    factory.register_rule_class<AcquiredRemoveBucketCatalogConsume>();
    factory.register_rule_class<AddBallSlots>();
    factory.register_rule_class<FederalReserveGrowth>();
    factory.register_rule_class<HitScoreXModifier>();
    factory.register_rule_class<ShopDiscount>();
}

}  // namespace game
