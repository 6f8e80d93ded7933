#include "game/actions/commands/modify_run_state_command.h"

#include <utility>

namespace game {

std::shared_ptr<ModifyRunStateCommand> ModifyRunStateCommand::make(std::string property_name, double delta,
                                                                   ActionSourceRef source) {
    auto command = std::make_shared<ModifyRunStateCommand>();
    command->property_name = std::move(property_name);
    command->delta = delta;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary ModifyRunStateCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("property_name", property_name);
    description.set("delta", delta);
    return description;
}

ActionValue ModifyRunStateCommand::get_field(std::string_view name) const {
    if (name == "property_name") {
        return eng::Variant(property_name);
    }
    if (name == "delta") {
        return eng::Variant(delta);
    }
    return {};
}

}  // namespace game
