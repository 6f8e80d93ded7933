#include "game/actions/commands/add_imperishable_command.h"

#include <utility>

namespace game {

std::shared_ptr<AddImperishableCommand> AddImperishableCommand::make(ItemRef target_item, int64_t charges,
                                                                     ActionSourceRef source) {
    auto command = std::make_shared<AddImperishableCommand>();
    command->target_item = std::move(target_item);
    command->charges = charges;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary AddImperishableCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("target_catalog_id", (target_item ? target_item->catalog_id : std::string()));
    description.set("charges", charges);
    return description;
}

ActionValue AddImperishableCommand::get_field(std::string_view name) const {
    if (name == "target_item") {
        return target_item;
    }
    if (name == "charges") {
        return eng::Variant(charges);
    }
    if (name == "feedback_position") {
        return eng::Variant(feedback_position);
    }
    if (name == "feedback_text") {
        return eng::Variant(feedback_text);
    }
    return {};
}

}  // namespace game
