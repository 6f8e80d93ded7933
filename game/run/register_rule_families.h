#pragma once

namespace game {

class RuleFactory;

/// Registers every rule family by class name: the rule framework's own kinds and each family of
/// game/rules/. The one place that names the families, so nothing below the rules folder needs to
/// know them; the catalogue's factory is filled through it on first use.
///
/// A rule's family follows from its item's card. A card about a keyword, about minerals or gems,
/// or about space is in keywords/, mineral/ or space/. Any other rule lives with what it acts on,
/// whichever ball, peg, bucket or relic carries it: what a ball and its hits score (score/), what
/// a landing pays (landing/), which buckets the field holds (bucket_field/), destroys and their
/// payouts (destroy/), extra balls (spawn/), a ball or hit sent elsewhere (redirect/), refires
/// and imperishable charges (echo/), and what a relic changes in the run itself (relic_run/).
/// Helpers that several families share are in support/, which includes no family.
void register_rule_families(RuleFactory& factory);

}  // namespace game
