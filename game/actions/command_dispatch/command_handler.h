#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/dictionary.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/items/rules/action_value.h"

namespace game {

class ActionFrame;
class CommandRuntime;

/// Base of the handlers that carry out committed commands: one instance per command type in each
/// CommandDispatcher, set up with the dispatcher's runtime. Handlers keep no state between
/// commits and never report failure: a missing runtime, target or field makes them return none.
/// The handlers of the game's own commands derive through TypedCommandHandler.
class CommandHandler {
public:
    /// Commit option keys.
    static constexpr const char* OPTION_IMMEDIATE = "immediate";
    static constexpr const char* OPTION_LAUNCH_VFX_COMPLETED = "launch_vfx_completed";
    static constexpr const char* OPTION_SOURCE_ACTION_ID = "source_action_id";
    static constexpr const char* OPTION_DEFER_COLLISION_RESTORE = "defer_collision_restore";

    virtual ~CommandHandler() = default;

    /// Not owning: the runtime outlives its dispatcher.
    CommandRuntime* runtime = nullptr;

    /// Called by the dispatcher when the handler is registered.
    virtual void setup(CommandRuntime* new_runtime) { runtime = new_runtime; }
    /// The command type served; "" in the base.
    virtual std::string command_type() const { return ""; }
    /// The one class of command this handler is made for, whose every command is of
    /// `command_type()`; null for a handler known by the type name alone (the base).
    virtual const std::type_info* command_class() const { return nullptr; }
    /// Carries the command out. `frame` may be null. The result is the spawned ball for
    /// "spawn_ball", the completion handle (or none) for "emit_vfx", none otherwise.
    virtual ActionValue commit(const GameplayCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                               const eng::Dictionary& options);
    /// `commit`, for a committer whose own handle on the command has no other use: it is handed
    /// over, so the handler's typed handle is that one rather than one more share of it.
    virtual ActionValue commit_handed(GameplayCommandRef&& command, const std::shared_ptr<ActionFrame>& frame,
                                      const eng::Dictionary& options) {
        return commit(command, frame, options);
    }
    /// `commit_handed` for a committer that reads no result: a handler that never answers makes
    /// none to be dropped. The resolver commits every command of an action this way.
    virtual void carry_out(GameplayCommandRef&& command, const std::shared_ptr<ActionFrame>& frame,
                           const eng::Dictionary& options) {
        commit_handed(std::move(command), frame, options);
    }
    /// `carry_out` of a command that the committer's list goes on holding, lent as that list's
    /// handle: the command lives all through the commit, but the handle may move once the handler
    /// runs anything, so it is read on entry only. A handler that merely reads its command serves
    /// it in place; any other is handed a share of it here, as `carry_out` would be.
    virtual void carry_out_listed(const GameplayCommandRef& listed, const std::shared_ptr<ActionFrame>& frame,
                                  const eng::Dictionary& options) {
        GameplayCommandRef held = listed;
        carry_out(std::move(held), frame, options);
    }

protected:
    static bool option_flag(const eng::Dictionary& options, const char* key);
    /// Hands a command that changes the physics world to the scheduler, to run after the world
    /// step, when the board asks for that and the commit is not "immediate"; true when handed on.
    bool defer_world_mutation(const GameplayCommandRef& command, const eng::Dictionary& options) const;
    /// Amounts within 0.00001 of 0 count as none.
    static bool is_zero_approx(double value) { return value < 0.00001 && value > -0.00001; }
};

using CommandHandlerRef = std::shared_ptr<CommandHandler>;

}  // namespace game
