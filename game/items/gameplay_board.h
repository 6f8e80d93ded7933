#pragma once

namespace game {

class BoardActions;
class StatModifierRegistry;

/// What the item model needs of the play screen's composition root: the run-wide stat registry
/// and the action runtime. The board implements it, one per play screen; items hold it as a
/// plain link that the board sets and clears. Tests use FakeBoard (tests/support).
class GameplayBoard {
public:
    virtual ~GameplayBoard() = default;

    /// The run state's stat modifier registry (made on first need); null without a run state.
    virtual StatModifierRegistry* get_stat_modifier_registry() = 0;
    /// The board's action runtime, or null for a runtime without one.
    virtual BoardActions* actions() = 0;
};

}  // namespace game
