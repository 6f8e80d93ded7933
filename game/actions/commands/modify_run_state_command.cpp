/*
 * Applies a named change to the run's state. The command carries a property name and a delta; the
 * handler matches the name against the one it supports and forwards the delta to the run state.
 */
#include "game/actions/commands/modify_run_state_command.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "game/actions/command_dispatch/command_runtime.h"
#include "game/items/run_state.h"

namespace game {

std::shared_ptr<ModifyRunStateCommand> ModifyRunStateCommand::make(std::string property_name, double delta,
                                                                   ActionSourceRef source) {
    auto command = std::make_shared<ModifyRunStateCommand>();
    command->property_name = std::move(property_name);
    command->delta = delta;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& ModifyRunStateCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"property_name", &ModifyRunStateCommand::property_name, READ_AND_DESCRIBE},
        {"delta", &ModifyRunStateCommand::delta, READ_AND_DESCRIBE},
    };
    return fields;
}

ActionValue ModifyRunStateCommandHandler::_commit(const ModifyRunStateCommandRef& command,
                                                  [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                  [[maybe_unused]] const eng::Dictionary& options) {
    RunState* run_state = runtime->run_state();
    // An empty name returns silently, unlike an unknown one, which is logged below.
    if (!run_state || command->property_name.empty()) {
        return {};
    }
    if (command->property_name == "balls_per_run") {
        // Slots are whole numbers, so the fraction is cut towards zero: 1.9 adds 1, -1.9 takes
        // away 1, and 0.5 passes 0.
        run_state->add_ball_slot_bonus(static_cast<int64_t>(std::trunc(command->delta)));
        return {};
    }
    // An unknown name leaves the run unchanged; a new property needs its own branch above this
    // line.
    eng::Log::warning("ModifyRunStateCommandHandler",
                      "unsupported run_state property " + command->property_name);
    return {};
}

}  // namespace game
