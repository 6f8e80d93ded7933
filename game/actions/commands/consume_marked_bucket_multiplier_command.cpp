#include "game/actions/commands/consume_marked_bucket_multiplier_command.h"

#include <utility>

namespace game {

std::shared_ptr<ConsumeMarkedBucketMultiplierCommand> ConsumeMarkedBucketMultiplierCommand::make(
    BucketActor* bucket) {
    auto command = std::make_shared<ConsumeMarkedBucketMultiplierCommand>();
    command->bucket = bucket;
    return command;
}

eng::Dictionary ConsumeMarkedBucketMultiplierCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    return description;
}

ActionValue ConsumeMarkedBucketMultiplierCommand::get_field(std::string_view name) const {
    if (name == "bucket") {
        return bucket.get();
    }
    return {};
}

}  // namespace game
