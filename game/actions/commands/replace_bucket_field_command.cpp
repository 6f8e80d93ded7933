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

eng::Dictionary ReplaceBucketFieldCommand::describe() const {
    eng::Dictionary description = GameplayCommand::describe();
    return description;
}

ActionValue ReplaceBucketFieldCommand::get_field(std::string_view name) const {
    if (name == "empty_bucket_catalog_id") {
        return eng::Variant(empty_bucket_catalog_id);
    }
    if (name == "bonus_bucket_catalog_id") {
        return eng::Variant(bonus_bucket_catalog_id);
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
