#include "game/actions/commands/replace_bucket_field_command.h"

#include <utility>

namespace game {

std::shared_ptr<ReplaceBucketFieldCommand> ReplaceBucketFieldCommand::make(std::string empty_catalog_id,
                                                                           std::string bonus_catalog_id,
                                                                           ActionSourceRef source) {
    auto command = std::make_shared<ReplaceBucketFieldCommand>();
    command->empty_bucket_catalog_id = std::move(empty_catalog_id);
    command->bonus_bucket_catalog_id = std::move(bonus_catalog_id);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& ReplaceBucketFieldCommand::_fields() const {
    static const std::vector<DirectiveField> fields{
        {"empty_bucket_catalog_id", &ReplaceBucketFieldCommand::empty_bucket_catalog_id},
        {"bonus_bucket_catalog_id", &ReplaceBucketFieldCommand::bonus_bucket_catalog_id},
        {"feedback_text", &ReplaceBucketFieldCommand::feedback_text},
        {"feedback_position", &ReplaceBucketFieldCommand::feedback_position},
    };
    return fields;
}

}  // namespace game
