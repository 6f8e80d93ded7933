#include "game/actions/commands/mark_bucket_multiplier_command.h"

#include <utility>

namespace game {

std::shared_ptr<MarkBucketMultiplierCommand> MarkBucketMultiplierCommand::make(BucketActor* bucket,
                                                                               double multiplier,
                                                                               ActionSourceRef source) {
    auto command = std::make_shared<MarkBucketMultiplierCommand>();
    command->bucket = bucket;
    command->multiplier = multiplier;
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& MarkBucketMultiplierCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"bucket", &MarkBucketMultiplierCommand::bucket},
        {"multiplier", &MarkBucketMultiplierCommand::multiplier, READ_AND_DESCRIBE},
        {"feedback_text", &MarkBucketMultiplierCommand::feedback_text},
    };
    return fields;
}

}  // namespace game
