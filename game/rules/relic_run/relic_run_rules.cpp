#include "game/rules/relic_run/relic_run_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/bucket_field/demon_contract_round_start.h"
#include "game/rules/bucket_field/last_shot_empty_bonus_bucket.h"
#include "game/rules/destroy/all_item_score_on_destroy_counter.h"
#include "game/rules/destroy/food_destroy_ball_score_aura.h"
#include "game/rules/destroy/retrigger_destroy_payout.h"
#include "game/rules/relic_run/acquired_bucket_value_multiplier_consume.h"
#include "game/rules/relic_run/acquired_remove_bucket_catalog_consume.h"
#include "game/rules/relic_run/add_ball_slots.h"
#include "game/rules/relic_run/federal_reserve_growth.h"
#include "game/rules/relic_run/hit_score_x_modifier.h"
#include "game/rules/relic_run/shop_discount.h"
#include "game/rules/score/gold_reserve_wallet_hit_score.h"
#include "game/rules/score/hit_score_growth_every_hits.h"
#include "game/rules/score/momentum_gauge.h"
#include "game/rules/score/round_hit_score_multiplier_every_hits.h"
#include "game/rules/space/lyra_space_peg_hit_score.h"
#include "game/rules/spawn/split_layer_bonus.h"

namespace game {

void register_relic_run_rules(RuleFactory& factory) {
    factory.register_rule_class<AcquiredBucketValueMultiplierConsume>();
    factory.register_rule_class<AcquiredRemoveBucketCatalogConsume>();
    factory.register_rule_class<AddBallSlots>();
    factory.register_rule_class<AllItemScoreOnDestroyCounter>();
    factory.register_rule_class<DemonContractRoundStart>();
    factory.register_rule_class<FederalReserveGrowth>();
    factory.register_rule_class<FoodDestroyBallScoreAura>();
    factory.register_rule_class<GoldReserveWalletHitScore>();
    factory.register_rule_class<HitScoreGrowthEveryHits>();
    factory.register_rule_class<HitScoreXModifier>();
    factory.register_rule_class<LastShotEmptyBonusBucket>();
    factory.register_rule_class<LyraSpacePegHitScore>();
    factory.register_rule_class<MomentumGauge>();
    factory.register_rule_class<RetriggerDestroyPayout>();
    factory.register_rule_class<RoundHitScoreMultiplierEveryHits>();
    factory.register_rule_class<ShopDiscount>();
    factory.register_rule_class<SplitLayerBonus>();
}

}  // namespace game
