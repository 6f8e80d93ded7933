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

eng::Dictionary MarkBucketMultiplierCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    description.set("multiplier", multiplier);
    return description;
}

ActionValue MarkBucketMultiplierCommand::get_field(std::string_view name) const {
    if (name == "bucket") {
        return bucket.get();
    }
    if (name == "multiplier") {
        return eng::Variant(multiplier);
    }
    if (name == "feedback_text") {
        return eng::Variant(feedback_text);
    }
    return {};
}

}  // namespace game
