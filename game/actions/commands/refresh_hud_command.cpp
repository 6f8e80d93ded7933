#include "game/actions/commands/refresh_hud_command.h"

#include <utility>

namespace game {

std::shared_ptr<RefreshHudCommand> RefreshHudCommand::make(bool animate_score, ActionSourceRef source) {
    auto command = std::make_shared<RefreshHudCommand>();
    command->animate_score = animate_score;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary RefreshHudCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    return description;
}

ActionValue RefreshHudCommand::get_field(std::string_view name) const {
    if (name == "animate_score") {
        return eng::Variant(animate_score);
    }
    return {};
}

}  // namespace game
