/*
 * Filters the context's peg nodes through one shared test that checks for null before reading the
 * peg, and appends the matches in the order they come.
 */
#include "game/rules/support/board_peg_scan.h"

#include "game/actions/rule_context.h"
#include "game/items/peg_actor.h"

namespace game {

bool BoardPegScan::is_reachable(const PegActor* peg) {
    return peg != nullptr && peg->peg_item() != nullptr && !peg->is_board_empty_slot() && !peg->is_disabled();
}

std::vector<PegActor*> BoardPegScan::reachable_pegs(const RuleContext& ctx) {
    std::vector<PegActor*> pegs;
    for (PegActor* peg : ctx.board_peg_nodes()) {
        if (is_reachable(peg)) {
            pegs.push_back(peg);
        }
    }
    return pegs;
}

}  // namespace game
