#include "game/actions/commands/refresh_peg_item_command.h"

#include <utility>

namespace game {

std::shared_ptr<RefreshPegItemCommand> RefreshPegItemCommand::make(std::shared_ptr<PegItem> peg_item,
                                                                   ActionSourceRef source) {
    auto command = std::make_shared<RefreshPegItemCommand>();
    command->peg_item = std::move(peg_item);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& RefreshPegItemCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"peg_item", &RefreshPegItemCommand::peg_item},
        {"peg_catalog_id", DirectiveField::catalog_id_of(&RefreshPegItemCommand::peg_item), DESCRIBE},
    };
    return fields;
}

}  // namespace game
