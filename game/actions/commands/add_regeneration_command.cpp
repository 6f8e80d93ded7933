#include "game/actions/commands/add_regeneration_command.h"

#include <utility>

namespace game {

std::shared_ptr<AddRegenerationCommand> AddRegenerationCommand::make(
    std::shared_ptr<BallItem> target_ball_item, int64_t layers, ActionSourceRef source) {
    auto command = std::make_shared<AddRegenerationCommand>();
    command->target_ball_item = std::move(target_ball_item);
    command->layers = layers;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& AddRegenerationCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"target_ball_item", &AddRegenerationCommand::target_ball_item},
        {"target_catalog_id", DirectiveField::catalog_id_of(&AddRegenerationCommand::target_ball_item),
         DESCRIBE},
        {"layers", &AddRegenerationCommand::layers, READ_AND_DESCRIBE},
        {"feedback_position", &AddRegenerationCommand::feedback_position},
        {"feedback_text", &AddRegenerationCommand::feedback_text},
    };
    return fields;
}

}  // namespace game
