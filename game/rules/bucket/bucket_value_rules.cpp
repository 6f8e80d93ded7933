/*
 * Passes the three bucket value rule classes to the factory as template arguments, so no rule
 * object has to be built here first.
 */
#include "game/rules/bucket/bucket_value_rules.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/landing/bucket_cash_value.h"
#include "game/rules/landing/bucket_score_value.h"
#include "game/rules/landing/demon_bucket_score_value.h"

namespace game {

void register_bucket_value_rules(RuleFactory& factory) {
    factory.register_rule_class<BucketScoreValue>();
    factory.register_rule_class<DemonBucketScoreValue>();
    factory.register_rule_class<BucketCashValue>();
}

}  // namespace game
