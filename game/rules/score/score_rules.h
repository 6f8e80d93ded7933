#pragma once

// Score rules (game/rules/score/): what a ball and its peg hits score, whoever carries the rule:
// hit score, the ball's own score and multiplier (grown by hits or drawn on a roll), speed score,
// and the relics that add to or multiply every valid hit. What a landing pays is in landing/;
// scoring on minerals, gems or space pegs is with those families.

namespace game {

class RuleFactory;

/// Registers this family's rule classes by class name.
void register_score_rules(RuleFactory& factory);

}  // namespace game
