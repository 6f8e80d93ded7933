#include "game/actions/commands/consume_marked_bucket_multiplier_command.h"

#include <utility>

namespace game {

std::shared_ptr<ConsumeMarkedBucketMultiplierCommand> ConsumeMarkedBucketMultiplierCommand::make(
    BucketActor* bucket) {
    auto command = std::make_shared<ConsumeMarkedBucketMultiplierCommand>();
    command->bucket = bucket;
    return command;
}

const std::vector<DirectiveField>& ConsumeMarkedBucketMultiplierCommand::_fields() const {
    static const std::vector<DirectiveField> fields{
        {"bucket", &ConsumeMarkedBucketMultiplierCommand::bucket},
    };
    return fields;
}

}  // namespace game
