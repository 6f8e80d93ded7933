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

eng::Dictionary RefreshPegItemCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("peg_catalog_id", (peg_item ? peg_item->catalog_id : std::string()));
    return description;
}

ActionValue RefreshPegItemCommand::get_field(std::string_view name) const {
    if (name == "peg_item") {
        return peg_item;
    }
    return {};
}

}  // namespace game
