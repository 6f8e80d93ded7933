#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object_id.h"
#include "game/items/hit_event.h"
#include "game/items/rule_kind.h"
#include "game/items/rules/rule_binding.h"
#include "game/rules/support/rule_helpers.h"

namespace game {

class ActionTarget;
class PegActor;
class RuleContext;

/// A peg aura: a valid hit on a neighbouring peg of the same grid adds hit score from the ball's
/// base, credited to this peg, with a lightning between the two. Neighbours are read from the
/// rows of the peg container's layout (the stock rows when the container is no layout).
class AdjacentPegHitScore : public RuleKind<AdjacentPegHitScore> {
public:
    static constexpr const char* BINDING_ID = "adjacent_peg_hit_score";
    static constexpr const char* RULE_CLASS = "AdjacentPegHitScore";
    static constexpr const char* DEFAULT_RULE_ID = BINDING_ID;
    static constexpr const char* TEXT_KEY = "rule.adjacent_peg_hit_score";
    int64_t hit_score_layers = 2;

    void describe_tunables(RuleTunables& tunables) override;
    void setup_rules(RuleRegistry& registry, Item* owner, int64_t rule_index) override;
    void on_peg_hit(RuleContext& ctx);
    /// What `on_peg_hit` answers first, asked before its call: true when the hit is none of
    /// `participant`'s (no valid hit, or the kept neighbours say the hit peg is not next to it).
    /// A "no" is kept for the call that follows it, with whether the kept neighbours held.
    bool turns_away(const RuleContext& ctx, const ActionTarget& participant) const;
    /// For a walk that visits the coil on its neighbours' hits alone (see RuleTypedCall): the
    /// standing of the board its neighbours are read from, and the peg hit (none without a valid
    /// hit, which every coil turns away).
    static uint64_t hit_standing(const RuleContext& ctx, eng::ObjectId& hit_peg);
    /// The pegs next to `participant`'s, read as the full check of a hit reads them, at the
    /// standing answered; 0 when they cannot be told apart from the board's standing.
    uint64_t answering_pegs(const RuleContext& ctx, const ActionTarget& participant,
                            AnsweringPegs& out) const;

private:
    /// The owner's neighbours as the last hit read them: the object ids of the container's pegs
    /// next to the owner's peg, kept while the owner's peg, the container (its stamp), every slot
    /// index and the layout's rows stand as they were read. A hit on any other peg is then turned
    /// away without reading either peg; a hit on a listed one is checked in full.
    struct Neighbours {
        Neighbours() = default;
        // A copy (a clone) reads its own.
        Neighbours(const Neighbours& /*other*/) {}
        Neighbours& operator=(const Neighbours& other) {
            if (this != &other) {
                valid = false;
            }
            return *this;
        }
        ~Neighbours() = default;
        bool valid = false;
        eng::ObjectId own;
        uint64_t container_stamp = 0;
        uint64_t slot_index_writes = 0;
        /// The rows the owner's peg reads, and their values then; null when the owner's peg stood
        /// outside the container (nothing is next to it then).
        const std::vector<int64_t>* rows = nullptr;
        std::vector<int64_t> rows_seen;
        std::vector<eng::ObjectId> ids;

        bool holds(eng::ObjectId own_peg, uint64_t stamp) const;
    };
    void _read_neighbours(RuleContext& ctx, PegActor* own_peg) const;
    /// Whether the kept neighbours list `peg` (read only while they hold).
    bool _neighbours_list(eng::ObjectId peg) const;
    /// The full check and the score of a hit the kept neighbours did not turn away.
    /// `kept_lists_hit` tells that the kept neighbours hold for this owner and list the hit peg,
    /// as the caller has just read; else they are read here.
    void _score_neighbour_hit(RuleContext& ctx, const HitEventRef& hit, bool kept_lists_hit);
    mutable Neighbours _neighbours;
    /// The walk check's last "no", and whether the kept neighbours held for it (they then list
    /// the hit peg).
    LetThrough _let_through;
    mutable bool _let_through_kept = false;

    std::string _text_key(RuleTextContext* /*context*/) const override { return TEXT_KEY; }
    eng::Array _text_args(RuleTextContext* context, bool rich) const override;
};

}  // namespace game
