#include "game/actions/commands/empty_lowest_positive_buckets_command.h"

#include <utility>

namespace game {

std::shared_ptr<EmptyLowestPositiveBucketsCommand> EmptyLowestPositiveBucketsCommand::make(
    int64_t bucket_count, std::string empty_bucket_catalog_id, ActionSourceRef source) {
    auto command = std::make_shared<EmptyLowestPositiveBucketsCommand>();
    command->bucket_count = bucket_count;
    command->empty_bucket_catalog_id = std::move(empty_bucket_catalog_id);
    command->_with_source(std::move(source));
    return command;
}

const std::vector<DirectiveField>& EmptyLowestPositiveBucketsCommand::_fields() const {
    using enum DirectiveField::Use;
    static const std::vector<DirectiveField> fields{
        {"bucket_count", &EmptyLowestPositiveBucketsCommand::bucket_count, READ_AND_DESCRIBE},
        {"empty_bucket_catalog_id", &EmptyLowestPositiveBucketsCommand::empty_bucket_catalog_id,
         READ_AND_DESCRIBE},
        {"feedback_text", &EmptyLowestPositiveBucketsCommand::feedback_text},
        {"feedback_position", &EmptyLowestPositiveBucketsCommand::feedback_position},
    };
    return fields;
}

}  // namespace game
