/*
 * Finds the handler for each committed command and has it do the work, timing it when an observer
 * is set. The lookup tries the command's class among the remembered answers, then its type name
 * there, then the handler table. Setup has to come before registration, because a handler is given
 * whatever runtime is held at that moment. The remembered answers are raw pointers to handlers the
 * table owns, so replacing a table entry must also clear them.
 */
#include "game/actions/command_dispatch/command_dispatcher.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "game/actions/command_dispatch/board_action_services.h"
#include "game/actions/command_dispatch/board_command_scheduler.h"
#include "game/actions/command_dispatch/command_dispatch_observer.h"
#include "game/actions/command_dispatch/command_runtime.h"

namespace game {

void CommandDispatcher::setup(CommandRuntime* runtime) {
    _runtime = runtime;
}

void CommandDispatcher::register_handler(CommandHandlerRef handler) {
    if (!handler) {
        return;
    }
    // A later setup of the dispatcher does not reach handlers registered before it; they keep this
    // runtime.
    handler->setup(_runtime);
    std::string type = handler->command_type();
    if (type.empty()) {
        eng::Log::warning("CommandDispatcher", "handler has no command type");
        return;
    }
    _handlers[type] = std::move(handler);
    // The assignment above may have destroyed the handler it replaced, so every remembered pointer
    // is dropped, even when the type is new.
    _recent = {};
    _recent_next = 0;
    _recent_classes = {};
    _recent_class_next = 0;
}

CommandHandler* CommandDispatcher::_handler_for(const std::string& type) {
    for (const RecentHandler& recent : _recent) {
        if (recent.handler != nullptr && recent.type == type) {
            return recent.handler;
        }
    }
    // A miss is not remembered, so an unknown type searches the table on each commit until a
    // handler is registered for it.
    auto found = _handlers.find(type);
    if (found == _handlers.end()) {
        return nullptr;
    }
    RecentHandler& slot = _recent[_recent_next];
    // Slots are reused in turn, whatever their last use: with 4 kept, the index runs 0, 1, 2, 3,
    // 0, and a fifth type overwrites the first.
    _recent_next = (_recent_next + 1) % RECENT_HANDLERS_KEPT;
    slot.type = type;
    slot.handler = found->second.get();
    return slot.handler;
}

CommandHandler* CommandDispatcher::_handler_by_name(const GameplayCommand& command) {
    const std::type_info* command_class = &typeid(command);
    const std::string type = command.type_name();
    CommandHandler* handler = _handler_for(type);
    if (handler == nullptr) {
        eng::Log::warning("CommandDispatcher", "no handler registered for " + type);
        return nullptr;
    }
    // Remembered only for the very class the handler is made for, whose type name is its own.
    if (handler->command_class() == command_class) {
        RecentClass& slot = _recent_classes[_recent_class_next];
        _recent_class_next = (_recent_class_next + 1) % RECENT_HANDLERS_KEPT;
        slot = RecentClass{command_class, handler};
    }
    return handler;
}

std::vector<std::string> CommandDispatcher::handler_types() const {
    std::vector<std::string> types;
    types.reserve(_handlers.size());
    for (const auto& [type, handler] : _handlers) {
        types.push_back(type);
    }
    // The table is unordered, so without the sort the list could differ between runs.
    std::sort(types.begin(), types.end());
    return types;
}

bool CommandDispatcher::can_commit(const GameplayCommand* command) const {
    // Asks the table directly, so a check neither logs a missing handler nor displaces a
    // remembered one.
    return command && _handlers.count(command->type_name()) > 0;
}

ActionValue CommandDispatcher::commit(const GameplayCommandRef& command,
                                      const std::shared_ptr<ActionFrame>& frame,
                                      const eng::Dictionary& options) {
    if (!command) {
        return {};
    }
    CommandHandler* handler = _handler_of(*command);
    if (handler == nullptr) {
        return {};
    }
    if (_observer == nullptr) {
        return handler->commit(command, frame, options);
    }
    return _commit_timed(*handler, command, frame, options);
}

ActionValue CommandDispatcher::commit_handed(GameplayCommandRef&& command,
                                             const std::shared_ptr<ActionFrame>& frame,
                                             const eng::Dictionary& options) {
    if (!command) {
        return {};
    }
    CommandHandler* handler = _handler_of(*command);
    if (handler == nullptr) {
        return {};
    }
    if (_observer == nullptr) {
        return handler->commit_handed(std::move(command), frame, options);
    }
    // The handle is lent here, not moved, because the timing still reads the command's type name
    // after the handler returns.
    return _commit_timed(*handler, command, frame, options);
}

ActionValue CommandDispatcher::_commit_timed(CommandHandler& handler, const GameplayCommandRef& command,
                                             const std::shared_ptr<ActionFrame>& frame,
                                             const eng::Dictionary& options) {
    // The clock starts after the lookup, so finding the handler is not counted.
    const int64_t start = eng::Clock::monotonic_usec();
    ActionValue result = handler.commit(command, frame, options);
    BoardCommandScheduler* scheduler = _runtime ? _runtime->commands() : nullptr;
    // Read once the handler has returned; without a runtime or scheduler the commit counts as not
    // flushing.
    const bool flushing = scheduler && scheduler->is_flushing_world_mutations();
    _observer->record_command_commit(command->type_name(), flushing, eng::Clock::monotonic_usec() - start);
    return result;
}

void CommandDispatcher::flush_rule_participants_changed() {
    if (BoardActionServices* actions = _runtime ? _runtime->action_services() : nullptr) {
        actions->flush_rule_participants_changed();
    }
}

}  // namespace game
