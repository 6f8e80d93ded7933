#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/dictionary.h"
#include "game/actions/command_dispatch/command_handler.h"
#include "game/actions/command_dispatch/command_kind.h"
#include "game/actions/command_dispatch/gameplay_command.h"
#include "game/items/rules/action_value.h"

namespace game {

class ActionFrame;

/// Base of the handlers of one command kind: serves `TCommand::TYPE` and hands `_commit` the
/// command as its own kind. A command of any other kind, and any command while the handler has no
/// runtime, is refused here without a word: the commit does nothing and gives none, as a handler
/// that cannot proceed always does.
template <class TCommand>
class TypedCommandHandler : public CommandHandler {
    static_assert(std::is_same_v<std::remove_cv_t<decltype(TCommand::KIND)>, CommandKind>,
                  "a command names its CommandKind, so the handler table can be checked for it");

public:
    using Command = TCommand;

    std::string command_type() const final { return TCommand::TYPE; }
    const std::type_info* command_class() const final { return &typeid(TCommand); }
    ActionValue commit(const GameplayCommandRef& command, const std::shared_ptr<ActionFrame>& frame,
                       const eng::Dictionary& options) final {
        // The exact kind (what the dispatcher nearly always hands over) needs no search of the
        // class graph, and is nearly always told by its one description object, without comparing
        // names.
        std::shared_ptr<TCommand> typed;
        const GameplayCommand* raw = command.get();
        if (raw != nullptr && (&typeid(*raw) == &typeid(TCommand) || typeid(*raw) == typeid(TCommand))) {
            typed = std::static_pointer_cast<TCommand>(command);
        } else {
            typed = std::dynamic_pointer_cast<TCommand>(command);
        }
        if (!typed || !runtime) {
            return {};
        }
        return _commit(typed, frame, options);
    }
    ActionValue commit_handed(GameplayCommandRef&& command, const std::shared_ptr<ActionFrame>& frame,
                              const eng::Dictionary& options) final {
        // The exact kind takes the handed handle as its own; anything else goes the long way.
        GameplayCommand* raw = command.get();
        if (raw != nullptr && runtime && &typeid(*raw) == &typeid(TCommand)) {
            const std::shared_ptr<TCommand> typed(std::move(command), static_cast<TCommand*>(raw));
            return _commit(typed, frame, options);
        }
        return commit(command, frame, options);
    }
    /// A handler that only reads its command may serve it here in place, with no typed handle
    /// made, and leave every other to this.
    void carry_out(GameplayCommandRef&& command, const std::shared_ptr<ActionFrame>& frame,
                   const eng::Dictionary& options) override {
        // Served and refused exactly as `commit_handed`, only with no answer to give back.
        GameplayCommand* raw = command.get();
        if (raw != nullptr && runtime && &typeid(*raw) == &typeid(TCommand)) {
            const std::shared_ptr<TCommand> typed(std::move(command), static_cast<TCommand*>(raw));
            _carry_out(typed, frame, options);
            return;
        }
        commit(command, frame, options);
    }

protected:
    /// Called with a command of this kind and a runtime only. `frame` may be null.
    virtual ActionValue _commit(const std::shared_ptr<TCommand>& command,
                                const std::shared_ptr<ActionFrame>& frame,
                                const eng::Dictionary& options) = 0;
    /// `_commit` when nobody reads the answer; called under the same conditions. A handler whose
    /// answer is always none does its work here, and its `_commit` calls this.
    virtual void _carry_out(const std::shared_ptr<TCommand>& command,
                            const std::shared_ptr<ActionFrame>& frame, const eng::Dictionary& options) {
        _commit(command, frame, options);
    }
};

}  // namespace game
