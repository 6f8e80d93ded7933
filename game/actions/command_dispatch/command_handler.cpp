#include "game/actions/command_dispatch/command_handler.h"

#include "engine/core/log.h"

namespace game {

ActionValue CommandHandler::commit([[maybe_unused]] const GameplayCommandRef& command,
                                   [[maybe_unused]] const std::shared_ptr<ActionFrame>& frame,
                                   [[maybe_unused]] const eng::Dictionary& options) {
    eng::Log::warning("", "CommandHandler.commit not overridden: " + command_type());
    return {};
}

bool CommandHandler::option_flag(const eng::Dictionary& options, const char* key) {
    return options.get(key, false).as_bool();
}

}  // namespace game
