/*
 * Fills the factory it is given by calling one registration function per rule family, the
 * framework's own kinds first. It keeps no state: whatever is registered lives in the factory
 * passed in. A further family needs its header included above and its call added to this list, or
 * its rules stay unknown to the factory.
 */
#include "game/run/register_rule_families.h"

#include "game/items/rules/rule_factory.h"
#include "game/rules/bucket_field/bucket_field_rules.h"
#include "game/rules/destroy/destroy_rules.h"
#include "game/rules/echo/echo_rules.h"
#include "game/rules/keywords/keyword_rules.h"
#include "game/rules/landing/landing_rules.h"
#include "game/rules/mineral/mineral_rules.h"
#include "game/rules/redirect/redirect_rules.h"
#include "game/rules/relic_run/relic_run_rules.h"
#include "game/rules/score/score_rules.h"
#include "game/rules/space/space_rules.h"
#include "game/rules/spawn/spawn_rules.h"

namespace game {

void register_rule_families(RuleFactory& factory) {
    register_rule_framework_rules(factory);
    register_keyword_rules(factory);
    register_score_rules(factory);
    register_landing_rules(factory);
    register_bucket_field_rules(factory);
    register_destroy_rules(factory);
    register_spawn_rules(factory);
    register_redirect_rules(factory);
    register_echo_rules(factory);
    register_mineral_rules(factory);
    register_space_rules(factory);
    register_relic_run_rules(factory);
}

}  // namespace game
