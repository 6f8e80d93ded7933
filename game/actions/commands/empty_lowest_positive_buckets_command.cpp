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

eng::Dictionary EmptyLowestPositiveBucketsCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("bucket_count", bucket_count);
    description.set("empty_bucket_catalog_id", empty_bucket_catalog_id);
    return description;
}

ActionValue EmptyLowestPositiveBucketsCommand::get_field(std::string_view name) const {
    if (name == "bucket_count") {
        return eng::Variant(bucket_count);
    }
    if (name == "empty_bucket_catalog_id") {
        return eng::Variant(empty_bucket_catalog_id);
    }
    if (name == "feedback_text") {
        return eng::Variant(feedback_text);
    }
    if (name == "feedback_position") {
        return eng::Variant(feedback_position);
    }
    return {};
}

}  // namespace game
