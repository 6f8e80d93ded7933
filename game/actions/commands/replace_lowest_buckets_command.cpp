#include "game/actions/commands/replace_lowest_buckets_command.h"

#include <utility>

namespace game {

std::shared_ptr<ReplaceLowestBucketsCommand> ReplaceLowestBucketsCommand::make(int64_t bucket_count,
                                                                               ActionSourceRef source) {
    auto command = std::make_shared<ReplaceLowestBucketsCommand>();
    command->bucket_count = bucket_count;
    command->_with_source(std::move(source));
    return command;
}

eng::Dictionary ReplaceLowestBucketsCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("bucket_count", bucket_count);
    return description;
}

ActionValue ReplaceLowestBucketsCommand::get_field(std::string_view name) const {
    if (name == "bucket_count") {
        return eng::Variant(bucket_count);
    }
    return {};
}

}  // namespace game
