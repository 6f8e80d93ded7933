#pragma once

// Keyword rules (game/rules/keywords/): the rules a keyword gives every item that holds it
// (imperishable, sturdy, regeneration), bound through the keyword registry rather than carried in
// an item's own rule list.

namespace game {

class RuleFactory;

/// Registers the keyword rule classes: ImperishableDestroyGuard, SturdyPegDestroyGuard and
/// RegenerationRefire. RegenerationRefire makes its inner PendingRegenerationRefire through the
/// same factory when it is made, so that family must be registered before content loads; the
/// factory must outlive the rules it makes.
void register_keyword_rules(RuleFactory& factory);

}  // namespace game
