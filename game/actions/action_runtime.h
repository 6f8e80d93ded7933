#pragma once

#include "game/actions/board/board_members.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/gameplay_board.h"

namespace game {

/// The whole runtime an action resolver serves: the play board (every part present) or the
/// loadout service (run state and catalogue only; every board part is null or empty). It only
/// joins the narrow views its callers take: the participant collector reads the run's catalogue
/// and the board's members, the command handlers their CommandRuntime, rules the view they ask
/// RuleHelpers for, and items the GameplayBoard.
class ActionRuntime : public GameplayBoard, public CommandRuntime, public BoardMembers {};

}  // namespace game
