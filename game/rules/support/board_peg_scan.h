#pragma once

#include <vector>

namespace game {

class PegActor;
class RuleContext;

/// The board scans the destroy and space rules share: the pegs a rule may reach are the board's
/// slots in slot order that hold an item, are switched on and are not hidden empty slots.
class BoardPegScan {
public:
    BoardPegScan() = delete;

    /// True for a slot the scans may pick.
    static bool is_reachable(const PegActor* peg);
    /// The reachable pegs of the context's board, in slot order; empty without a board.
    static std::vector<PegActor*> reachable_pegs(const RuleContext& ctx);
};

}  // namespace game
