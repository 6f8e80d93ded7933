#pragma once

namespace game {

class RuleFactory;

/// Registers the keyword rule classes: ImperishableDestroyGuard, SturdyPegDestroyGuard and
/// RegenerationRefire. RegenerationRefire makes its inner PendingRegenerationRefire through the
/// same factory when it is made, so that family must be registered before content loads; the
/// factory must outlive the rules it makes.
void register_keyword_rules(RuleFactory& factory);

}  // namespace game
