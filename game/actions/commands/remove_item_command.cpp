#include "game/actions/commands/remove_item_command.h"

#include <utility>

namespace game {

std::shared_ptr<RemoveItemCommand> RemoveItemCommand::make(ItemRef item, ActionSourceRef source) {
    auto command = std::make_shared<RemoveItemCommand>();
    command->item = std::move(item);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& RemoveItemCommand::_fields() const {
    static const std::vector<DirectiveField> fields{
        {"item", &RemoveItemCommand::item},
    };
    return fields;
}

}  // namespace game
