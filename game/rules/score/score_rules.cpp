/*
 * Hands the score rule classes to the rule factory, one template call per class, so the factory
 * learns them from a single function. The concrete rule headers are needed here because the
 * classes are named as template arguments, while callers see only the forward-declared factory in
 * the header.
 */
#include "game/rules/score/score_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/score/add_speed_score_on_hit.h"
#include "game/rules/score/adjacent_peg_hit_score.h"
#include "game/rules/score/comet_tail_multiplier_growth.h"
#include "game/rules/score/conditional_self_growth.h"
#include "game/rules/score/current_ball_score_hit_score.h"
#include "game/rules/score/gold_reserve_wallet_hit_score.h"
#include "game/rules/score/growth_score_per_peg_hit.h"
#include "game/rules/score/hit_add_ball_multiplier.h"
#include "game/rules/score/hit_score_growth_every_hits.h"
#include "game/rules/score/hit_score_per_self_destroy_count.h"
#include "game/rules/score/momentum_gauge.h"
#include "game/rules/score/round_hit_score_multiplier_every_hits.h"
#include "game/rules/score/set_multiplier_on_roll.h"
#include "game/rules/score/speed_score_layers.h"

namespace game {

// The factory is borrowed for the length of the call and nothing is kept here. A new score rule
// needs both its include and its own call below: with the include alone the code still compiles,
// but this function never passes the class on.
void register_score_rules(RuleFactory& factory) {
    factory.register_rule_class<AddSpeedScoreOnHit>();
    factory.register_rule_class<AdjacentPegHitScore>();
    factory.register_rule_class<CometTailMultiplierGrowth>();
    factory.register_rule_class<ConditionalSelfGrowth>();
    factory.register_rule_class<CurrentBallScoreHitScore>();
    factory.register_rule_class<GoldReserveWalletHitScore>();
    factory.register_rule_class<GrowthScorePerPegHit>();
    factory.register_rule_class<HitAddBallMultiplier>();
    factory.register_rule_class<HitScoreGrowthEveryHits>();
    factory.register_rule_class<HitScorePerSelfDestroyCount>();
    factory.register_rule_class<MomentumGauge>();
    factory.register_rule_class<RoundHitScoreMultiplierEveryHits>();
    factory.register_rule_class<SetMultiplierOnRoll>();
    factory.register_rule_class<SpeedScoreLayers>();
}

}  // namespace game
