#include "game/actions/commands/remove_buckets_from_deck_command.h"

#include <utility>

namespace game {

std::shared_ptr<RemoveBucketsFromDeckCommand> RemoveBucketsFromDeckCommand::make(std::string catalog_id,
                                                                                 ActionSourceRef source) {
    auto command = std::make_shared<RemoveBucketsFromDeckCommand>();
    command->catalog_id = std::move(catalog_id);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& RemoveBucketsFromDeckCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"catalog_id", &RemoveBucketsFromDeckCommand::catalog_id, READ_AND_DESCRIBE},
    };
    return fields;
}

}  // namespace game
