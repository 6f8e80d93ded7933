/*
 * Registers the two destroy guards by class and the regeneration rule through a custom maker,
 * because that rule has to be given an inner rule when it is made.
 */
#include "game/rules/keywords/keyword_rules.h"

#include "engine/core/log.h"
#include "game/items/rules/rule_factory.h"
#include "game/rules/keywords/imperishable_destroy_guard.h"
#include "game/rules/keywords/regeneration_refire.h"
#include "game/rules/keywords/sturdy_peg_destroy_guard.h"

namespace game {

void register_keyword_rules(RuleFactory& factory) {
    factory.register_rule_class<ImperishableDestroyGuard>();
    factory.register_rule_class<SturdyPegDestroyGuard>();
    // The maker runs later than this function, so it captures a pointer to the factory itself. The
    // inner class is looked up on each make, not now.
    const RuleFactory* maker_factory = &factory;
    factory.register_rule("RegenerationRefire", [maker_factory]() -> ItemRuleRef {
        auto rule = std::make_shared<RegenerationRefire>();
        rule->inner_rule = maker_factory->make_rule(RegenerationRefire::INNER_RULE_CLASS);
        // A missing inner class is only logged: the outer rule is still returned, and its setup
        // then binds nothing.
        if (!rule->inner_rule) {
            eng::Log::warning("RegenerationRefire",
                              "no PendingRegenerationRefire rule class; regeneration will not refire");
        }
        return rule;
    });
}

}  // namespace game
