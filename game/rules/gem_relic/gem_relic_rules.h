#pragma once

namespace game {

class RuleFactory;

/// Registers the relic rules of the gem family: the alchemy tag grant, the appraisal extra level
/// and the level-sum hit score.
void register_gem_relic_rules(RuleFactory& factory);

}  // namespace game
