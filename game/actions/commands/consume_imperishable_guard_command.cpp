#include "game/actions/commands/consume_imperishable_guard_command.h"

#include <utility>

#include "game/items/destroy_request.h"

namespace game {

std::shared_ptr<ConsumeImperishableGuardCommand> ConsumeImperishableGuardCommand::make(
    ItemRef target_item, std::shared_ptr<DestroyRequest> request, ActionSourceRef source) {
    auto command = std::make_shared<ConsumeImperishableGuardCommand>();
    command->target_item = std::move(target_item);
    command->request = std::move(request);
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary ConsumeImperishableGuardCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("target_catalog_id", (target_item ? target_item->catalog_id : std::string()));
    return description;
}

ActionValue ConsumeImperishableGuardCommand::get_field(std::string_view name) const {
    if (name == "target_item") {
        return target_item;
    }
    if (name == "request") {
        return request;
    }
    if (name == "feedback_position") {
        return eng::Variant(feedback_position);
    }
    return {};
}

}  // namespace game
