#pragma once

// The game's commands (game/actions/commands/): each command is one header and one source that
// hold its data (XCommand, the record a rule asks for) and its handler (XCommandHandler, what
// committing it does), and this registry holds the one table of which handlers a dispatcher gets.
// To add a command, copy a command's two files, give it a CommandKind of its own and add its
// handler to the table; the table does not compile while a kind has no handler.

#include "game/actions/command_dispatch/command_dispatcher.h"

namespace game {

class CommandRuntime;

/// The two ready-made dispatchers: the board's, with a handler for every one of the 36 command
/// types, and the loadout service's, with only the four whose handlers need no board
/// ("modify_run_state", "modify_value", "remove_item", "remove_buckets_from_deck"). Stateless.
class CommandHandlerRegistry {
public:
    CommandHandlerRegistry() = delete;

    /// A dispatcher set up with `runtime` (not owned) and holding a new instance of each handler.
    static CommandDispatcherRef make_board_dispatcher(CommandRuntime* runtime);
    static CommandDispatcherRef make_loadout_dispatcher(CommandRuntime* runtime);
};

}  // namespace game
