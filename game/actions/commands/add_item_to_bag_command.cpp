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

const std::vector<DirectiveField>& AddItemToBagCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"item_template", &AddItemToBagCommand::item_template},
        {"feedback_position", &AddItemToBagCommand::feedback_position},
        {"catalog_id", DirectiveField::catalog_id_of(&AddItemToBagCommand::item_template), DESCRIBE},
        {"show_bag_fly", &AddItemToBagCommand::show_bag_fly, READ_AND_DESCRIBE},
    };
    return fields;
}

}  // namespace game
