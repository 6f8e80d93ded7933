#include "game/actions/commands/remove_item_command.h"

#include <utility>

namespace game {

std::shared_ptr<RemoveItemCommand> RemoveItemCommand::make(ItemRef item, ActionSourceRef source) {
    auto command = std::make_shared<RemoveItemCommand>();
    command->item = std::move(item);
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary RemoveItemCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    return description;
}

ActionValue RemoveItemCommand::get_field(std::string_view name) const {
    if (name == "item") {
        return item;
    }
    return {};
}

}  // namespace game
