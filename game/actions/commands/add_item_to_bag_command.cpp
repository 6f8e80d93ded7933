#include "game/actions/commands/add_item_to_bag_command.h"

#include <utility>

namespace game {

std::shared_ptr<AddItemToBagCommand> AddItemToBagCommand::make(ItemRef item_template,
                                                               eng::Vector2 feedback_position,
                                                               bool show_bag_fly, ActionSourceRef source) {
    auto command = std::make_shared<AddItemToBagCommand>();
    command->item_template = std::move(item_template);
    command->feedback_position = feedback_position;
    command->show_bag_fly = show_bag_fly;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary AddItemToBagCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("catalog_id", (item_template ? item_template->catalog_id : std::string()));
    description.set("show_bag_fly", show_bag_fly);
    return description;
}

ActionValue AddItemToBagCommand::get_field(std::string_view name) const {
    if (name == "item_template") {
        return item_template;
    }
    if (name == "feedback_position") {
        return eng::Variant(feedback_position);
    }
    if (name == "show_bag_fly") {
        return eng::Variant(show_bag_fly);
    }
    return {};
}

}  // namespace game
