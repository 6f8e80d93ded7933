#include "game/actions/commands/consume_imperishable_command.h"

#include <utility>

namespace game {

std::shared_ptr<ConsumeImperishableCommand> ConsumeImperishableCommand::make(ItemRef target_item,
                                                                             ActionSourceRef source) {
    auto command = std::make_shared<ConsumeImperishableCommand>();
    command->target_item = std::move(target_item);
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary ConsumeImperishableCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("target_catalog_id", (target_item ? target_item->catalog_id : std::string()));
    return description;
}

ActionValue ConsumeImperishableCommand::get_field(std::string_view name) const {
    if (name == "target_item") {
        return target_item;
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
