#include "game/actions/commands/refresh_hud_command.h"

#include <utility>

namespace game {

std::shared_ptr<RefreshHudCommand> RefreshHudCommand::make(bool animate_score, ActionSourceRef source) {
    auto command = std::make_shared<RefreshHudCommand>();
    command->animate_score = animate_score;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& RefreshHudCommand::_fields() const {
    static const std::vector<DirectiveField> fields{
        {"animate_score", &RefreshHudCommand::animate_score},
    };
    return fields;
}

}  // namespace game
