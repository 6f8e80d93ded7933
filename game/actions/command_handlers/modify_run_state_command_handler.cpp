#include "game/actions/command_handlers/modify_run_state_command_handler.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/actions/board/action_runtime.h"
#include "game/actions/commands/modify_run_state_command.h"
#include "game/items/run_state.h"

namespace game {

std::string ModifyRunStateCommandHandler::command_type() const {
    return ModifyRunStateCommand::TYPE;
}

ActionValue ModifyRunStateCommandHandler::commit(const GameplayCommandRef& command,
                                                 [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                 [[maybe_unused]] const eng::Dictionary& options) {
    auto* cmd = dynamic_cast<ModifyRunStateCommand*>(command.get());
    if (!cmd || !runtime) {
        return {};
    }
    RunState* run_state = runtime->run_state();
    if (!run_state || cmd->property_name.empty()) {
        return {};
    }
    if (cmd->property_name == "balls_per_run") {
        run_state->add_ball_slot_bonus(static_cast<int64_t>(std::trunc(cmd->delta)));
        return {};
    }
    eng::Log::warning("ModifyRunStateCommandHandler", "unsupported run_state property " + cmd->property_name);
    return {};
}

}  // namespace game
