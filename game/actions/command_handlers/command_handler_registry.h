#pragma once

#include "game/actions/command_handlers/command_dispatcher.h"

namespace game {

class ActionRuntime;

/// The two ready-made dispatchers: the board's, with a handler for every one of the 36 command
/// types, and the loadout service's, with only the four whose handlers need no board
/// ("modify_run_state", "modify_value", "remove_item", "remove_buckets_from_deck"). Stateless.
class CommandHandlerRegistry {
public:
    CommandHandlerRegistry() = delete;

    /// A dispatcher set up with `runtime` (not owned) and holding a new instance of each handler.
    static CommandDispatcherRef make_board_dispatcher(ActionRuntime* runtime);
    static CommandDispatcherRef make_loadout_dispatcher(ActionRuntime* runtime);
};

}  // namespace game
