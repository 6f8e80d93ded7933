#pragma once

// The command framework (game/actions/command_dispatch/): what every command is (GameplayCommand),
// what carries one out (CommandHandler, and TypedCommandHandler for the handlers of one kind) and
// this dispatcher, which hands each command to the one handler of its type. It knows no single
// command: the commands live in game/actions/commands/ and include this folder, never the reverse.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/dictionary.h"
#include "game/actions/command_dispatch/command_handler.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/items/rules/action_value.h"

namespace game {

class ActionFrame;
class CommandRuntime;
class CommandDispatchObserver;

/// Hands each committed command to the one handler of its type. Owned by the runtime's owner
/// (the board's command runtime for one play screen, or one loadout service). Call `setup`, then
/// `register_handler` for each handler, then any number of `commit`s; handlers are never removed.
class CommandDispatcher {
public:
    /// Not owning.
    void setup(CommandRuntime* runtime);
    CommandRuntime* runtime() const { return _runtime; }

    /// Sets the handler up and files it under its type, replacing an earlier one. Logs
    /// "CommandDispatcher: handler has no command type" and files nothing for an empty type.
    void register_handler(CommandHandlerRef handler);
    bool can_commit(const GameplayCommand* command) const;
    /// The handler's result; none for no command (silently) or no handler (with a warning).
    ActionValue commit(const GameplayCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                       const eng::Dictionary& options = {});
    /// `commit` for a committer that hands its own handle on the command over, having no other
    /// use for it: the handler keeps that one instead of sharing the command once more.
    ActionValue commit_handed(GameplayCommandRef&& command, const std::shared_ptr<ActionFrame>& frame,
                              const eng::Dictionary& options);
    /// `commit_handed` for a committer that reads no result: found and timed the same, with
    /// nothing made to give back. Inline: the resolver commits every command of every action
    /// through it, most straight to the handler remembered for the command's class.
    void carry_out(GameplayCommandRef&& command, const std::shared_ptr<ActionFrame>& frame,
                   const eng::Dictionary& options) {
        if (!command) {
            return;
        }
        CommandHandler* handler = _handler_of(*command);
        if (handler == nullptr) {
            return;
        }
        if (_observer == nullptr) {
            handler->carry_out(std::move(command), frame, options);
            return;
        }
        _commit_timed(*handler, command, frame, options);
    }
    /// `carry_out` of a command its committer's list goes on holding (CommandHandler::
    /// carry_out_listed): the handler takes a share only if it needs one. Inline for the resolver,
    /// which commits every command of an action from the action's list this way.
    void carry_out_listed(const GameplayCommandRef& listed, const std::shared_ptr<ActionFrame>& frame,
                          const eng::Dictionary& options) {
        if (!listed) {
            return;
        }
        CommandHandler* handler = _handler_of(*listed);
        if (handler == nullptr) {
            return;
        }
        if (_observer == nullptr) {
            handler->carry_out_listed(listed, frame, options);
            return;
        }
        // The timing reads the command after its commit, by which time the list's handle may
        // have moved: it is timed on a share of its own.
        const GameplayCommandRef held = listed;
        _commit_timed(*handler, held, frame, options);
    }
    /// Performs a registry rebuild the runtime postponed while an action resolved; nothing for a
    /// runtime without an action runtime.
    void flush_rule_participants_changed();
    /// Not owning; null removes it.
    void set_benchmark_observer(CommandDispatchObserver* observer) { _observer = observer; }

    size_t handler_count() const { return _handlers.size(); }
    /// The command types a handler is filed under, sorted.
    std::vector<std::string> handler_types() const;

private:
    CommandRuntime* _runtime = nullptr;
    std::unordered_map<std::string, CommandHandlerRef> _handlers;
    /// A committed type and its handler, remembered so the table is not searched for it again.
    struct RecentHandler {
        std::string type;
        CommandHandler* handler = nullptr;
    };
    static constexpr size_t RECENT_HANDLERS_KEPT = 4;
    /// The handler for `type`, from the recent ones or the table (then remembered); null for none.
    CommandHandler* _handler_for(const std::string& type);
    // A hit commits a few kinds in turn (score, effect, value): the last few answers are compared
    // before the table is searched. Handlers are only ever added or replaced, and either forgets
    // them.
    std::array<RecentHandler, RECENT_HANDLERS_KEPT> _recent;
    size_t _recent_next = 0;
    /// A committed command's own class and the handler made for exactly that class: a game
    /// command is then handed on by its class, with no type name made or compared. A command of
    /// another class (one derived from a game command, or a type known by name alone) is looked
    /// up by its type name every time.
    struct RecentClass {
        const std::type_info* command_class = nullptr;
        CommandHandler* handler = nullptr;
    };
    std::array<RecentClass, RECENT_HANDLERS_KEPT> _recent_classes;
    size_t _recent_class_next = 0;
    /// The handler for `command`: from the recent classes, else by its type name (then its class
    /// is remembered when the handler is made for it); null for none, after a warning.
    /// Inline: a hit commits a few commands, each of a class remembered here.
    CommandHandler* _handler_of(const GameplayCommand& command) {
        const std::type_info* command_class = &typeid(command);
        for (const RecentClass& recent : _recent_classes) {
            if (recent.command_class == command_class) {
                return recent.handler;
            }
        }
        return _handler_by_name(command);
    }
    /// `_handler_of` for a class not remembered.
    CommandHandler* _handler_by_name(const GameplayCommand& command);
    /// The handler's answer, with its duration told to the observer.
    ActionValue _commit_timed(CommandHandler& handler, const GameplayCommandRef& command,
                              const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options);
    CommandDispatchObserver* _observer = nullptr;
};

using CommandDispatcherRef = std::shared_ptr<CommandDispatcher>;

}  // namespace game
