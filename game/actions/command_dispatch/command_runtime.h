#pragma once

#include "game/actions/board/board_fields.h"
#include "game/actions/board/run_catalog.h"
#include "game/actions/board/run_item_changes.h"

namespace game {

class BoardActionServices;
class BoardCommandScheduler;

/// What a command handler works on: the run and its catalogue, the board's parts, the run's
/// item changes, and the two services that know about commands (the world-mutation scheduler and
/// the action runtime's services). The play board has all of them; the loadout service has the
/// run alone, and a handler whose runtime lacks what it needs does nothing.
class CommandRuntime : public RunCatalog, public RunItemChanges, public BoardFields {
public:
    /// Null when the runtime has none.
    virtual BoardCommandScheduler* commands() = 0;
    virtual BoardActionServices* action_services() = 0;
};

}  // namespace game
