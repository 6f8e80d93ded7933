/*
 * Applies a numeric change to the run state, picked by property name; "balls_per_run" is the one
 * name acted on, and others are logged and change nothing.
 */
#include "game/actions/command_handlers/modify_run_state_command_handler.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/actions/board/action_runtime.h"
#include "game/actions/commands/modify_run_state_command.h"
#include "game/items/run_state.h"

namespace game {

ActionValue ModifyRunStateCommandHandler::_commit(const ModifyRunStateCommandRef& command,
                                                  [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                                  [[maybe_unused]] const eng::Dictionary& options) {
    RunState* run_state = runtime->run_state();
    if (!run_state || command->property_name.empty()) {
        return {};
    }
    if (command->property_name == "balls_per_run") {
        // Truncation drops the fraction towards zero: 2.7 adds 2, -1.5 adds -1, and 0.9 adds 0.
        run_state->add_ball_slot_bonus(static_cast<int64_t>(std::trunc(command->delta)));
        return {};
    }
    eng::Log::warning("ModifyRunStateCommandHandler",
                      "unsupported run_state property " + command->property_name);
    return {};
}

}  // namespace game
